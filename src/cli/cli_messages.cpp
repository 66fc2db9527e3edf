#include "cli/cli_messages.h"

#include "batch/messages.h"

namespace trelvik::cli {
namespace {

std::string S(std::string_view v) { return std::string(v); }
const std::string kHelpHint = " Hilfe: trelvik-cli --help";

}  // namespace

std::string UnknownOptionHint(std::string_view option) {
  return "Unbekannte Option: " + S(option) + "." + kHelpHint;
}
std::string UnknownOperationHint(std::string_view name) {
  return "Unbekannte Operation: " + S(name) +
         ". Möglich sind umlauts, linebreaks, indent, spaces, comments und restore.";
}
std::string MissingOperationHint() { return "Keine Operation angegeben." + kHelpHint; }
std::string MissingFileHint() { return "Keine Datei angegeben." + kHelpHint; }
std::string OptionNotForOperationHint(std::string_view option, std::string_view operation) {
  return "Die Option " + S(option) + " gilt nicht für die Operation " + S(operation) + ".";
}
std::string BadChoiceHint(std::string_view option, std::string_view value,
                          std::string_view allowed) {
  return "Ungültiger Wert für " + S(option) + ": \"" + S(value) + "\" (möglich: " + S(allowed) +
         ").";
}
std::string MissingValueHint(std::string_view option) {
  return "Die Option " + S(option) + " braucht einen Wert." + kHelpHint;
}
std::string UnexpectedValueHint(std::string_view option) {
  return "Die Option " + S(option) + " nimmt keinen Wert an.";
}
std::string BadJobsHint(std::string_view option) {
  return "Die Option " + S(option) + " erwartet eine ganze Zahl von 1 bis " +
         std::to_string(kMaxJobs) + ".";
}
std::string StdinTwiceHint() {
  return "Die Standardeingabe \"-\" kann nur einmal angegeben werden.";
}
std::string DirectoryHint(std::string_view path) {
  return S(path) + " ist ein Verzeichnis; bitte Dateien angeben.";
}
std::string NotAFileHint(std::string_view path) {
  return S(path) + " ist keine gewöhnliche Datei.";
}
std::string StdinReadFailed(std::string_view reason) {
  return "Die Standardeingabe konnte nicht gelesen werden: " + S(reason);
}
std::string StdoutWriteFailed(std::string_view reason) {
  return "Die Standardausgabe konnte nicht geschrieben werden: " + S(reason);
}
std::string WouldChangeLine(std::string_view path) { return "würde geändert: " + S(path); }
std::string InterruptedNote(const std::vector<std::string>& finishedAnyway,
                            const std::vector<std::string>& leftUnchanged, std::size_t notBegun) {
  std::string text = "Abgebrochen.";
  for (const std::string& path : finishedAnyway) text += "\nNoch fertig geschrieben: " + path;
  for (const std::string& path : leftUnchanged) text += "\nUnverändert geblieben: " + path;
  if (notBegun == 1) text += "\n1 weitere Datei wurde nicht bearbeitet.";
  if (notBegun > 1)
    text += "\n" + GermanThousands(notBegun) + " weitere Dateien wurden nicht bearbeitet.";
  return text;
}

std::string MoreOfTheSameNote(unsigned long more) {
  return "… und " + GermanThousands(more) +
         (more == 1 ? " weitere gleiche Meldung" : " weitere gleiche Meldungen");
}

std::string_view HelpUsage() {
  return "Aufruf: trelvik-cli OPERATION [OPTION...] DATEI...\n"
         "Bereinigt und formatiert HTML-Dateien; jede Datei wird an ihrem Platz überschrieben.\n"
         "DATEI \"-\" liest die Standardeingabe und schreibt das Ergebnis auf die "
         "Standardausgabe (ohne Backup).\n";
}
std::string_view HelpOperations() {
  return "Operationen:\n"
         "  umlauts     Umlaute und ß durch HTML-Entities ersetzen\n"
         "  linebreaks  alle Zeilenumbrüche entfernen\n"
         "  indent      strukturieren und einrücken\n"
         "  spaces      nur Leerzeichen/Tabs entfernen\n"
         "  comments    Kommentare entfernen\n"
         "  restore     Dateien aus ihren Backups (DATEI.kesto_backup) wiederherstellen\n";
}
std::string_view HelpExitCodes() {
  return "Rückgabewert: 0 alle Dateien bearbeitet, 1 eine Datei fehlte, war nicht lesbar oder\n"
         "schreibbar oder wurde abgebrochen, 2 fehlerhafter Aufruf.\n"
         "Scheitert ein Backup, wird die Datei übersprungen. Mit --check auch 1, wenn sich eine\n"
         "Datei ändern würde.\n"
         "Jede Datei wird für ihre Bearbeitung gesperrt; hält ein anderer Lauf sie länger als\n"
         "10 Sekunden, wird sie als belegt gemeldet.\n"
         "Hat eine Datei mehrere Namen (harte Verknüpfungen), wird sie nach dem Backup über\n"
         "ihre eigene Datei neu geschrieben, sodass alle Namen den neuen Text zeigen; mit\n"
         "--no-backup erhält nur der angegebene Name den neuen Text, die anderen behalten\n"
         "den alten, und der Rückgabewert ist 1.\n";
}

}  // namespace trelvik::cli
