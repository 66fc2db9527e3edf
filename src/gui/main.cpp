// The desktop program: sets the title, loads Qt's German texts for the
// standard buttons, creates the main window and runs until it closes.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

#include "gui/main_window.h"
#include "gui/texts.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Trelvik"));
  application.setApplicationVersion(QStringLiteral("2.11"));
  // No display name: the platform would append it to every window title.

  // The interface is German whatever the user's language: the standard
  // buttons read "&Ja", "&Nein", "Abbrechen".
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    application.installTranslator(&qtTexts);
  }

  try {
    trelvik::gui::MainWindow window;
    if (!window.FormCreate()) return 0;  // "&Nein" to the start-up question
    window.show();
    application.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, trelvik::gui::texts::Q(trelvik::gui::texts::kErrorTitle),
                          QString::fromLocal8Bit(error.what()));
  }
  return 0;
}
