#pragma once
// A small properties window of our own for a file or a directory, shown when
// no desktop file manager answers on the session bus: name, type, place,
// size or contents, modification time, permissions and owner.

#include <QDialog>
#include <QString>
#include <cstdint>

namespace trelvik::gui {

class PropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  // Reads the entry's properties; `error` is the system's error number when
  // it cannot be read (the dialog then must not be shown).
  PropertiesDialog(const QString& path, QWidget* owner, int* error);

  QString path() const { return path_; }

 private:
  QString path_;
};

// Shows the properties of `path`: through the desktop file manager when one
// answers on the session bus, else in a PropertiesDialog (modeless, deleted
// when closed). Returns 0, or a ShellErrorText code when neither could be
// shown.
std::uint32_t ShowProperties(QWidget* owner, const QString& path);

}  // namespace trelvik::gui
