#include "gui/plugin_menu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "gui/plugin_text_codec.h"
#include "gui/plugin_texts.h"
#include "plugins/plugin_host.h"

namespace trelvik::gui {

PluginMenu::PluginMenu(QWidget* mainWindow, plugins::PluginHost& host,
                       std::function<void()> showPluginList)
    : QObject(mainWindow),
      mainWindow_(mainWindow),
      host_(host),
      showPluginList_(std::move(showPluginList)) {
  addin1_ = mainWindow->findChild<QMenu*>("addin1");
  if (addin1_ == nullptr) {
    addin1_ = new QMenu(mainWindow);
    addin1_->setObjectName("addin1");
  }
  addin1_->setToolTipsVisible(true);
  Button2_ = mainWindow->findChild<QPushButton*>("Button2");
  if (Button2_ != nullptr) {
    connect(Button2_, &QPushButton::clicked, this, &PluginMenu::popUpPluginMenu);
    // addin1 is the button's context menu: a right click opens it at the
    // pointer.
    Button2_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button2_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
      if (Button2_ != nullptr && addin1_ != nullptr) addin1_->popup(Button2_->mapToGlobal(pos));
    });
  }
}

void PluginMenu::ShowButton() {
  if (Button2_ != nullptr && !Button2_->isVisible()) Button2_->setVisible(true);
}

void PluginMenu::AddItem(const QString& caption, const QString& hint, int tag) {
  // Owned by the main window, so that the hint reaches its status bar, if
  // it has one, while the item is highlighted.
  auto* item = new QAction(caption, mainWindow_);
  // As in every popup menu of the program, the caption "-" is a separator
  // line and "&" marks the access key.
  item->setSeparator(caption == QLatin1String(plugin_texts::kSeparatorCaption));
  item->setStatusTip(hint);
  // The main window has no status bar: the hint also shows as the item's
  // tool tip.
  item->setToolTip(hint);
  item->setData(tag);
  connect(item, &QAction::triggered, this, [this, item] { runPluginMenuItem(item); });
  PluginMenuItems.push_back(item);
  addin1_->addAction(item);
}

void PluginMenu::BuildPluginMenu() {
  if (host_.PluginsDisabled()) return;
  ClearPluginMenu();
  for (int i = 0; i < host_.PluginCount(); ++i) {
    // The table keeps room for the host's own two items.
    if (static_cast<int>(PluginMenuItems.size()) >= kMaxItems - 2) break;
    const std::optional<plugins::PluginMenuEntry> entry = host_.GetDLLMenu(i);
    if (!entry) continue;
    ShowButton();
    AddItem(DecodePluginText(entry->caption), DecodePluginText(entry->hint), i);
  }
  if (host_.PluginCount() > 0) {
    ShowButton();
    auto* separator = new QAction(mainWindow_);
    separator->setSeparator(true);
    PluginMenuItems.push_back(separator);
    addin1_->addAction(separator);
    AddItem(QString::fromUtf8(plugin_texts::kPluginListItem),
            QString::fromUtf8(plugin_texts::kPluginListItemHint), kPluginListTag);
  }
}

void PluginMenu::ClearPluginMenu() {
  if (host_.PluginsDisabled()) return;
  for (auto it = PluginMenuItems.rbegin(); it != PluginMenuItems.rend(); ++it) {
    if (addin1_ != nullptr) addin1_->removeAction(*it);
  }
  for (QAction* item : PluginMenuItems) delete item;
  PluginMenuItems.clear();
}

void PluginMenu::popUpPluginMenu() {
  if (Button2_ == nullptr || addin1_ == nullptr) return;
  addin1_->popup(Button2_->mapToGlobal(QPoint(10, 5)));
}

void PluginMenu::runPluginMenuItem(QAction* item) {
  if (host_.PluginsDisabled()) return;
  const int tag = item->data().toInt();
  if (tag == kPluginListTag) {
    if (showPluginList_) showPluginList_();
    return;
  }
  host_.DoMenuClick(tag, mainWindow_);
}

}  // namespace trelvik::gui
