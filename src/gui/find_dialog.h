#pragma once
// The modeless find dialog of one editor of the result dialog: a find text,
// "match case" and "whole word"; the search always goes forward. Each press
// of the find-next button asks the owner to search (findNext).

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace trelvik::gui {

class ReviewEditor;

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  FindDialog(const QString& objectName, QWidget* parent);

  QString findText() const;
  void setFindText(const QString& text);
  QTextDocument::FindFlags findFlags() const;
  void setMatchCase(bool on);
  void setWholeWord(bool on);

 signals:
  void findNext();

 private:
  QLineEdit* text_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QPushButton* next_ = nullptr;
};

// Searches `editor` as the result dialog does: from the end of a non-empty
// selection, else from the beginning of the text (not from the caret).
// Selects the match, gives the editor the focus and returns true; returns
// false and leaves the selection alone when there is none.
bool FindForward(ReviewEditor* editor, const QString& text, QTextDocument::FindFlags flags);

}  // namespace trelvik::gui
