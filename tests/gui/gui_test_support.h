#pragma once
// Helpers of the desktop program's tests: message boxes that record and
// answer every box (none is ever left open), a start directory of its own, real
// helper programs, and clicks on a check box's or radio button's indicator.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "gui/message_box.h"

namespace trelvik::testing {

// Message boxes that are never shown: each is recorded and answered with
// `answer`, or by the answerer when one is set. Handed to the windows and
// dialogs under test in place of the boxes on screen.
class BoxRecorder : public gui::MessageBoxes {
 public:
  using Answerer = std::function<QMessageBox::StandardButton(const gui::MessageBoxRequest&)>;

  explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {}

  QMessageBox::StandardButton ask(QWidget*, const gui::MessageBoxRequest& request) override {
    boxes.append(request);
    return answerer_ ? answerer_(request) : answer_;
  }

  void setAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
  void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }
  QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }

  QList<gui::MessageBoxRequest> boxes;

 private:
  QMessageBox::StandardButton answer_;
  Answerer answerer_;
};

// Makes `path` the current directory while it lives.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const QString& path) : previous_(QDir::currentPath()) {
    QDir::setCurrent(path);
  }
  ~ScopedCurrentDir() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

inline void WriteText(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

inline QByteArray ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// A shell script that writes its working directory and arguments, one per
// line, to `<path>.log` and exits with `status`.
inline QString MakeScript(const QString& path, int status) {
  WriteText(path, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"") +
                      QFile::encodeName(path) + ".log\"\nexit " + QByteArray::number(status) +
                      "\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Clicks the box's indicator, as a user aims at it.
inline void ClickIndicator(QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  QRect indicator = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

}  // namespace trelvik::testing
