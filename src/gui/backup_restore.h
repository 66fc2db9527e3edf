#pragma once
// "Aus Backup wiederherstellen" of the file list's context menu: puts the
// backups of the selected files back, with the same checks, locks and
// messages as trelvik-cli restore, after asking (it overwrites the pages).

#include <QStringList>

class QWidget;

namespace trelvik::gui {

class MessageBoxes;

// Asks whether `paths` (full paths; a backup's own name stands for its
// page) may be overwritten by their backups, restores them on Yes, and
// shows in one box what was restored and what could not be. Returns
// whether anything was tried.
bool RestoreFromBackups(QWidget* parent, MessageBoxes& boxes, const QStringList& paths);

}  // namespace trelvik::gui
