/*
 * Shows the properties of a file system entry, first by asking the desktop file manager over the
 * session bus and otherwise in a dialog built here. ShowProperties tries the bus call first. When
 * that fails it constructs PropertiesDialog, which reads the entry with lstat and reports errno
 * through its out parameter, so the caller can delete the dialog and return an error code instead
 * of showing it. On success the dialog fills a form of selectable labels from the stat data and
 * QFileInfo, formats numbers and dates with a German locale, and places itself over its owner.
 */
#include "gui/properties_dialog.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cerrno>

#include "app/launcher.h"
#include "gui/dialog_placement.h"
#include "gui/help_topics.h"
#include "gui/help_window.h"
#include "gui/texts.h"

namespace trelvik::gui {
namespace {

// Builds an ls-style string from the nine low permission bits, then appends the mode masked to
// 07777 in octal, padded to four digits. For example, mode 0100644 gives "rw-r--r-- (0644)";
// setuid, setgid and sticky bits appear only in the octal part.
QString PermissionText(mode_t mode) {
  const char* letters = "rwxrwxrwx";
  QString text;
  for (int bit = 0; bit < 9; ++bit) {
    // 0400 >> bit walks from owner read down to others execute, in step with the letter at the
    // same index.
    text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
  }
  return text + QStringLiteral(" (%1)").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// When no user or group entry exists for an id, the number itself is shown, e.g. "1234 / 100".
QString OwnerText(uid_t uid, gid_t gid) {
  const passwd* user = ::getpwuid(uid);
  const group* grp = ::getgrgid(gid);
  return QStringLiteral("%1 / %2").arg(
      user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid),
      grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(gid));
}

// The desktop file manager's own properties window, over the session bus.
bool ShowThroughFileManager(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus or its interface there is nothing to ask, and false lets the caller fall
  // back to the dialog built here.
  if (!bus.isConnected() || !bus.interface()) return false;
  const QString service = QStringLiteral("org.freedesktop.FileManager1");
  // The call is made only when some program already owns the file manager name on the bus.
  if (!bus.interface()->isServiceRegistered(service)) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                     service, QStringLiteral("ShowItemProperties"));
  // The method takes a list of URIs and a startup id; the id is sent empty.
  call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
  // Blocks for at most 3000 ms; an error reply or a timeout is not a ReplyMessage, so either one
  // makes the caller show the dialog built here.
  QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

PropertiesDialog::PropertiesDialog(const QString& path, QWidget* owner, int* error)
    : QDialog(owner), path_(path) {
  setObjectName(QStringLiteral("PropertiesDialog"));
  InstallHelpKey(this, kHelpContextMain);
  setFont(ShellFont());
  // encodeName turns the path into the local 8-bit file name encoding that lstat expects.
  const QByteArray encoded = QFile::encodeName(path);
  struct stat info {};
  *error = ::lstat(encoded.constData(), &info) == 0 ? 0 : errno;
  if (*error != 0) return;

  QFileInfo file(path);
  setWindowTitle(texts::Q(texts::kPropertiesTitle) + file.fileName());
  auto* form = new QFormLayout;
  auto addRow = [form](std::string_view label, const QString& value) {
    auto* shown = new QLabel(value);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setWordWrap(true);
    form->addRow(texts::Q(label), shown);
  };
  const bool isDirectory = S_ISDIR(info.st_mode);
  // A path such as "/" has an empty file name, so the whole path is shown instead.
  addRow(texts::kPropName, file.fileName().isEmpty() ? path : file.fileName());
  QString type = isDirectory ? texts::Q(texts::kPropDirectory)
                             : QMimeDatabase().mimeTypeForFile(file).comment();
  // Because lstat was used, S_ISDIR is false for a link, so every link gets the link text and its
  // target instead of a MIME comment.
  if (S_ISLNK(info.st_mode)) type = texts::Q(texts::kPropSymlink) + file.symLinkTarget();
  addRow(texts::kPropType, type);
  addRow(texts::kPropLocation, QDir::toNativeSeparators(file.absolutePath()));
  // A fixed German locale sets digit grouping and the date format, whatever the system locale is.
  QLocale german(QLocale::German, QLocale::Germany);
  if (isDirectory) {
    QDir dir(path);
    const bool readable = dir.isReadable();
    // Hidden and system entries are counted, "." and ".." are not; the readable check decides
    // between this count and the unreadable text.
    const qsizetype entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
    addRow(texts::kPropContents,
           readable ? german.toString(static_cast<qlonglong>(entries)) + texts::Q(texts::kEntries)
                    : texts::Q(texts::kUnreadable));
  } else {
    // st_size comes from lstat, so for a link it is the length of the link itself.
    addRow(texts::kPropSize,
           german.toString(static_cast<qlonglong>(info.st_size)) + texts::Q(texts::kBytes));
  }
  addRow(texts::kPropModified,
         german.toString(QDateTime::fromSecsSinceEpoch(info.st_mtime), QLocale::LongFormat));
  addRow(texts::kPropPermissions, PermissionText(info.st_mode));
  addRow(texts::kPropOwner, OwnerText(info.st_uid, info.st_gid));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  buttons->button(QDialogButtonBox::Close)->setText(texts::Q(texts::kClose));
  // The Close button has the reject role, so it closes the dialog through reject.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(340);
  adjustSize();
  PlaceOverOwner(this, owner);
}

// Returns 0 when the file manager took the request or the dialog was shown. The dialog is modeless
// and deletes itself on close, so no pointer to it is kept.
std::uint32_t ShowProperties(QWidget* owner, const QString& path) {
  if (ShowThroughFileManager(path)) return 0;
  int error = 0;
  auto* dialog = new PropertiesDialog(path, owner, &error);
  if (error != 0) {
    delete dialog;
    // The errno from lstat is mapped to the application's error code; the unshown dialog is
    // deleted first.
    return app::FileErrorCode(error);
  }
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return 0;
}

}  // namespace trelvik::gui
