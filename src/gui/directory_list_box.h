#pragma once
// The directory list of the main window: the path from the root down to the
// chosen directory, each level indented, followed by the chosen directory's
// subdirectories. Activating an entry (double-click, Enter) chooses it.

#include <QListWidget>
#include <QString>

namespace trelvik::gui {

class DirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit DirectoryListBox(QWidget* parent = nullptr);

  // The chosen directory, a full path.
  QString directory() const { return directory_; }
  // Chooses a directory and rebuilds the list; emits directoryChanged.
  void setDirectory(const QString& directory);
  // Re-reads the list from the disk. A chosen directory that has gone is
  // replaced by its nearest existing parent.
  void refresh();

 signals:
  void directoryChanged(const QString& directory);

 private:
  void rebuild();

  QString directory_;
};

}  // namespace trelvik::gui
