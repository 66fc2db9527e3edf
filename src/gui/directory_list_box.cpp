/*
 * Shows the chosen directory as a list that reads like a tree: one entry per step of its path from
 * the root, then its subdirectories one level deeper. Every entry stores its full path and its
 * level in item data roles. The delegate indents by the level, and activation passes the stored
 * path to setDirectory, which rebuilds the list and emits directoryChanged.
 */
#include "gui/directory_list_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace trelvik::gui {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Indents each entry by its level, so the list reads as a tree.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    // Level 3 moves icon and text 24 pixels to the right; sizeHint widens the entry by the same
    // amount.
    indented.rect.adjust(index.data(kLevelRole).toInt() * kIndentPixels, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += index.data(kLevelRole).toInt() * kIndentPixels;
    return size;
  }
};

QString NearestExisting(QString path) {
  // Climbs to parents until a directory exists. The root is its own parent, which ends the loop
  // even if the root itself is not found.
  while (!QFileInfo(path).isDir()) {
    QString parent = QFileInfo(path).absolutePath();
    if (parent == path) break;
    path = parent;
  }
  return path;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new IndentDelegate(this));
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { setDirectory(item->data(kPathRole).toString()); });
}

void DirectoryListBox::setDirectory(const QString& directory) {
  // A relative path becomes absolute and "." and ".." parts are removed, so the split in rebuild
  // sees only names.
  directory_ = QDir::cleanPath(QDir(directory).absolutePath());
  rebuild();
  emit directoryChanged(directory_);
}

void DirectoryListBox::refresh() {
  QString existing = NearestExisting(directory_);
  // setDirectory already rebuilds and emits, so each refresh emits directoryChanged exactly once.
  if (existing != directory_) {
    setDirectory(existing);
    return;
  }
  rebuild();
  emit directoryChanged(directory_);
}

void DirectoryListBox::rebuild() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

  // The path from the root: "/", "home", "user", ...
  QStringList parts = directory_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = QStringLiteral("/");
  auto addEntry = [this](const QIcon& icon, const QString& text, const QString& fullPath,
                         int level) {
    auto* entry = new QListWidgetItem(icon, text);
    entry->setData(kPathRole, fullPath);
    entry->setData(kLevelRole, level);
    addItem(entry);
    return entry;
  };
  QListWidgetItem* current = addEntry(open, path, path, 0);
  for (int level = 0; level < parts.size(); ++level) {
    // For /home/user this adds "/" at level 0, "home" (/home) at level 1 and "user" (/home/user)
    // at level 2; that last entry stays current.
    path = (level == 0 ? QStringLiteral("/") : path + QLatin1Char('/')) + parts[level];
    current = addEntry(open, parts[level], path, level + 1);
  }

  // The subdirectories; an unreadable directory shows none.
  QDir dir(directory_);
  QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  // Names are ordered case-insensitively. Names that differ only in case are ordered by code
  // point, so the order does not depend on how the directory was read.
  std::sort(children.begin(), children.end(), [](const QString& a, const QString& b) {
    int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });
  const int childLevel = static_cast<int>(parts.size()) + 1;
  for (const QString& child : children) {
    addEntry(closed, child, dir.absoluteFilePath(child), childLevel);
  }
  setCurrentItem(current);
  scrollToItem(current);
}

}  // namespace trelvik::gui
