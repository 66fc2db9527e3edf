#pragma once
// The file-filter list of the main window: two entries, each a set of
// masks for the file list.

#include <QComboBox>
#include <QStringList>

namespace trelvik::gui {

class FilterComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FilterComboBox(QWidget* parent = nullptr);

  QStringList masks() const;

 signals:
  void masksChanged(const QStringList& masks);
};

}  // namespace trelvik::gui
