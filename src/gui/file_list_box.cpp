/*
 * Fills a list widget with the names of the files in one directory that match the current masks,
 * sorted, with icons shared per suffix. It also turns entries back into full paths. Setting the
 * directory or the masks re-reads the disk at once.
 */
#include "gui/file_list_box.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <string>
#include <vector>

#include "app/file_mask.h"

namespace trelvik::gui {

// For example, "/" and "a" give "/a", and "/tmp" and "a" give "/tmp/a".
QString JoinPath(const QString& directory, const QString& name) {
  if (directory.endsWith(QLatin1Char('/'))) return directory + name;
  return directory + QLatin1Char('/') + name;
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
}

void FileListBox::setDirectory(const QString& directory) {
  directory_ = directory;
  refresh();
}

void FileListBox::setMasks(const QStringList& masks) {
  masks_ = masks;
  refresh();
}

void FileListBox::refresh() {
  clear();
  // With no directory set, the list stays empty whatever the masks are.
  if (directory_.isEmpty()) return;
  std::vector<std::string> masks;
  for (const QString& mask : masks_) masks.push_back(mask.toStdString());

  // A directory that is gone or unreadable simply lists nothing.
  QDir dir(directory_);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
  QStringList names;
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) continue;
    const QString name = entry.fileName();
    // The masks are matched against the name's bytes in the file system's encoding, as the
    // std::string that MatchesAnyFileMask takes.
    if (app::MatchesAnyFileMask(QFile::encodeName(name).toStdString(), masks)) names << name;
  }
  // Case-insensitive order first; ties such as "Readme" and "readme" fall back to code-point
  // order, so "Readme" comes first and the order is total.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });

  // Icons by suffix: asking for each file's own icon is slow in large
  // directories and gives the same picture.
  QFileIconProvider icons;
  icons.setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
  QHash<QString, QIcon> iconBySuffix;
  for (const QString& name : names) {
    QFileInfo info(dir, name);
    // The lowered suffix lets ".HTM" and ".htm" share one icon. Names without a suffix share the
    // icon stored under the empty key.
    const QString suffix = info.suffix().toLower();
    auto found = iconBySuffix.find(suffix);
    if (found == iconBySuffix.end()) found = iconBySuffix.insert(suffix, icons.icon(info));
    addItem(new QListWidgetItem(found.value(), name));
  }
}

QString FileListBox::fileName() const {
  QListWidgetItem* focused = currentItem();
  // A focused entry that is not selected counts as no current file.
  if (!focused || !focused->isSelected()) return QString();
  return JoinPath(directory_, focused->text());
}

QString FileListBox::filePath(int row) const {
  QListWidgetItem* entry = item(row);
  return entry ? JoinPath(directory_, entry->text()) : QString();
}

int FileListBox::selectedCount() const { return static_cast<int>(selectedItems().size()); }

}  // namespace trelvik::gui
