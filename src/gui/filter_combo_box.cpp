/*
 * Offers two fixed mask sets, the HTML masks and the all-files mask, each stored as its item's
 * QStringList data. Every later change of the current index emits masksChanged with the new set.
 */
#include "gui/filter_combo_box.h"

#include "app/file_mask.h"
#include "gui/texts.h"

namespace trelvik::gui {

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
  QStringList htmlMasks;
  for (const std::string& mask : app::HtmlFileMasks()) htmlMasks << QString::fromStdString(mask);
  addItem(texts::Q(texts::kFilterHtml), htmlMasks);
  addItem(texts::Q(texts::kFilterAll),
          QStringList{QString::fromUtf8(app::kAllFilesMask.data(),
                                        static_cast<qsizetype>(app::kAllFilesMask.size()))});
  // This runs before the connection, so construction emits no masksChanged.
  setCurrentIndex(0);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { emit masksChanged(masks()); });
}

QStringList FilterComboBox::masks() const { return currentData().toStringList(); }

}  // namespace trelvik::gui
