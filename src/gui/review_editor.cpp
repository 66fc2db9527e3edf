#include "gui/review_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "gui/batch_dialog_texts.h"
#include "gui/editor_text.h"

namespace trelvik::gui {

ReviewEditor::ReviewEditor(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(objectName);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setContextMenuPolicy(Qt::CustomContextMenu);
  sliceTimer_ = new QTimer(this);
  sliceTimer_->setSingleShot(true);
  sliceTimer_->setInterval(0);
  connect(sliceTimer_, &QTimer::timeout, this, &ReviewEditor::loadSlice);
}

void ReviewEditor::load(std::string bytes, TextEncoding encoding, EolStyle eol) {
  bytes_ = std::move(bytes);
  encoding_ = encoding;
  eol_ = eol;
  loadPos_ = 0;
  column_ = 0;
  pendingCr_ = false;
  shownInRows_ = false;
  document()->setUndoRedoEnabled(false);
  clear();
  setReadOnly(true);
  loadSlice();
}

void ReviewEditor::finishLoading() {
  while (isLoading()) loadSlice();
}

QString ReviewEditor::displayText(const QString& decoded) {
  // CR LF and a lone CR become the editor's line break; lines longer than
  // kMaxShownLine are cut into rows.
  QString shown;
  shown.reserve(decoded.size() + 16);
  for (qsizetype i = 0; i < decoded.size(); ++i) {
    QChar c = decoded[i];
    if (pendingCr_) {
      pendingCr_ = false;
      if (c == '\n') continue;  // the LF of a CR LF already shown
    }
    if (c == '\r') {
      pendingCr_ = true;
      c = '\n';
    }
    if (c == '\n') {
      shown += c;
      column_ = 0;
      continue;
    }
    if (column_ >= kMaxShownLine && !c.isLowSurrogate()) {
      shown += '\n';
      column_ = 0;
      shownInRows_ = true;
    }
    shown += c;
    ++column_;
  }
  return shown;
}

void ReviewEditor::loadSlice() {
  const std::string_view all(bytes_);
  const std::size_t end = ChunkEnd(all, loadPos_, kSliceBytes, encoding_);
  const QString shown = displayText(DecodeBytes(all.substr(loadPos_, end - loadPos_), encoding_));
  loadPos_ = end;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // One edit block per slice: the editor hears of the slice as one change
  // and lays out only what it shows, instead of every line as it comes in.
  cursor.beginEditBlock();
  cursor.insertText(shown);
  cursor.endEditBlock();
  if (isLoading()) {
    sliceTimer_->start();
    return;
  }
  document()->setUndoRedoEnabled(true);
  document()->setModified(false);
  setReadOnly(shownInRows_);
  setToolTip(shownInRows_ ? QString::fromUtf8(batch_texts::kShownInRowsHint) : QString());
  emit loadingFinished();
}

bool ReviewEditor::isEdited() const {
  // While slices are still coming in, the document is modified by the
  // loading itself; the user cannot edit it yet.
  return !isLoading() && document()->isModified();
}

std::string ReviewEditor::bytesToWrite() const {
  if (!isEdited()) return bytes_;
  return EncodeDocument(*document(), encoding_, eol_);
}

std::string ReviewEditor::takeBytesToWrite() {
  if (isEdited()) return EncodeDocument(*document(), encoding_, eol_);
  sliceTimer_->stop();
  loadPos_ = 0;
  return std::move(bytes_);
}

std::size_t ReviewEditor::sizeInBytes() const {
  if (!isEdited()) return bytes_.size();
  return EncodeDocument(*document(), encoding_, eol_).size();
}

void ReviewEditor::pastePlainText() {
  if (isReadOnly()) return;
  const QString text = QApplication::clipboard()->text();
  if (!text.isEmpty()) insertPlainText(text);
}

bool ReviewEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

void ReviewEditor::insertFromMimeData(const QMimeData* source) {
  // Only ever the plain text, whatever else the clipboard or a drop offers.
  if (source->hasText() && !source->text().isEmpty()) insertPlainText(source->text());
}

}  // namespace trelvik::gui
