#include "gui/filter_combo_box.h"

#include "gui/texts.h"

namespace trelvik::gui {

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
  addItem(
      texts::Q(texts::kFilterHtml),
      QStringList{QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.shtml")});
  addItem(texts::Q(texts::kFilterAll), QStringList{QStringLiteral("*.*")});
  setCurrentIndex(0);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { emit masksChanged(masks()); });
}

QStringList FilterComboBox::masks() const { return currentData().toStringList(); }

}  // namespace trelvik::gui
