/*
 * Builds the fixed-size About dialog: a picture, a bevel with two wrapped notes, group boxes of
 * centred contact texts, and link labels whose clicks open web or mail addresses through
 * OpenAddress. Each control gets an object name, and fitTexts later finds the labels again by
 * those names. That lets it redo the e-mail row, the group boxes, the button captions and the
 * notes' heights whenever the font or style changes. A failed first address, whether web or mail,
 * shows a critical box that carries the failure code. The second addresses and the update page
 * show a plain warning instead.
 */
#include "gui/about_dialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <string>

#include "app/shell_messages.h"
#include "gui/button_caption_fit.h"
#include "gui/dialog_placement.h"
#include "gui/group_box_fit.h"
#include "gui/help_topics.h"
#include "gui/help_window.h"
#include "gui/link_label.h"
#include "gui/message_box.h"
#include "gui/shell_commands.h"
#include "gui/texts.h"

namespace trelvik::gui {
namespace {

using texts::Q;

// Creates a QLabel with the given parent; the parent deletes it along with the dialog.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(bounds);
  label->setAlignment(alignment);
  return label;
}

// The group boxes' static texts stand centred in their box.
QLabel* CentredText(QWidget* box, const char* name, std::string_view text, int top) {
  // Texts sit 4 pixels in from each side of the box and are 15 pixels high.
  return MakeLabel(box, name, Q(text), QRect(4, top, box->width() - 8, 15), Qt::AlignCenter);
}

LinkLabel* MakeLink(QWidget* parent, const char* name, const QString& text, std::string_view hint,
                    const QRect& bounds) {
  auto* link = new LinkLabel(text, Q(hint), parent);
  link->setObjectName(QString::fromLatin1(name));
  link->setGeometry(bounds);
  link->setAlignment(Qt::AlignCenter);
  return link;
}

// The update page is the first web address with the version's path appended.
QString UpdatePage() { return Q(maker::kWeb1) + Q(maker::kUpdatePath); }

}  // namespace

AboutDialog::AboutDialog(QWidget* owner, MessageBoxes& boxes) : QDialog(owner), boxes_(boxes) {
  setObjectName(QStringLiteral("About"));
  EnsureResources();
  setWindowTitle(Q(texts::kAboutTitle));
  setFont(ShellFont());
  // The size is fixed, so larger fonts must be absorbed by the fitting code, not by growing the
  // window.
  setFixedSize(457, 346);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  QPixmap picture(QStringLiteral(":/trelvik/about.png"));
  image->setPixmap(picture);
  // The picture label takes the image's own size, so a missing resource gives a label of zero
  // size.
  image->setGeometry(8, 8, picture.width(), picture.height());

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bevel->setGeometry(8, 144, 265, 97);

  // Tab order follows creation order.
  auto* close =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), Q(texts::kClose), this);
  close->setObjectName(QStringLiteral("BitBtn1"));
  close->setGeometry(312, 313, 137, 25);
  // As the default button, Close is triggered by Enter.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  QIcon supportGlyph;
  // A separate image is given for the disabled state, so a disabled button does not use a
  // generated grey version.
  supportGlyph.addFile(QStringLiteral(":/trelvik/support.png"), QSize(), QIcon::Normal);
  supportGlyph.addFile(QStringLiteral(":/trelvik/support_disabled.png"), QSize(), QIcon::Disabled);
  auto* support = new QPushButton(supportGlyph, Q(texts::kOnlineSupport), this);
  support->setObjectName(QStringLiteral("BitBtn3"));
  support->setGeometry(152, 313, 153, 25);
  connect(support, &QPushButton::clicked, this, &AboutDialog::openUpdatePage);

  auto* contact = new QGroupBox(Q(texts::kContact), this);
  contact->setObjectName(QStringLiteral("GroupBox1"));
  contact->setGeometry(280, 3, 169, 102);
  // The five lines are stacked 15 pixels apart, matching each label's height.
  CentredText(contact, "StaticText3", maker::kShortName, 16);
  CentredText(contact, "StaticText4", maker::kName, 31);
  CentredText(contact, "StaticText5", maker::kStreet, 46);
  CentredText(contact, "StaticText6", maker::kTown, 61);
  CentredText(contact, "StaticText2", maker::kCountry, 76);

  auto* fax = new QGroupBox(Q(texts::kTelefax), this);
  fax->setObjectName(QStringLiteral("GroupBox4"));
  fax->setGeometry(280, 108, 169, 53);
  CentredText(fax, "Label8", maker::kFax, 23);

  auto* www = new QGroupBox(Q(texts::kWww), this);
  www->setObjectName(QStringLiteral("GroupBox2"));
  www->setGeometry(280, 164, 169, 77);
  LinkLabel* web1 =
      MakeLink(www, "Label1", Q(maker::kWeb1), texts::kWebHint, QRect(4, 20, 161, 15));
  CentredText(www, "Label2", texts::kOr, 36);
  LinkLabel* web2 =
      MakeLink(www, "Label3", Q(maker::kWeb2), texts::kWebHint, QRect(4, 52, 161, 15));
  connect(web1, &LinkLabel::clicked, this, &AboutDialog::openFirstWebAddress);
  // Only the first web and mail links also react to a double-click.
  connect(web1, &LinkLabel::doubleClicked, this, &AboutDialog::openFirstWebAddress);
  connect(web2, &LinkLabel::clicked, this, &AboutDialog::openSecondWebAddress);

  auto* sw1 = MakeLabel(this, "SW1", Q(texts::kSw1), QRect(16, 152, 249, 17), Qt::AlignCenter);
  auto* sw2 = MakeLabel(this, "SW2", Q(texts::kSw2), QRect(16, 171, 249, 33),
                        Qt::AlignHCenter | Qt::AlignTop);
  sw1->setWordWrap(true);
  sw2->setWordWrap(true);

  auto* email = new QGroupBox(Q(texts::kEmail), this);
  email->setObjectName(QStringLiteral("GroupBox5"));
  email->setGeometry(8, 248, 441, 53);
  // The first address with "oder" beside it, the second one below.
  LinkLabel* mail1 =
      MakeLink(email, "Label4", Q(maker::kMail1), texts::kMailHint, QRect(12, 16, 0, 15));
  // The mail labels start with zero width; adjustSize gives them their text's width, so "oder" can
  // be placed right after the first address.
  mail1->adjustSize();
  QLabel* orLabel = MakeLabel(email, "Label6", Q(texts::kOr), QRect(0, 16, 0, 15));
  orLabel->adjustSize();
  orLabel->move(mail1->geometry().right() + 6, 16);
  LinkLabel* mail2 =
      MakeLink(email, "Label5", Q(maker::kMail2), texts::kMailHint, QRect(12, 34, 0, 15));
  mail2->adjustSize();
  auto* readFirst = MakeLabel(email, "StaticText1",
                              Q(texts::kReadHelpFirst) + Q(maker::kWeb1) + QStringLiteral("!"),
                              QRect(144, 16, 289, 29), Qt::AlignCenter);
  readFirst->setWordWrap(true);
  connect(mail1, &LinkLabel::clicked, this, &AboutDialog::writeToFirstAddress);
  connect(mail1, &LinkLabel::doubleClicked, this, &AboutDialog::writeToFirstAddress);
  connect(mail2, &LinkLabel::clicked, this, &AboutDialog::writeToSecondAddress);

  // The fitting font changes text widths, so the e-mail row is measured and placed again
  // afterwards.
  ApplyFittingFont(this);
  mail1->adjustSize();
  mail2->adjustSize();
  orLabel->adjustSize();
  orLabel->move(mail1->geometry().right() + 6, 16);
  // The flag is set only once every named child exists, because fitTexts looks them up and
  // dereferences them.
  designDone_ = true;
  fitTexts();
  // The dialog is placed last, once its size and contents are final.
  PlaceOverOwner(this, owner);
}

void AboutDialog::showFailure(const QString& text, QMessageBox::Icon icon) {
  boxes_.ask(this, {Q(texts::kErrorTitle), text, icon, QMessageBox::Ok});
}

void AboutDialog::openFirstWebAddress() {
  // A nonzero code means the address could not be opened; the code is passed into the message.
  std::uint32_t code = OpenAddress(Q(maker::kWeb1));
  if (code != 0) {
    showFailure(Q(app::WebLinkFailedMessage(code, std::string(maker::kWeb1))),
                QMessageBox::Critical);
  }
}

void AboutDialog::openSecondWebAddress() {
  if (OpenAddress(Q(maker::kWeb2)) != 0) {
    showFailure(Q(app::kSecondWebLinkFailedMessage), QMessageBox::Warning);
  }
}

void AboutDialog::writeToFirstAddress() {
  std::uint32_t code = OpenAddress(QStringLiteral("mailto:") + Q(maker::kMail1));
  if (code != 0) {
    showFailure(Q(app::MailLinkFailedMessage(code, std::string(maker::kMail1))),
                QMessageBox::Critical);
  }
}

void AboutDialog::writeToSecondAddress() {
  if (OpenAddress(QStringLiteral("mailto:") + Q(maker::kMail2)) != 0) {
    showFailure(Q(app::kSecondMailLinkFailedMessage), QMessageBox::Warning);
  }
}

void AboutDialog::openUpdatePage() {
  if (OpenAddress(UpdatePage()) != 0) {
    // The page address is built again for the message, so it is the same text that was tried.
    showFailure(Q(app::UpdatePageFailedMessage(UpdatePage().toStdString())), QMessageBox::Warning);
  }
}

// Font and style change events also arrive during construction, for example from setFont, before
// any labels exist; the flag keeps fitTexts from running then.
void AboutDialog::fitTexts() {
  // The group boxes' texts below their captions; the buttons' captions
  // inside their frames; the two notes in the bevel one below the other,
  // each as high as its wrapped text needs.
  if (!designDone_) return;
  // The e-mail row: "oder" right behind the first address, at any font.
  auto* mail1 = findChild<QLabel*>(QStringLiteral("Label4"));
  auto* orLabel = findChild<QLabel*>(QStringLiteral("Label6"));
  auto* mail2 = findChild<QLabel*>(QStringLiteral("Label5"));
  // sizeHint follows the current font, unlike the widths set when the labels were created.
  for (QLabel* label : {mail1, orLabel, mail2}) label->resize(label->sizeHint());
  orLabel->move(mail1->geometry().right() + 6, orLabel->y());
  FitGroupBoxes(this);
  FitButtonCaptions(this);
  auto* sw1 = findChild<QLabel*>(QStringLiteral("SW1"));
  auto* sw2 = findChild<QLabel*>(QStringLiteral("SW2"));
  // Each note is at least its designed height. The second note moves down to 3 pixels below the
  // first: if the first needs 34 pixels, its bottom is 152 + 34 - 1 = 185, so the second starts at
  // 188.
  sw1->setGeometry(16, 152, 249, std::max(17, sw1->heightForWidth(249)));
  sw2->setGeometry(16, std::max(171, sw1->geometry().bottom() + 3), 249,
                   std::max(33, sw2->heightForWidth(249)));
}

void AboutDialog::showEvent(QShowEvent* event) {
  // Fitting runs before the base class shows the window, so the first paint already uses the
  // fitted layout.
  fitTexts();
  QDialog::showEvent(event);
}

void AboutDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitTexts();
  QDialog::changeEvent(event);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp(this, kHelpContextAbout);
    // F1 is consumed here and not passed on to QDialog.
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace trelvik::gui
