#pragma once
// The volume list of the main window: the mounted file systems (their mount
// points), choosing one shows its root in the directory list.

#include <QComboBox>
#include <QString>

namespace trelvik::gui {

class DriveComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit DriveComboBox(QWidget* parent = nullptr);

  // Re-reads the mounted volumes.
  void reload();
  // Shows the volume that holds `path` (the longest matching mount point),
  // without emitting volumeChosen.
  void showVolumeOf(const QString& path);
  QString volume() const;

 signals:
  // The user chose a volume: its mount point.
  void volumeChosen(const QString& rootPath);
};

}  // namespace trelvik::gui
