/*
 * Builds the modeless find dialog and provides FindForward, the search its owner runs with the
 * dialog's text and flags. The find-next button only emits findNext; the dialog searches nothing
 * itself. findFlags packs the two check boxes as QTextDocument flags, and FindForward unpacks them
 * into the editor's own case and whole-word arguments.
 */
#include "gui/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/batch_dialog_texts.h"
#include "gui/help_topics.h"
#include "gui/help_window.h"
#include "gui/review_editor.h"

namespace trelvik::gui {

FindDialog::FindDialog(const QString& objectName, QWidget* parent) : QDialog(parent) {
  setObjectName(objectName);
  setWindowTitle(QString::fromUtf8(batch_texts::kFindCaption));
  setModal(false);
  // Its topic is the result dialog's, whose editors it searches.
  InstallHelpKey(this, kHelpContextResult);

  auto* label = new QLabel(QString::fromUtf8(batch_texts::kFindWhat), this);
  text_ = new QLineEdit(this);
  text_->setObjectName("FindText");
  label->setBuddy(text_);
  matchCase_ = new QCheckBox(QString::fromUtf8(batch_texts::kMatchCase), this);
  matchCase_->setObjectName("MatchCase");
  wholeWord_ = new QCheckBox(QString::fromUtf8(batch_texts::kWholeWord), this);
  wholeWord_->setObjectName("WholeWord");
  next_ = new QPushButton(QString::fromUtf8(batch_texts::kFindNext), this);
  next_->setObjectName("FindNext");
  // As the default button, it is what Enter in the find text presses.
  next_->setDefault(true);
  // Disabled until the text is non-empty (see the textChanged connection), so findNext is never
  // emitted for an empty text.
  next_->setEnabled(false);
  auto* close = new QPushButton(QString::fromUtf8(batch_texts::kFindClose), this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(text_, 0, 1);
  grid->addWidget(wholeWord_, 1, 0, 1, 2);
  grid->addWidget(matchCase_, 2, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(next_);
  buttons->addWidget(close);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 3, 1);

  connect(text_, &QLineEdit::textChanged, this,
          [this](const QString& t) { next_->setEnabled(!t.isEmpty()); });
  connect(next_, &QPushButton::clicked, this, &FindDialog::findNext);
  // Close only hides the dialog, so it keeps its text and check boxes for the next time it is
  // shown.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindDialog::findText() const { return text_->text(); }
void FindDialog::setFindText(const QString& text) { text_->setText(text); }
void FindDialog::setMatchCase(bool on) { matchCase_->setChecked(on); }
void FindDialog::setWholeWord(bool on) { wholeWord_->setChecked(on); }

QTextDocument::FindFlags FindDialog::findFlags() const {
  QTextDocument::FindFlags flags;
  if (matchCase_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  if (wholeWord_->isChecked()) flags |= QTextDocument::FindWholeWords;
  return flags;
}

bool FindForward(ReviewEditor* editor, const QString& text, QTextDocument::FindFlags flags) {
  if (text.isEmpty()) return false;
  // Starting at the selection's end makes repeated presses step past the match just selected
  // instead of finding it again.
  const std::size_t start = editor->hasSelection() ? editor->selectionEnd() : 0;
  const std::size_t found =
      editor->find(text, start, flags.testFlag(QTextDocument::FindCaseSensitively),
                   flags.testFlag(QTextDocument::FindWholeWords));
  // find reports a miss as std::string::npos; the selection and focus then stay unchanged.
  if (found == std::string::npos) return false;
  editor->setFocus();
  // The match's end uses the text's encoded size, not its character count, because find returns an
  // offset in the editor's encoded text.
  editor->setSelection(found, found + editor->encodedSize(text));  // scrolled into view
  return true;
}

}  // namespace trelvik::gui
