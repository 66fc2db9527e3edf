/*
 * Builds the German message texts of directory walks and page restores from paths and error
 * reasons. WalkProblemText and RestoreResultText pick one builder per problem kind or restore
 * status, and turn stored errno values into words with GermanErrorReason. Names pass through N,
 * which quotes them with QuotedName; S inserts text unchanged. Each text is one or two sentences,
 * the second telling what happens to the directory, entry, file or backup.
 */
#include "batch/site_messages.h"

#include "batch/messages.h"
#include "batch/quoted_name.h"
#include "batch/text_file.h"

namespace trelvik {
namespace {

// std::string cannot be joined with a string_view by "+", so each view is first made into a
// string; nothing is quoted here.
std::string S(std::string_view v) { return std::string(v); }
// A file name, quoted where it needs it.
std::string N(std::string_view name) { return QuotedName(name); }

}  // namespace

std::string DirectoryUnreadableText(std::string_view dir, std::string_view reason) {
  // No full stop is added after the reason, so the following sentence comes after a single space.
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

// Each kind goes to exactly one builder. Only the two unreadable kinds carry an errno, and only
// DirectoryLoop uses p.other, as the ancestor that the link leads back to.
std::string WalkProblemText(const WalkProblem& p) {
  switch (p.kind) {
    case WalkProblem::Kind::DirectoryUnreadable:
      return DirectoryUnreadableText(p.path, GermanErrorReason(p.error));
    case WalkProblem::Kind::EntryUnreadable:
      return EntryUnreadableText(p.path, GermanErrorReason(p.error));
    case WalkProblem::Kind::DirectoryLoop:
      return DirectoryLoopText(p.path, p.other);
    case WalkProblem::Kind::UntrustedDirectoryLink:
      return UntrustedDirectoryLinkText(p.path);
    case WalkProblem::Kind::DirectoryReplaced:
      return DirectoryReplacedText(p.path);
  }
  // A kind outside the enum gives an empty text.
  return {};
}

// Both names are shown, because here the missing one is the backup and not the page.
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

// Staged and WouldRestore count as success although nothing has been written yet: the first is
// restored later with its queue, the second only in a dry run. Every error status is false.
bool RestoreSucceeded(RestoreStatus status) {
  return status == RestoreStatus::Staged || status == RestoreStatus::Restored ||
         status == RestoreStatus::AlreadyRestored || status == RestoreStatus::WouldRestore;
}

std::string RestoreResultText(const std::string& path, const RestoreResult& r) {
  // Computed once for every status, also for those that do not show it; for "a.html" it is
  // "a.html.kesto_backup".
  const std::string backup = BackupPathFor(path);
  switch (r.status) {
    case RestoreStatus::Staged:
      return {};
    case RestoreStatus::Restored:
      return RestoredLine(path);
    case RestoreStatus::AlreadyRestored:
      return AlreadyRestoredLine(path);
    case RestoreStatus::WouldRestore:
      return WouldRestoreLine(path);
    case RestoreStatus::BackupMissing:
      return BackupMissingText(path, backup);
    case RestoreStatus::BackupIsLink:
      return BackupIsLinkText(backup);
    case RestoreStatus::BackupNotAFile:
      return BackupNotAFileText(backup);
    case RestoreStatus::BackupUnreadable:
      // Only BackupUnreadable and Failed carry an errno in r.error; the other failures are told by
      // their status alone.
      return BackupUnreadableText(backup, GermanErrorReason(r.error));
    case RestoreStatus::TargetNotAFile:
      return RestoreTargetNotAFileText(path);
    case RestoreStatus::Failed:
      return RestoreFailedText(path, GermanErrorReason(r.error));
  }
  // A status outside the enum gives an empty text, the same as Staged.
  return {};
}

}  // namespace trelvik
