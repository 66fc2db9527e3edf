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

void ShowError(QWidget* parent, const QString& text) {
  ShowMessageBox(parent,
                 {texts::Q(texts::kErrorTitle), text, QMessageBox::Critical, QMessageBox::Ok});
}

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

app::LaunchOptions Painting(const QString& workingDirectory = QString()) {
  app::LaunchOptions options;
  options.workingDirectory = Native(workingDirectory);
  options.idle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  return options;
}

// The checks shared by the file commands: a current file that exists.
bool CheckCurrentFile(QWidget* parent, const QString& currentFile, std::string_view noFile) {
  if (currentFile.isEmpty()) {
    ShowError(parent, texts::Q(noFile));
    return false;
  }
  if (!QFileInfo(currentFile).isFile()) {
    ShowError(parent, texts::Q(app::kFileMissingMessage) + currentFile);
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t OpenAddress(const QString& target) {
  app::LaunchResult result = app::OpenWithDefaultApplication(Native(target), Painting());
  return result.started ? 0 : result.code;
}

void ViewSourceCommand(QWidget* parent, const QString& currentFile, const QString& directory) {
  if (!CheckCurrentFile(parent, currentFile, app::kNoFileSelectedMessage)) return;
  app::LaunchResult result = app::OpenInTextEditor(Native(currentFile), Painting(directory));
  if (!result.started) {
    ShowError(parent, texts::Q(app::SourceViewFailedMessage(result.code, Native(currentFile))));
  }
}

void OpenInBrowserCommand(QWidget* parent, const QString& currentFile) {
  if (!CheckCurrentFile(parent, currentFile, app::kNoFileSelectedMessage)) return;
  std::uint32_t code = OpenAddress(currentFile);
  if (code != 0) ShowError(parent, texts::Q(app::BrowserFailedMessage(code, Native(currentFile))));
}

void FilePropertiesCommand(QWidget* parent, const QString& currentFile) {
  if (!CheckCurrentFile(parent, currentFile, app::kNoFileSelectedForPropertiesMessage)) return;
  // Any path length works: the path is handed on whole, no buffer limits it.
  std::uint32_t code = ShowProperties(parent, currentFile);
  if (code != 0) {
    ShowError(parent, texts::Q(app::PropertiesFailedMessage(code, Native(currentFile))));
  }
}

void DirectoryPropertiesCommand(QWidget* parent, const QString& currentDirectory) {
  if (currentDirectory.isEmpty()) {
    ShowError(parent, texts::Q(app::kNoDirectorySelectedMessage));
    return;
  }
  if (!QFileInfo(currentDirectory).isDir()) {
    ShowError(parent, texts::Q(app::kDirectoryMissingMessage) + currentDirectory);
    return;
  }
  std::uint32_t code = ShowProperties(parent, currentDirectory);
  if (code != 0) {
    ShowError(parent, texts::Q(app::PropertiesFailedMessage(code, Native(currentDirectory))));
  }
}

}  // namespace trelvik::gui
