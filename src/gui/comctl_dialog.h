#pragma once
// The start-up question about an outdated common-controls library:
// "Bestätigung" with "&Ja", "&Nein" and "&Ignorieren". It goes through the
// message-box seam, so tests answer it like any other box.

class QWidget;

namespace trelvik::gui {

enum class ComCtlAnswer { Yes, No, Ignore };

ComCtlAnswer AskComCtlWarning(QWidget* parent);

}  // namespace trelvik::gui
