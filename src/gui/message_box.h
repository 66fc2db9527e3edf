#pragma once
// Every modal message box of the desktop program goes through here, so that
// tests can answer boxes without leaving one open: a test installs an
// answerer, which sees the box's title, text, icon and buttons and returns
// the button that the user would have pressed.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace trelvik::gui {

struct MessageBoxRequest {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Information;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Shows the box modally (or asks the installed answerer) and returns the
// button pressed; closing the box counts as the escape button (No / Cancel /
// OK when that is the only one).
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

// The text as the box shows it: a hyphen inside a word ("Kontextmenü->
// Aktualisieren", "E-Mail") is joined to what follows, so that the box wraps
// its lines between words only.
QString WrapBetweenWordsOnly(const QString& text);

// Test seam: while set, no box is shown; the answerer decides.
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
// Whether an answerer is installed (boxes of their own, such as one with
// custom button captions, ask it too).
bool HasMessageBoxAnswerer();

}  // namespace trelvik::gui
