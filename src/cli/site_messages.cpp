#include "cli/site_messages.h"

#include "batch/quoted_name.h"

namespace trelvik::cli {
namespace {

std::string S(std::string_view v) { return std::string(v); }
// A file name, quoted where it needs it.
std::string N(std::string_view name) { return QuotedName(name); }

}  // namespace

std::string DirectoryUnreadableText(std::string_view dir, std::string_view reason) {
  return "Das Verzeichnis " + N(dir) + " kann nicht gelesen werden: " + S(reason) +
         " Seine Dateien werden nicht bearbeitet.";
}
std::string EntryUnreadableText(std::string_view path, std::string_view reason) {
  return "Der Verzeichniseintrag " + N(path) + " kann nicht untersucht werden: " + S(reason) +
         " Er wird übersprungen.";
}
std::string UntrustedDirectoryLinkText(std::string_view link) {
  return "Der Link " + S(link) +
         " gehört weder Ihnen noch dem Eigentümer seines Ziels; ihm wird nicht gefolgt.";
}
std::string DirectoryReplacedText(std::string_view path) {
  return "Das Verzeichnis " + S(path) +
         " wurde während des Laufs ersetzt; seine Dateien werden nicht bearbeitet.";
}
std::string DirectoryLoopText(std::string_view link, std::string_view ancestor) {
  return "Der Link " + N(link) + " führt im Kreis zurück zum Verzeichnis " + N(ancestor) +
         "; er wird übersprungen.";
}
std::string NothingPickedText() {
  return "In den angegebenen Verzeichnissen gibt es keine Datei, die der Filter wählt.";
}

std::string NeedsRecursiveHint(std::string_view option) {
  return "Die Option " + S(option) + " gilt nur zusammen mit -r (--recursive).";
}
std::string RestoreStdinHint() {
  return "restore braucht Dateien; die Standardeingabe \"-\" hat kein Backup.";
}

std::string BackupMissingText(std::string_view path, std::string_view backup) {
  return "Zu " + N(path) + " gibt es kein Backup (" + N(backup) +
         " fehlt); die Datei bleibt, wie sie ist.";
}
std::string BackupIsLinkText(std::string_view backup) {
  return "Das Backup " + N(backup) +
         " ist ein symbolischer Link, kein Backup dieses Programms; es wird nicht verwendet.";
}
std::string BackupNotAFileText(std::string_view backup) {
  return "Das Backup " + N(backup) + " ist keine gewöhnliche Datei; es wird nicht verwendet.";
}
std::string BackupUnreadableText(std::string_view backup, std::string_view reason) {
  return "Das Backup " + N(backup) + " kann nicht gelesen werden: " + S(reason);
}
std::string RestoreTargetNotAFileText(std::string_view path) {
  return N(path) + " ist keine gewöhnliche Datei; das Backup wird nicht zurückgelegt.";
}
std::string RestoreFailedText(std::string_view path, std::string_view reason) {
  return N(path) + " konnte nicht wiederhergestellt werden: " + S(reason) +
         " Die Datei und ihr Backup bleiben, wie sie sind.";
}
std::string RestoredLine(std::string_view path) { return "wiederhergestellt: " + N(path); }
std::string WouldRestoreLine(std::string_view path) {
  return "würde wiederhergestellt: " + N(path);
}
std::string AlreadyRestoredLine(std::string_view path) {
  return "schon wie das Backup: " + N(path);
}

std::string BinaryNoDiffText(std::string_view path) {
  return N(path) + " enthält Null-Bytes (Binärdatei); der Unterschied wird nicht gezeigt.";
}
std::string LongLinePlaceHeading(std::size_t oldOffset, std::size_t oldLine, std::size_t newOffset,
                                 std::size_t newLine) {
  return "@@ vorher Byte " + std::to_string(oldOffset) + " (Zeile " + std::to_string(oldLine) +
         "), nachher Byte " + std::to_string(newOffset) + " (Zeile " + std::to_string(newLine) +
         ") @@";
}

}  // namespace trelvik::cli
