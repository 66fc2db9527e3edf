/*
 * Holds the desktop program's German captions, menu entries, question templates and dialog labels
 * as UTF-8 string views, and Q turns any of them into a QString. Templates with %1 to %5 are
 * filled by QString::arg where they are used. An ampersand marks the next letter as a keyboard
 * mnemonic, and a doubled one shows a literal ampersand. The program, about and help titles join
 * TRELVIK_VERSION by literal concatenation at compile time.
 */
#pragma once
// The German captions and short texts of the desktop program's shell, in one
// place. The longer messages of the shell commands live in
// app/shell_messages.h, since they are built without Qt.

#include <QString>
#include <string_view>

#include "trelvik_version.h"

namespace trelvik::gui::texts {

// A string_view need not end in a NUL, so the conversion is given its size and reads no further
// than the view.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// TRELVIK_VERSION must expand to a string literal, or this concatenation does not compile.
inline constexpr std::string_view kProgramTitle = "Trelvik " TRELVIK_VERSION;
inline constexpr std::string_view kErrorTitle = "Fehler";
// Shown when neither display variable is set; it points the user to the command-line tool instead
// of a window.
inline constexpr std::string_view kNoDisplay =
    "trelvik: Keine grafische Oberfläche erreichbar (weder DISPLAY noch WAYLAND_DISPLAY ist "
    "gesetzt). Ohne sie bearbeitet trelvik-cli die Dateien.";

// Main window.
inline constexpr std::string_view kLabel1 = "V&erzeichnis:";
// The mnemonics of the four labels are e, w, D and f; Alt with that letter reaches the labelled
// control.
inline constexpr std::string_view kLabel2 = "Lauf&werk:";
inline constexpr std::string_view kLabel3 = "Zu bearbeitende &Datei(en):";
inline constexpr std::string_view kLabel4 = "Datei&filter:";
inline constexpr std::string_view kGroupBox1 = "Dateistruktur ändern";
// The three radio captions name the modes of the "Dateistruktur ändern" group.
inline constexpr std::string_view kRadioButton1 = "alle Zeilenumbrüche entfernen";
inline constexpr std::string_view kRadioButton2 = "Strukturieren und Einrücken";
inline constexpr std::string_view kRadioButton3 = "Nur Leerzeichen/Tabs entfernen";
inline constexpr std::string_view kCheckBox1 = "überflüssige &Leerzeichen entfernen";
inline constexpr std::string_view kCheckBox2 = "Leerzeichen vor/nach Ta&gs entfernen";
inline constexpr std::string_view kCheckBox4 = "Leerzeichen v&or/nach <A>-Bereich";
inline constexpr std::string_view kCheckBox7 = "Satzzeichen nach > ohne Leerzeichen";
inline constexpr std::string_view kCheckBox8 = "Leerzeichen zw. Satzzeichen und Tag";
inline constexpr std::string_view kCheckBox11 = "Tabulatoren entfernen";
inline constexpr std::string_view kButton1 = "&Ändern";
inline constexpr std::string_view kBitBtn6 = "-";
inline constexpr std::string_view kGroupBox2 = "Kommentare";
inline constexpr std::string_view kBitBtn4 = "&Kommentare entfernen";
inline constexpr std::string_view kCheckBox5 = "<!--# ni&cht entfernen";
inline constexpr std::string_view kCheckBox6 = "!DOCT&YPE entfernen";
inline constexpr std::string_view kBitBtn5 = "&Umlaute korrigieren";
inline constexpr std::string_view kGroupBox3 = "Programm-Optionen";
inline constexpr std::string_view kCheckBox3 = "mit &Vorschau";
inline constexpr std::string_view kCheckBox9 = "Backu&p-Dateien erstellen";
inline constexpr std::string_view kCheckBox10 = "Ko&mmentare ignorieren";
inline constexpr std::string_view kCheckBox12 = "<PRE>-Bereich ignorieren";
// The ß and the umlauts elsewhere rely on Q reading these views as UTF-8.
inline constexpr std::string_view kClose = "&Schließen";
inline constexpr std::string_view kButton2 = "PlugIns...";
inline constexpr std::string_view kHelp = "&Hilfe";
inline constexpr std::string_view kBitBtn1 = "&About";

// Filter entries.
inline constexpr std::string_view kFilterHtml = "HTML-Dateien (*.htm; *.html; *.shtml)";
// Each filter caption shows its patterns in parentheses, separated by semicolons.
inline constexpr std::string_view kFilterAll = "Alle Dateien (*.*)";

// Popup menus.
inline constexpr std::string_view kDateiffnen1 = "&Quelltext ansehen";
inline constexpr std::string_view kDateiimWebBrowserffnen1 = "Datei im &Web-Browser öffnen";
inline constexpr std::string_view kEigenschaften = "&Eigenschaften";
inline constexpr std::string_view kAllemarkieren1 = "Alle &markieren";
inline constexpr std::string_view kKeinesmarkieren1 = "&Keines markieren";
inline constexpr std::string_view kAktualisieren = "&Aktualisieren";
// The file list's popup entry for converting files to UTF-8.
inline constexpr std::string_view kNachUtf8Umwandeln = "Nach &UTF-8 umwandeln";

// Whole directory trees: the directory list's context menu.
inline constexpr std::string_view kTreeMenu = "Mit &Unterverzeichnissen bearbeiten";
inline constexpr std::string_view kTreeRestructure = "&Dateistruktur ändern";
inline constexpr std::string_view kTreeComments = "&Kommentare entfernen";
inline constexpr std::string_view kTreeUmlauts = "&Umlaute korrigieren";
// The same words as kTreeMenu without the mnemonic, for use as a title.
inline constexpr std::string_view kTreeTitle = "Mit Unterverzeichnissen bearbeiten";
// The operations as the question names them.
inline constexpr std::string_view kTreeNameRestructure = "Dateistruktur ändern";
inline constexpr std::string_view kTreeNameSpaces = "Nur Leerzeichen/Tabs entfernen";
inline constexpr std::string_view kTreeNameComments = "Kommentare entfernen";
inline constexpr std::string_view kTreeNameUmlauts = "Umlaute korrigieren";
inline constexpr std::string_view kTreeNameUtf8 = "Nach UTF-8 umwandeln";
// %1 the operation, %2 the count of files, %3 the count of directories,
// %4 the directory, %5 the filter's patterns.
inline constexpr std::string_view kTreeQuestion =
    "„%1“ für %2 in %3 ausführen?\n\nVerzeichnis: %4 und alle Verzeichnisse darunter\n"
    "Filter: %5\n\nVerknüpfungen auf Verzeichnisse werden nicht verfolgt.";
// Singular and plural are separate strings, so the caller picks by count; only the plural forms
// take the number as %1.
inline constexpr std::string_view kTreeOneFile = "1 Datei";
inline constexpr std::string_view kTreeFiles = "%1 Dateien";
inline constexpr std::string_view kTreeOneDirectory = "1 Verzeichnis";
inline constexpr std::string_view kTreeDirectories = "%1 Verzeichnissen";
// The walk's problems, one line each, follow.
inline constexpr std::string_view kTreeProblems = "Nicht alles unter %1 konnte durchsucht werden:";
// %1 the directory.
inline constexpr std::string_view kTreeNothingPicked =
    "Unter %1 gibt es keine Datei, die der Filter wählt.";

// Restore: the file list's context menu.
inline constexpr std::string_view kRestoreMenu = "Aus &Backup wiederherstellen";
inline constexpr std::string_view kRestoreTitle = "Aus Backup wiederherstellen";
// %1 the file.
inline constexpr std::string_view kRestoreOneQuestion =
    "Die Datei %1 aus ihrem Backup wiederherstellen?\n\nIhr jetziger Inhalt wird durch den "
    "des Backups ersetzt.";
// %1 the count of files.
inline constexpr std::string_view kRestoreQuestion =
    "Die %1 ausgewählten Dateien aus ihren Backups wiederherstellen?\n\nIhr jetziger Inhalt "
    "wird durch den des Backups ersetzt.";

// The operation buttons' selection check.
inline constexpr std::string_view kNothingSelected = "Sie haben noch keine Datei(en) ausgewählt!";

// One of the program's own files in the start directory (HTML.INI, a
// preview file) is behind a symbolic link that belongs neither to the user
// nor to the owner of its target: %1 what is not done, %2 the file.
inline constexpr std::string_view kOwnFileLinkRefused =
    "Fehler:\n%1\n\nProblem:\nDie Datei ist eine symbolische Verknüpfung, die weder Ihnen noch "
    "dem Eigentümer ihres Ziels gehört. Einer solchen Verknüpfung wird nicht gefolgt, damit "
    "niemand über sie fremde Dateien lesen oder überschreiben lassen kann.\n\nDateiname:\n%2";
// Sentences that say what is not done, of the kind %1 of kOwnFileLinkRefused names.
inline constexpr std::string_view kSettingsNotUsed =
    "Die Einstellungen werden weder aus dieser Datei gelesen noch in sie geschrieben; es gelten "
    "die Vorgaben.";
inline constexpr std::string_view kPreviewNotWritten = "Die Vorschau-Datei wird nicht geschrieben.";

// The common-controls question's buttons.
inline constexpr std::string_view kYes = "&Ja";
inline constexpr std::string_view kNo = "&Nein";
inline constexpr std::string_view kIgnore = "&Ignorieren";

// About dialog.
inline constexpr std::string_view kAboutTitle = "Über Trelvik " TRELVIK_VERSION;
// The doubled ampersand shows one literal "&" in the caption.
inline constexpr std::string_view kOnlineSupport = "Online-Support && Updates";
inline constexpr std::string_view kContact = "Kontakt";
inline constexpr std::string_view kTelefax = "Telefax";
inline constexpr std::string_view kWww = "WWW";
inline constexpr std::string_view kEmail = "Email";
inline constexpr std::string_view kOr = "oder";
// The two disclaimer sentences of the about dialog.
inline constexpr std::string_view kSw1 = "Diese Software wird Ihnen kostenfrei überlassen.";
inline constexpr std::string_view kSw2 =
    "Es wird keine Gewährleistung übernommen für ein korrektes Funktionieren der Software.";
// Ends in a space so the support address can follow directly.
inline constexpr std::string_view kReadHelpFirst =
    "Bitte lesen Sie vor Anfragen die Hilfedatei und die Support-Seiten auf ";
// Hints for the about dialog's web and mail links.
inline constexpr std::string_view kWebHint = "Web-Browser starten";
inline constexpr std::string_view kMailHint = "Email-Programm starten";

// Properties dialog of our own.
inline constexpr std::string_view kPropertiesTitle = "Eigenschaften von ";
inline constexpr std::string_view kPropName = "Name:";
inline constexpr std::string_view kPropType = "Typ:";
inline constexpr std::string_view kPropLocation = "Ort:";
inline constexpr std::string_view kPropSize = "Größe:";
inline constexpr std::string_view kPropContents = "Inhalt:";
inline constexpr std::string_view kPropModified = "Geändert:";
inline constexpr std::string_view kPropPermissions = "Zugriffsrechte:";
inline constexpr std::string_view kPropOwner = "Besitzer:";
inline constexpr std::string_view kPropDirectory = "Verzeichnis";
// Ends in a space so the link's target can be appended, while kBytes and kEntries begin with one
// because they follow a number.
inline constexpr std::string_view kPropSymlink = "Verknüpfung auf ";
inline constexpr std::string_view kBytes = " Byte";
inline constexpr std::string_view kEntries = " Einträge";
inline constexpr std::string_view kUnreadable = "nicht lesbar";

// Help window.
inline constexpr std::string_view kHelpTitle = "Trelvik " TRELVIK_VERSION " – Hilfe";

}  // namespace trelvik::gui::texts
