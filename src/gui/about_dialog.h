#pragma once
// The About dialog: the program's picture, name and version, two notes, the
// maker's contact details with two web links and two e-mail links, and a
// button to the page for support and updates of this version.

#include <QDialog>
#include <QMessageBox>
#include <string_view>

#include "gui/message_box.h"

namespace trelvik::gui {

// The maker's contact values and addresses (fictitious).
namespace maker {
inline constexpr std::string_view kShortName = "Beispielsoft";
inline constexpr std::string_view kName = "Beispielsoft Muster GmbH";
inline constexpr std::string_view kStreet = "Musterweg 12";
inline constexpr std::string_view kTown = "12345 Musterstadt";
inline constexpr std::string_view kCountry = "Deutschland";
inline constexpr std::string_view kFax = "+49 0000 000000-9";
inline constexpr std::string_view kWeb1 = "https://www.example.org";
inline constexpr std::string_view kWeb2 = "https://trelvik.example.net";
inline constexpr std::string_view kMail1 = "info@example.org";
inline constexpr std::string_view kMail2 = "support@example.org";
inline constexpr std::string_view kUpdatePath = "/update-info/trelvik/version2_11.htm";
}  // namespace maker

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  // Created centred over `owner` (the main window); the links' failures are
  // explained through `boxes`.
  explicit AboutDialog(QWidget* owner, MessageBoxes& boxes = ScreenMessageBoxes());

 public slots:
  void openFirstWebAddress();   // first web address (click and double-click)
  void openSecondWebAddress();  // second web address
  void writeToFirstAddress();   // first e-mail address (click and double-click)
  void writeToSecondAddress();  // second e-mail address
  void openUpdatePage();        // the update page

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitTexts();
  void showFailure(const QString& text, QMessageBox::Icon icon);

  MessageBoxes& boxes_;
  bool designDone_ = false;  // the designed layout is complete
};

}  // namespace trelvik::gui
