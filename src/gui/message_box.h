#pragma once
// Every modal message box of the desktop program goes through a
// MessageBoxes object: the windows and dialogs that show boxes hold one,
// by default the one that shows them on screen. A test hands a window one
// of its own, which sees the box's title, text, icon and buttons and
// returns the button that the user would have pressed, so that no box is
// ever left open.

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>
#include <utility>

namespace trelvik::gui {

struct MessageBoxRequest {
  MessageBoxRequest() = default;
  MessageBoxRequest(QString title, QString text, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons)
      : title(std::move(title)), text(std::move(text)), icon(icon), buttons(buttons) {}

  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Information;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  // Captions of the program's own for some of the buttons, whatever
  // language Qt speaks (empty: Qt's captions).
  QList<QPair<QMessageBox::StandardButton, QString>> captions;
  // The button that Esc and the close box stand for (NoButton: Qt's choice).
  QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
  // Whether a hyphen inside a word stays joined to what follows (see
  // WrapBetweenWordsOnly); the start-up question keeps its text as written.
  bool wrapBetweenWordsOnly = true;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box modally over `parent` and returns the button pressed;
  // closing the box counts as the escape button (No / Cancel / OK when that
  // is the only one).
  virtual QMessageBox::StandardButton ask(QWidget* parent, const MessageBoxRequest& request) = 0;
};

// The boxes on screen: what every window and dialog uses unless it is given
// other MessageBoxes.
MessageBoxes& ScreenMessageBoxes();

// The text as the box shows it: a hyphen inside a word ("Kontextmenü->
// Aktualisieren", "E-Mail") is joined to what follows, so that the box wraps
// its lines between words only.
QString WrapBetweenWordsOnly(const QString& text);

}  // namespace trelvik::gui
