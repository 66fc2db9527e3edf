#pragma once
// The start-up question about an outdated common-controls library:
// "Bestätigung" with "&Ja", "&Nein" and "&Ignorieren", asked through the
// main window's message boxes like any other box.

class QWidget;

namespace trelvik::gui {

class MessageBoxes;

enum class ComCtlAnswer { Yes, No, Ignore };

ComCtlAnswer AskComCtlWarning(QWidget* parent, MessageBoxes& boxes);

}  // namespace trelvik::gui
