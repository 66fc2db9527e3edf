/*
 * Carries out the file list's and the directory list's shell commands through the launcher and the
 * properties dialog. Each command makes an ErrorBox over its parent and checks that a file or
 * directory is named and exists. It then makes one call and turns a failed start or a nonzero code
 * into a German message. Launches made here pass paths in the file-name encoding, and an idle
 * callback keeps the windows painted while the launcher waits.
 */
#include "gui/shell_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "app/launcher.h"
#include "app/shell_messages.h"
#include "gui/message_box.h"
#include "gui/properties_dialog.h"
#include "gui/texts.h"

namespace trelvik::gui {
namespace {

// Where a command explains its failures: "Fehler", error icon, OK.
class ErrorBox {
 public:
  // Holds `boxes` by reference, so it must not outlive that MessageBoxes; each command keeps its
  // ErrorBox on the stack for just its own call.
  ErrorBox(QWidget* parent, MessageBoxes& boxes) : parent_(parent), boxes_(boxes) {}
  void show(const QString& text) {
    boxes_.ask(parent_,
               {texts::Q(texts::kErrorTitle), text, QMessageBox::Critical, QMessageBox::Ok});
  }

 private:
  QWidget* parent_;
  MessageBoxes& boxes_;
};

// QFile::encodeName gives the local file-name encoding of the path, which is the form the
// launcher's std::string paths take.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

app::LaunchOptions Painting(const QString& workingDirectory = QString()) {
  app::LaunchOptions options;
  options.workingDirectory = Native(workingDirectory);
  // Events are processed while the launcher waits so the windows repaint, but user input is
  // excluded, so no click or key can start another command meanwhile.
  options.idle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  return options;
}

// The checks shared by the file commands: a current file that exists.
bool CheckCurrentFile(ErrorBox& error, const QString& currentFile, std::string_view noFile) {
  if (currentFile.isEmpty()) {
    error.show(texts::Q(noFile));
    return false;
  }
  // isFile is false for a directory as well as for a missing path, so both get the missing-file
  // message with the path appended.
  if (!QFileInfo(currentFile).isFile()) {
    error.show(texts::Q(app::kFileMissingMessage) + currentFile);
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t OpenAddress(const QString& target) {
  app::LaunchResult result = app::OpenWithDefaultApplication(Native(target), Painting());
  // A started opener maps to 0, so callers treat any nonzero value as the error code for their
  // message.
  return result.started ? 0 : result.code;
}

void ViewSourceCommand(QWidget* parent, MessageBoxes& boxes, const QString& currentFile,
                       const QString& directory) {
  ErrorBox error(parent, boxes);
  if (!CheckCurrentFile(error, currentFile, app::kNoFileSelectedMessage)) return;
  // The file list's directory becomes the editor's working directory.
  app::EditorLaunchResult result = app::OpenInTextEditor(Native(currentFile), Painting(directory));
  if (!result.started) {
    error.show(texts::Q(app::SourceViewFailedMessage(result, Native(currentFile))));
  }
}

void OpenInBrowserCommand(QWidget* parent, MessageBoxes& boxes, const QString& currentFile) {
  ErrorBox error(parent, boxes);
  if (!CheckCurrentFile(error, currentFile, app::kNoFileSelectedMessage)) return;
  // The file goes to the desktop's default opener, the same path OpenAddress takes for addresses.
  std::uint32_t code = OpenAddress(currentFile);
  if (code != 0) error.show(texts::Q(app::BrowserFailedMessage(code, Native(currentFile))));
}

void FilePropertiesCommand(QWidget* parent, MessageBoxes& boxes, const QString& currentFile) {
  ErrorBox error(parent, boxes);
  if (!CheckCurrentFile(error, currentFile, app::kNoFileSelectedForPropertiesMessage)) return;
  // Any path length works: the path is handed on whole, no buffer limits it.
  std::uint32_t code = ShowProperties(parent, currentFile);
  if (code != 0) {
    error.show(texts::Q(app::PropertiesFailedMessage(code, Native(currentFile))));
  }
}

void DirectoryPropertiesCommand(QWidget* parent, MessageBoxes& boxes,
                                const QString& currentDirectory) {
  ErrorBox error(parent, boxes);
  if (currentDirectory.isEmpty()) {
    error.show(texts::Q(app::kNoDirectorySelectedMessage));
    return;
  }
  // isDir is false for a plain file too, so a file path here also gets the missing-directory
  // message.
  if (!QFileInfo(currentDirectory).isDir()) {
    error.show(texts::Q(app::kDirectoryMissingMessage) + currentDirectory);
    return;
  }
  std::uint32_t code = ShowProperties(parent, currentDirectory);
  if (code != 0) {
    error.show(texts::Q(app::PropertiesFailedMessage(code, Native(currentDirectory))));
  }
}

}  // namespace trelvik::gui
