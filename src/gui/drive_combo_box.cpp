/*
 * Lists the mount points of the mounted volumes as items whose data is the root path, and maps any
 * path back to the item of its volume. reload and showVolumeOf change the list under a signal
 * blocker, so only a user's activation emits volumeChosen.
 */
#include "gui/drive_combo_box.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

namespace trelvik::gui {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  reload();
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit volumeChosen(itemData(index).toString()); });
}

void DriveComboBox::reload() {
  // Without the blocker, clear() and the first addItem would emit currentIndexChanged for each
  // reload.
  QSignalBlocker blocker(this);
  clear();
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Files mounted over files (containers do that) are no volumes to browse.
    if (!volume.isValid() || !QFileInfo(volume.rootPath()).isDir()) continue;
    if (!roots.contains(volume.rootPath())) roots << volume.rootPath();
  }
  // "/" is always present, so showVolumeOf finds a holder for every absolute path even when no
  // volume reports it.
  if (!roots.contains(QStringLiteral("/"))) roots << QStringLiteral("/");
  std::sort(roots.begin(), roots.end());
  const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
  for (const QString& root : roots) addItem(icon, root, root);
}

void DriveComboBox::showVolumeOf(const QString& path) {
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemData(i).toString();
    // Appending '/' keeps sibling names apart: root "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab".
    const bool holds = root == QStringLiteral("/") || path == root ||
                       path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + '/');
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  QSignalBlocker blocker(this);
  setCurrentIndex(best);
}

QString DriveComboBox::volume() const { return currentData().toString(); }

}  // namespace trelvik::gui
