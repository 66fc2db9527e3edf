#pragma once
// The file list of the main window: the files of one directory whose names
// match the current masks, sorted by name, each with its icon; several may
// be selected. Files of every kind are listed (hidden ones too), directories
// are not.

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace trelvik::gui {

class FileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit FileListBox(QWidget* parent = nullptr);

  // The full path of the directory shown (no trailing separator, except
  // for the root).
  QString directory() const { return directory_; }
  void setDirectory(const QString& directory);

  QStringList masks() const { return masks_; }
  void setMasks(const QStringList& masks);

  // Re-reads the names from the disk; the selection is cleared.
  void refresh();

  // The current file: the focused entry's full path when that entry is also
  // selected, else the empty text.
  QString fileName() const;

  // The full path of the entry at `row`.
  QString filePath(int row) const;

  int selectedCount() const;

 private:
  QString directory_;
  QStringList masks_;
};

// Joins a directory and a name with one separator.
QString JoinPath(const QString& directory, const QString& name);

}  // namespace trelvik::gui
