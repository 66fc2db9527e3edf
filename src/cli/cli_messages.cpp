/*
 * Builds the German texts that trelvik-cli prints itself: usage errors, notes after a run, and the
 * fixed parts of the help text. Each builder joins literal German phrases with the values it is
 * given. A file name goes through N and a word typed on the command line goes through A, so both
 * pass through QuotedName. Spellings, reasons and lists that are shown exactly as given go through
 * S. Most builders return a fresh std::string, but the help parts return views of string literals,
 * which have static storage and so stay valid after the call.
 */
#include "cli/cli_messages.h"

#include "batch/messages.h"
#include "batch/quoted_name.h"

namespace trelvik::cli {
namespace {

// Copies a view into a std::string so it can be joined with + to the literal parts; the text is
// not quoted or checked.
std::string S(std::string_view v) { return std::string(v); }
// A file name, quoted where it needs it.
std::string N(std::string_view name) { return QuotedName(name); }
// A word of the command line: as typed, unless it holds what a line must
// not (a line break, an escape sequence).
std::string A(std::string_view arg) { return QuotedName(arg); }
// Starts with a space so it can follow the sentence's closing period; it is added only to hints
// where the help is the likely next step.
const std::string kHelpHint = " Hilfe: trelvik-cli --help";

}  // namespace

std::string UnknownOptionHint(std::string_view option) {
  // Gets the whole argument as typed, including any inline value such as "=x", so the user sees
  // exactly what was not recognised.
  return "Unbekannte Option: " + A(option) + "." + kHelpHint;
}
std::string UnknownOperationHint(std::string_view name) {
  return "Unbekannte Operation: " + A(name) +
         ". Möglich sind umlauts, linebreaks, indent, spaces, comments und restore.";
}
std::string MissingOperationHint() { return "Keine Operation angegeben." + kHelpHint; }
std::string MissingFileHint() { return "Keine Datei angegeben." + kHelpHint; }
std::string OptionNotForOperationHint(std::string_view option, std::string_view operation) {
  // The option here is a spelling that already matched a table row, so it is shown plainly without
  // quoting.
  return "Die Option " + S(option) + " gilt nicht für die Operation " + S(operation) + ".";
}
std::string BadChoiceHint(std::string_view option, std::string_view value,
                          std::string_view allowed) {
  // The value is always set off: by QuotedName when it needs quoting, otherwise by plain double
  // quotes, e.g. fast becomes "fast".
  return "Ungültiger Wert für " + S(option) + ": " +
         (NameNeedsQuoting(value) ? QuotedName(value) : "\"" + S(value) + "\"") +
         " (möglich: " + S(allowed) + ").";
}
std::string MissingValueHint(std::string_view option) {
  return "Die Option " + S(option) + " braucht einen Wert." + kHelpHint;
}
std::string UnexpectedValueHint(std::string_view option) {
  return "Die Option " + S(option) + " nimmt keinen Wert an.";
}
std::string BadJobsHint(std::string_view option) {
  // The upper bound comes from kMaxJobs, so the text says 1 to 1024 and follows any change to that
  // constant.
  return "Die Option " + S(option) + " erwartet eine ganze Zahl von 1 bis " +
         std::to_string(kMaxJobs) + ".";
}
std::string StdinTwiceHint() {
  return "Die Standardeingabe \"-\" kann nur einmal angegeben werden.";
}
std::string DirectoryHint(std::string_view path) {
  return N(path) + " ist ein Verzeichnis; bitte Dateien angeben.";
}
std::string StdinReadFailed(std::string_view reason) {
  return "Die Standardeingabe konnte nicht gelesen werden: " + S(reason);
}
std::string StdoutWriteFailed(std::string_view reason) {
  return "Die Standardausgabe konnte nicht geschrieben werden: " + S(reason);
}
std::string WouldChangeLine(std::string_view path) { return "würde geändert: " + N(path); }
// Each file that was in work gets its own line. A notBegun of 0 adds nothing, 1 gets the singular
// sentence, and larger counts get the plural sentence with the count grouped by GermanThousands.
std::string InterruptedNote(const std::vector<std::string>& finishedAnyway,
                            const std::vector<std::string>& leftUnchanged, std::size_t notBegun) {
  std::string text = "Abgebrochen.";
  for (const std::string& path : finishedAnyway) text += "\nNoch fertig geschrieben: " + N(path);
  for (const std::string& path : leftUnchanged) text += "\nUnverändert geblieben: " + N(path);
  if (notBegun == 1) text += "\n1 weitere Datei wurde nicht bearbeitet.";
  if (notBegun > 1)
    text += "\n" + GermanThousands(notBegun) + " weitere Dateien wurden nicht bearbeitet.";
  return text;
}

std::string MoreOfTheSameNote(unsigned long more) {
  // CliFrontend::finishFile passes count minus kRepeatsShown, so `more` is at least 1. For
  // example, a message that came 5 times was shown 3 times, which gives more = 2 and the plural
  // form.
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
         "  utf8        nach UTF-8 umwandeln, samt Zeichensatz-Angaben der Seiten\n"
         "  restore     Dateien aus ihren Backups (DATEI.kesto_backup) wiederherstellen\n";
}
// Fixed text that HelpText appends after the option list; it describes the run's exit codes and
// file handling in prose only.
std::string_view HelpExitCodes() {
  return "Rückgabewert: 0 alle Dateien bearbeitet, 1 eine Datei fehlte, war nicht lesbar oder\n"
         "schreibbar, war keine gewöhnliche Datei (z. B. eine benannte Pipe) oder wurde\n"
         "abgebrochen, 2 fehlerhafter Aufruf.\n"
         "Auch 1, wenn eine Datei eine Fehlermeldung bekam, mit der sie trotzdem geschrieben\n"
         "wird (z. B. \"Kommentar-Tag ohne End-Tag gefunden\"), auch mit --check und --diff.\n"
         "Scheitert ein Backup, wird die Datei übersprungen. Mit --check auch 1, wenn sich eine\n"
         "Datei ändern würde.\n"
         "Nach Strg-C 130, nach SIGTERM 143, nach SIGHUP 129. Lässt sich die Standardausgabe\n"
         "nicht schreiben, endet der Lauf mit einer Meldung und 1; hat ihr Leser die Pipe\n"
         "geschlossen (etwa \"| head\"), endet er ohne Meldung mit 141.\n"
         "Jede Datei wird für ihre Bearbeitung gesperrt; hält ein anderer Lauf sie länger als\n"
         "10 Sekunden, wird sie als belegt gemeldet.\n"
         "Hat eine Datei mehrere Namen (harte Verknüpfungen), wird sie nach dem Backup über\n"
         "ihre eigene Datei neu geschrieben, sodass alle Namen den neuen Text zeigen; mit\n"
         "--no-backup erhält nur der angegebene Name den neuen Text, die anderen behalten\n"
         "den alten, und der Rückgabewert ist 1.\n";
}

}  // namespace trelvik::cli
