/*
 * Builds a frameless tool window that paints its own caption strip above a fixed client area. The
 * client area holds the labels, the gauge between two flat buttons, and a context menu. Skip and
 * abort only forward an AbortState to the callback. F1 is claimed through ShortcutOverride, so
 * that it arrives at keyPressEvent(). Closes from the window system are refused, and
 * mousePressEvent() and mouseMoveEvent() together drag the window.
 */
#include "gui/progress_dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "gui/batch_dialog_texts.h"
#include "gui/dialog_placement.h"
#include "gui/gauge.h"
#include "gui/help_topics.h"
#include "gui/help_window.h"
#include "gui/path_shortening.h"

namespace trelvik::gui {

namespace {

// The three fixed texts are centred across the window, as they are laid out
// for the small dialog font; a wider font keeps them centred.
QLabel* AddLabel(QWidget* parent, const char* name, const char* text, int y, bool bold = false) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  // The label spans its parent's full width, so the parent must have its size before labels are
  // added; client_ gets its geometry first.
  label->setGeometry(0, y, parent->width(), label->sizeHint().height());
  return label;
}

QToolButton* AddFlatButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                           const char* hint, int x) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(QString::fromUtf8(hint));
  button->setFocusPolicy(Qt::NoFocus);
  // Same row and height as the gauge; the buttons at x 8 and 240 frame the gauge at 40 to 233.
  button->setGeometry(x, 96, 25, 25);
  return button;
}

}  // namespace

ProgressDialog::ProgressDialog(QWidget* owner, std::function<void(AbortState)> setAbortState)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), setAbortState_(std::move(setAbortState)) {
  setObjectName("TFortschritt");
  // Closing only hides the window, so the owner keeps a valid object.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromUtf8(batch_texts::kProgressCaption));
  setFont(ShellFont());
  setFocusPolicy(Qt::StrongFocus);
  // Example: with a 13-pixel font the caption is 17 pixels, giving 276 x 148 with the one-pixel
  // frame.
  setFixedSize(kClientWidth + 2 * kFrame, captionHeight() + kClientHeight + 2 * kFrame);

  client_ = new QWidget(this);
  client_->setObjectName("ClientArea");
  client_->setGeometry(kFrame, kFrame + captionHeight(), kClientWidth, kClientHeight);
  QWidget* area = client_;
  AddLabel(area, "Label1", batch_texts::kProgressPreparing, 9);
  AddLabel(area, "Label2", batch_texts::kProgressPatience, 33, true);
  AddLabel(area, "Label3", batch_texts::kProgressCurrentFile, 58);

  fileLabel_ = new QLabel(QString::fromUtf8(batch_texts::kProgressNoFile), area);
  fileLabel_->setObjectName("Label4");
  fileLabel_->setTextFormat(Qt::PlainText);  // "&" stays a plain character
  fileLabel_->setAlignment(Qt::AlignCenter);
  // The 269 pixels here are the width setFilePath() shortens paths to.
  fileLabel_->setGeometry(2, 73, 269, 15);

  QToolButton* skip =
      AddFlatButton(area, "SpeedButton1", QStyle::SP_MediaSkipForward, batch_texts::kSkipHint, 8);
  gauge_ = new Gauge(area);
  gauge_->setGeometry(40, 96, 193, 25);
  QToolButton* abort =
      AddFlatButton(area, "SpeedButton2", QStyle::SP_BrowserStop, batch_texts::kAbortHint, 240);
  connect(skip, &QToolButton::clicked, this, [this] { skipFile(); });
  connect(abort, &QToolButton::clicked, this, [this] { abortRun(); });

  menu_ = new QMenu(this);
  menu_->setObjectName("PopupMenu1");
  QAction* skipItem = menu_->addAction(QString::fromUtf8(batch_texts::kSkipMenu));
  skipItem->setObjectName("AktuelleDateiberspringen1");
  QAction* abortItem = menu_->addAction(QString::fromUtf8(batch_texts::kAbortMenu));
  abortItem->setObjectName("Verarbeitungabbrechen1");
  abortItem->setShortcut(QKeySequence(Qt::Key_Escape));
  abortItem->setShortcutContext(Qt::WindowShortcut);
  addAction(abortItem);  // Esc works while the window is active, menu closed
  connect(skipItem, &QAction::triggered, this, [this] { skipFile(); });
  connect(abortItem, &QAction::triggered, this, [this] { abortRun(); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(mapToGlobal(pos)); });

  PlaceOverOwner(this, parentWidget() ? parentWidget()->window() : nullptr);
}

void ProgressDialog::setFilePath(const QString& path) {
  // The label shows the shortened path, and its tool tip keeps the full one.
  fileLabel_->setText(ShortenPath(path, fileLabel_->fontMetrics(), fileLabel_->width()));
  fileLabel_->setToolTip(path);
}

void ProgressDialog::skipFile() {
  // Without a callback, the commands do nothing.
  if (setAbortState_) setAbortState_(AbortState::SkipFile);
}

void ProgressDialog::abortRun() {
  if (setAbortState_) setAbortState_(AbortState::AbortRun);
}

int ProgressDialog::captionHeight() const {
  // A small caption: the caption font's height and a little room.
  return fontMetrics().height() + 4;
}

bool ProgressDialog::event(QEvent* event) {
  // A tool window shares its owner's window shortcuts: F1 is taken here,
  // before the main window's F1 could answer it with the main topic.
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    // An accepted ShortcutOverride makes Qt deliver F1 as a key press to this window instead of
    // firing a shortcut.
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp(this, kHelpContextProgress);
    return;
  }
  QWidget::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
  // The user cannot close it (Alt+F4 and the like are refused): the run
  // closes the window when the file's work ends. The program's own closing
  // of all windows, when it quits, goes ahead.
  if (event->spontaneous()) {
    // Spontaneous close events come from the window system; close() called from code is not
    // spontaneous and goes through.
    event->ignore();
  } else {
    event->accept();
  }
}

void ProgressDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Window));
  const QRect caption(kFrame, kFrame, kClientWidth, captionHeight());
  const bool active = isActiveWindow();
  // The caption shows whether the window is active by its colours.
  painter.fillRect(caption, colours.color(active ? QPalette::Highlight : QPalette::Mid));
  painter.setPen(colours.color(active ? QPalette::HighlightedText : QPalette::Window));
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
  painter.setPen(colours.color(QPalette::Shadow));
  // The -1 adjustment keeps the one-pixel outline inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ProgressDialog::changeEvent(QEvent* event) {
  // Repaints so that the caption colours follow activation.
  if (event->type() == QEvent::ActivationChange) update();
  QWidget::changeEvent(event);
}

void ProgressDialog::mousePressEvent(QMouseEvent* event) {
  // The offset of the press from the window's top-left corner; the move handler keeps that offset,
  // so the window does not jump.
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QWidget::mousePressEvent(event);
}

void ProgressDialog::mouseMoveEvent(QMouseEvent* event) {
  // Dragging by the caption (or any free spot) moves the window.
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
  QWidget::mouseMoveEvent(event);
}

}  // namespace trelvik::gui
