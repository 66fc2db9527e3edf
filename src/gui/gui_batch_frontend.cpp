#include "gui/gui_batch_frontend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <exception>

#include "gui/batch_dialog_texts.h"
#include "gui/gauge.h"
#include "gui/message_box.h"
#include "gui/progress_dialog.h"
#include "gui/result_dialog.h"

namespace trelvik::gui {

namespace {

MessageBoxRequest BoxFor(const Message& message) {
  MessageBoxRequest request;
  request.title = QString::fromStdString(message.title);
  request.text = QString::fromStdString(message.text);
  switch (message.kind) {
    case MessageKind::Information:
      request.icon = QMessageBox::Information;
      request.buttons = QMessageBox::Ok;
      break;
    case MessageKind::Error:
      request.icon = QMessageBox::Critical;
      request.buttons = QMessageBox::Ok;
      break;
    case MessageKind::Question:
      request.icon = QMessageBox::Question;
      request.buttons = QMessageBox::Yes | QMessageBox::No;
      break;
    case MessageKind::Confirm:
      request.icon = QMessageBox::Information;
      request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
  }
  return request;
}

}  // namespace

GuiBatchFrontend::GuiBatchFrontend(QWidget* owner, QString startDir, GuiOptionSource options)
    : owner_(owner), startDir_(std::move(startDir)), options_(std::move(options)) {}

GuiBatchFrontend::~GuiBatchFrontend() {
  delete progress_.data();
  restoreCursor();
}

TransformOptions GuiBatchFrontend::transformOptions() {
  return options_.transformOptions ? options_.transformOptions() : TransformOptions{};
}

bool GuiBatchFrontend::backupEnabled() {
  return options_.backupEnabled ? options_.backupEnabled() : true;
}

bool GuiBatchFrontend::previewEnabled() {
  return options_.previewEnabled ? options_.previewEnabled() : false;
}

void GuiBatchFrontend::showMessage(const Message& message) {
  // A box is answered with the normal cursor (the over-long tag message
  // asks for this; it holds for every box). The next file sets it again.
  restoreCursor();
  boxes_->ask(owner_, BoxFor(message));
}

bool GuiBatchFrontend::confirm(const Message& message) {
  restoreCursor();
  const QMessageBox::StandardButton answer = boxes_->ask(owner_, BoxFor(message));
  return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

void GuiBatchFrontend::progressOpened(const std::string& path) {
  delete progress_.data();
  progress_ = new ProgressDialog(owner_, [this](AbortState state) {
    if (abortSink_) abortSink_(state);
  });
  progress_->gauge()->setProgress(0);
  progress_->setFilePath(QString::fromStdString(path));
  progress_->show();
  progress_->raise();
  progress_->activateWindow();  // so that Esc reaches it at once
  progress_->setFocus(Qt::ActiveWindowFocusReason);
  setBusyCursor();
  showAtOnce(progress_);
  if (gaugeObserver_) gaugeObserver_(0);
}

void GuiBatchFrontend::showAtOnce(QWidget* window) {
  // The window system maps a new window a moment after show(); until it is
  // exposed nothing painted reaches the screen. Wait for that, and briefly
  // for the window manager to make it the active window (one that does not
  // hand out the focus must not hold up every file), then paint it before
  // the file's work begins.
  constexpr int kLongestExposeWaitMs = 500;
  constexpr int kLongestActivationWaitMs = 100;
  QPointer<QWidget> guard(window);
  QTimer wake;
  wake.start(5);
  auto waitFor = [&](int milliseconds, auto done) {
    QElapsedTimer clock;
    clock.start();
    while (guard && !done() && clock.elapsed() < milliseconds) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  };
  waitFor(kLongestExposeWaitMs,
          [&] { return !guard->windowHandle() || guard->windowHandle()->isExposed(); });
  waitFor(kLongestActivationWaitMs, [&] { return guard->isActiveWindow(); });
  if (guard) guard->repaint();
}

void GuiBatchFrontend::setGauge(int value) {
  if (!progress_) return;
  Gauge* gauge = progress_->gauge();
  const int before = gauge->progress();
  gauge->setProgress(value);
  if (gaugeObserver_ && gauge->progress() != before) gaugeObserver_(gauge->progress());
}

void GuiBatchFrontend::progressClosed() {
  restoreCursor();
  delete progress_.data();
}

void GuiBatchFrontend::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void GuiBatchFrontend::pause(std::chrono::milliseconds duration) {
  // The window stays responsive during the pause: the skip and abort
  // buttons work and the gauge repaints.
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
}

ResultChoice GuiBatchFrontend::review(FileReview& review) {
  // Taken for the rest of the run: the modified text as the step made it.
  if (acceptRest_) return ResultChoice::WriteModified;
  ResultChoice choice = ResultChoice::WriteNothing;
  try {
    ResultDialog dialog(owner_, startDir_);
    if (placement_) dialog.restorePlacement(*placement_);
    dialog.setMessageBoxes(*boxes_);
    dialog.setCurrentFile(QString::fromStdString(review.path));
    // The texts move into the editors and back (pages may be large).
    FileReview texts;
    texts.original = std::move(review.original);
    texts.modified = std::move(review.modified);
    texts.encoding = review.encoding;
    texts.resultInUtf8 = review.resultInUtf8;
    texts.eol = review.eol;
    dialog.setTexts(std::move(texts));
    if (reviewHook_) {
      QTimer::singleShot(0, &dialog, [this, &dialog] { reviewHook_(dialog); });
    }
    dialog.exec();
    choice = dialog.resultChoice();
    placement_ = dialog.placement();
    acceptRest_ = dialog.acceptsRest() && choice == ResultChoice::WriteModified;
    review.original = dialog.takeOriginalBytes();
    review.modified = dialog.takeModifiedBytes();
  } catch (const std::exception& error) {
    // Shown like the platform's error display; the file goes on with the
    // choice made so far.
    boxes_->ask(owner_, {QString::fromUtf8(batch_texts::kErrorTitle),
                         QString::fromUtf8(batch_texts::kReviewFailed).arg(error.what()),
                         QMessageBox::Critical, QMessageBox::Ok});
  }
  return choice;
}

void GuiBatchFrontend::runEnded() { restoreCursor(); }

void GuiBatchFrontend::setBusyCursor() {
  // The application-starting cursor: an arrow with an hourglass.
  if (busyCursor_) return;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  busyCursor_ = true;
}

void GuiBatchFrontend::restoreCursor() {
  if (!busyCursor_) return;
  QApplication::restoreOverrideCursor();
  busyCursor_ = false;
}

}  // namespace trelvik::gui
