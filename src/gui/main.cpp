// The desktop program: sets the title, loads Qt's German texts for the
// standard buttons, enters its start directory, creates the main window and
// runs until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/shell_messages.h"
#include "app/start_directory.h"
#include "batch/file_size_limit.h"
#include "batch/messages.h"
#include "gui/directory_list_box.h"
#include "gui/file_list_box.h"
#include "gui/main_window.h"
#include "gui/texts.h"
#include "trelvik_version.h"

namespace {

// Started from the desktop menu (--user-dir), the program keeps its files in
// the user's own folder; from a shell, in the current directory.
bool EnterStartDirectory(std::vector<std::string>& args) {
  if (!trelvik::app::TakeUserDirOption(args)) return false;
  const std::string dir =
      trelvik::app::UserStartDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (int error = trelvik::app::EnterStartDir(dir)) {
    const std::string text =
        trelvik::app::StartDirFailedMessage(dir, trelvik::GermanErrorReason(error));
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  return true;
}

// A file handed over by the desktop ("open with") is shown selected in its
// directory; without one, a menu start shows the home directory rather than
// the settings folder.
void ShowGivenFile(trelvik::gui::MainWindow& window, const std::vector<std::string>& args,
                   bool fromMenu) {
  using trelvik::gui::DirectoryListBox;
  using trelvik::gui::FileListBox;
  auto* directories = window.findChild<DirectoryListBox*>(QStringLiteral("DirectoryListBox1"));
  auto* files = window.findChild<FileListBox*>(QStringLiteral("FileListBox1"));
  if (directories == nullptr || files == nullptr) return;
  for (const std::string& arg : args) {
    const QFileInfo file(QString::fromLocal8Bit(arg));
    if (!file.isFile()) continue;
    directories->setDirectory(file.absolutePath());
    const auto found =
        files->findItems(file.fileName(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
      files->setCurrentItem(found.front());
      found.front()->setSelected(true);
    }
    return;
  }
  if (fromMenu) directories->setDirectory(QDir::homePath());
}

// Without a display and without a platform named by the user, Qt would end
// the process with an English message and an abort: say it in German and
// end with status 1 instead.
bool NoDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  trelvik::TreatFileSizeLimitAsError();
  if (NoDisplay()) {
    std::fprintf(stderr, "%s\n", std::string(trelvik::gui::texts::kNoDisplay).c_str());
    return 1;
  }
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Trelvik"));
  application.setApplicationVersion(QString::fromLatin1(TRELVIK_VERSION));
  // No display name: the platform would append it to every window title.
  // Ties the windows to the menu entry (its icon and name) on Wayland.
  QGuiApplication::setDesktopFileName(QStringLiteral("de.trelvik.Trelvik"));

  // The interface is German whatever the user's language: the standard
  // buttons read "&Ja", "&Nein", "Abbrechen".
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    application.installTranslator(&qtTexts);
  }

  std::vector<std::string> args;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    args.push_back(arguments[i].toLocal8Bit().toStdString());
  const bool fromMenu = EnterStartDirectory(args);

  try {
    trelvik::gui::MainWindow window;
    if (!window.FormCreate()) return 0;  // "&Nein" to the start-up question
    ShowGivenFile(window, args, fromMenu);
    window.show();
    application.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, trelvik::gui::texts::Q(trelvik::gui::texts::kErrorTitle),
                          QString::fromLocal8Bit(error.what()));
  }
  return 0;
}
