/*
 * Builds the German messages reported about a file; each Message carries an id, a kind (error,
 * information or question), a title and a text. Error codes, both errno values and the program's
 * own negative codes, become a sentence by searching one table, with a numbered fallback for any
 * code it lacks. Refusals share one layout whose status says the file stayed unchanged, while file
 * errors get a status line chosen by whether the run goes on or ends.
 */
#include "batch/messages.h"

#include <cerrno>
#include <string>

#include "batch/dir_handle.h"
#include "batch/new_file.h"
#include "batch/quoted_name.h"

namespace trelvik {
namespace {

// One pairing of an error code with its German sentence. Codes may share a sentence, as EBUSY and
// ETXTBSY do, and the program's negative codes sit beside the positive errno values.
struct ReasonRow {
  int error;
  const char* text;
};

// errno values that file operations report, in German.
constexpr ReasonRow kReasons[] = {
    {ENOENT, "Die Datei oder ein Verzeichnis im Pfad existiert nicht."},
    {EACCES, "Zugriff verweigert (fehlende Berechtigung)."},
    {EPERM, "Der Vorgang ist nicht erlaubt."},
    {EROFS, "Das Dateisystem ist schreibgeschützt."},
    {ENOSPC, "Auf dem Datenträger ist nicht genug Speicherplatz frei."},
    {EDQUOT, "Das Speicherkontingent ist erschöpft."},
    {EFBIG, "Die Datei ist zu groß."},
    {EISDIR, "Der Pfad bezeichnet ein Verzeichnis, keine Datei."},
    {ENOTDIR, "Ein Teil des Pfades ist kein Verzeichnis."},
    {ENAMETOOLONG, "Der Dateiname ist zu lang."},
    {ELOOP, "Zu viele symbolische Verknüpfungen im Pfad."},
    {EIO, "Ein Ein-/Ausgabefehler ist aufgetreten."},
    {EMFILE, "Zu viele offene Dateien."},
    {ENFILE, "Zu viele offene Dateien im System."},
    {ENOMEM, "Nicht genug Arbeitsspeicher."},
    {EBUSY, "Die Datei wird gerade verwendet."},
    {ETXTBSY, "Die Datei wird gerade verwendet."},
    {EXDEV, "Die Datei liegt auf einem anderen Datenträger."},
    {EINVAL, "Der Pfad bezeichnet keine gewöhnliche Datei."},
    {EEXIST, "Die Datei existiert bereits."},
    {EAGAIN, "Die Ressource ist vorübergehend nicht verfügbar."},
    {EOPNOTSUPP, "Das Dateisystem unterstützt den Vorgang nicht."},
    {EBADF, "Der Datenstrom ist nicht (in dieser Richtung) geöffnet."},
    {ENXIO,
     "Unter dem Namen steht kein Gerät und keine Datei, die sich öffnen lässt (etwa ein "
     "Socket)."},
    {kFileReplaced, "Unter dem Namen steht inzwischen eine andere Datei."},
    {kDirectoryReplaced,
     "Das Verzeichnis wurde während des Laufs ersetzt (etwa durch eine symbolische "
     "Verknüpfung)."},
    {kChangedMeanwhile,
     "Die Datei wurde während des Laufs von einem anderen Programm geändert; dessen Änderung "
     "bleibt erhalten."},
    {kOwnerLockedOut,
     "Der Eigentümer der Datei ließe sich nicht beibehalten und verlöre den Zugriff auf sie."},
    {kGroupNotKept,
     "Besitzer und Gruppe der Datei lassen sich nicht beibehalten; ihr Eigentümer und ihre "
     "Gruppe verlören den Zugriff."},
};

// The status line of a failure, by what happens next.
std::string_view StatusAfter(AfterFailure after, bool fileUnchanged) {
  // RunEnds gives the line saying the work was stopped, and any other value the line saying this
  // file is skipped. fileUnchanged puts the sentence that the file stayed unchanged in front; load
  // failures pass false and save failures true.
  if (after == AfterFailure::RunEnds)
    return fileUnchanged ? "Die Datei blieb unverändert. Bearbeitung abgebrochen"
                         : "Bearbeitung abgebrochen";
  return fileUnchanged ? "Die Datei blieb unverändert. Die Datei wird übersprungen."
                       : "Die Datei wird übersprungen.";
}

// Every refusal has kind Error, the title "Fehler" and a fixed status saying the file was left
// unchanged; only the problem sentence and the quoted path vary.
Message Refusal(MessageId id, std::string_view problem, std::string_view path) {
  return Message{id, MessageKind::Error, "Fehler",
                 "Fehler:\nDie Datei wird nicht bearbeitet.\n\nProblem:\n" + std::string(problem) +
                     "\n\nStatus:\nDie Datei blieb unverändert.\n\nDateiname:\n" +
                     QuotedName(path)};
}

// Makes a std::string from a view so that operator+ can join it: std::string offers that for
// strings and character pointers but not for string_view.
std::string Text(std::string_view a) { return std::string(a); }

Message FileError(MessageId id, std::string_view what, std::string_view status,
                  std::string_view path, int error) {
  std::string text = "Fehler:\n" + Text(what) + "\n\nProblem:\n" + GermanErrorReason(error);
  // An empty status drops the whole Status section, so the file name follows the problem directly.
  if (!status.empty()) text += "\n\nStatus:\n" + Text(status);
  text += "\n\nDateiname:\n" + QuotedName(path);
  return Message{id, MessageKind::Error, "Fehler", std::move(text)};
}

}  // namespace

// Puts a dot before every group of three digits counted from the right, the German thousands mark.
// For 1234567 the string has 7 digits, and (7 − i) % 3 == 0 holds at i = 1 and i = 4, giving
// 1.234.567. Index 0 is excluded so that no dot leads, and 123 stays 123.
std::string GermanThousands(unsigned long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// The table is searched in order. Any code not in it, 0 included, gives "Unbekannter Fehler" with
// the number, for example "(Nummer 0)."
std::string GermanErrorReason(int error) {
  for (const ReasonRow& row : kReasons)
    if (row.error == error) return row.text;
  return "Unbekannter Fehler (Nummer " + std::to_string(error) + ").";
}

Message NothingSelectedMessage() {
  return Message{MessageId::NothingSelected, MessageKind::Information, "Fehler",
                 "Sie haben noch keine Datei(en) ausgewählt!"};
}

Message FileMissingMessage(std::string_view path) {
  return Message{MessageId::FileMissing, MessageKind::Information, "Fehler",
                 "Die Datei\n\n" + QuotedName(path) + "\n\nexistiert nicht!"};
}

Message BackupFailedMessage(std::string_view path, std::string_view backupPath, int error) {
  // An error of 0 is shown as "<unbekannt>" instead of the numbered fallback. As a Question, the
  // message lets the user decide whether to go on although the backup failed.
  std::string text =
      "Fehler:\nDie Backup-Datei konnte nicht erstellt werden.\n\nProblem:\n" +
      (error != 0 ? GermanErrorReason(error) : std::string("<unbekannt>")) +
      "\n\n"
      "Mögliche Ursachen:\n- nicht genug Festplattenspeicher\n- Dateiname zu lang\n"
      "- es besteht bereits eine zur Zeit geöffnete oder anderweitig schreibgeschützte Datei mit "
      "gleichem Namen\n\nDateiname:\n" +
      QuotedName(path) + "\n\nBackup-Datei:\n" + QuotedName(backupPath) +
      "\n\nMöchten Sie trotzdem fortfahren?";
  return Message{MessageId::BackupFailed, MessageKind::Question, "Fehler", std::move(text)};
}

// The same text as BackupFailedMessage, but as an Error that says the file is skipped rather than
// asking. Here an error of 0 goes to GermanErrorReason and reads as unknown error number 0.
Message BackupFailedNotice(std::string_view path, std::string_view backupPath, int error) {
  std::string text =
      "Fehler:\nDie Backup-Datei konnte nicht erstellt werden.\n\nProblem:\n" +
      GermanErrorReason(error) +
      "\n\nMögliche Ursachen:\n- nicht genug Festplattenspeicher\n- Dateiname zu lang\n"
      "- es besteht bereits eine zur Zeit geöffnete oder anderweitig schreibgeschützte Datei mit "
      "gleichem Namen\n\nDateiname:\n" +
      QuotedName(path) + "\n\nBackup-Datei:\n" + QuotedName(backupPath) +
      "\n\nDie Datei wird übersprungen.";
  return Message{MessageId::BackupFailed, MessageKind::Error, "Fehler", std::move(text)};
}

Message LoadFailedMessage(std::string_view path, int error, AfterFailure after) {
  return FileError(MessageId::LoadFailed, "Die Datei konnte nicht gelesen werden.",
                   StatusAfter(after, false), path, error);
}

// Unlike a failed load, a failed save states that the file stayed unchanged. The AfterFailure
// value picks between skipping the file and ending the run.
Message SaveFailedMessage(std::string_view path, int error, AfterFailure after) {
  return FileError(MessageId::SaveFailed, "Die Datei konnte nicht gespeichert werden.",
                   StatusAfter(after, true), path, error);
}

Message PathTooLongMessage(std::string_view path) {
  return Message{
      MessageId::PathTooLong, MessageKind::Information, "Fehler",
      "Der Pfad\n\n" + QuotedName(path) + "\n\nist zu lang! Die Datei wird übersprungen."};
}

Message LinkLoopMessage(std::string_view path) {
  return Message{MessageId::LinkLoop, MessageKind::Information, "Fehler",
                 "Die symbolischen Verknüpfungen im Pfad\n\n" + QuotedName(path) +
                     "\n\nbilden eine Schleife! Die Datei wird übersprungen."};
}

Message UntrustedLinkMessage(std::string_view path) {
  return Refusal(MessageId::UntrustedLink,
                 "Die symbolische Verknüpfung gehört weder Ihnen noch dem Eigentümer ihres "
                 "Ziels. Einer solchen Verknüpfung wird nicht gefolgt, damit niemand über sie "
                 "fremde Dateien überschreiben lassen kann.",
                 path);
}

Message NotRegularFileMessage(std::string_view path) {
  return Refusal(MessageId::NotRegularFile,
                 "Der Pfad bezeichnet keine gewöhnliche Datei, sondern ein Verzeichnis, eine "
                 "benannte Pipe, einen Socket oder ein Gerät.",
                 path);
}

// The ten seconds in the text are the same figure as kLockWait, the default wait of
// LockedPage::open.
Message FileBusyMessage(std::string_view path) {
  return Refusal(MessageId::FileBusy,
                 "Die Datei wird gerade von einem anderen Lauf bearbeitet (sie ist seit "
                 "mehr als 10 Sekunden gesperrt).",
                 path);
}

Message OutOfMemoryMessage(std::string_view path) {
  return Refusal(MessageId::OutOfMemory, "Für diese Datei reicht der Arbeitsspeicher nicht aus.",
                 path);
}

std::string_view NotATextReason(std::string_view bytes) {
  // The four-byte UTF-32 marks are tested before the two-byte UTF-16 ones. The little-endian
  // UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE and would otherwise be named UTF-16.
  // Both views get an explicit length of 4: an implicit length stops at the first zero byte, so
  // the first mark would be empty and would match every text.
  if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4)) ||
      bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4)))
    return "Sie ist in UTF-32 kodiert (sie beginnt mit einer UTF-32-Bytereihenfolge-Marke).";
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE"))
    return "Sie ist in UTF-16 kodiert (sie beginnt mit einer UTF-16-Bytereihenfolge-Marke).";
  // Only the first 64 KiB (64 << 10 = 65536 bytes) are searched for a zero byte. substr clamps to
  // the text's length, so a shorter text is searched whole and an empty one finds none. An empty
  // return means none of the tests matched.
  constexpr std::size_t kLookAt = std::size_t{64} << 10;
  if (bytes.substr(0, kLookAt).find('\0') != std::string_view::npos)
    return "Sie enthält Null-Bytes in den ersten 64 KiB und ist daher wohl keine Textdatei.";
  return {};
}

Message NotATextMessage(std::string_view path, std::string_view reason) {
  return Refusal(MessageId::NotAText,
                 "Die Datei ist keine Textdatei in UTF-8 oder Windows-1252. " + Text(reason), path);
}

Message OtherNamesKeepOldMessage(std::string_view path, unsigned long otherNames) {
  // Exactly one other name takes the singular phrase. Every other count takes the plural with
  // German thousands dots, so 1500 reads "1.500 weitere Namen".
  std::string names =
      otherNames == 1 ? "einen weiteren Namen" : GermanThousands(otherNames) + " weitere Namen";
  return Message{MessageId::OtherNamesKeepOld, MessageKind::Information, "Hinweis",
                 "Die Datei\n\n" + QuotedName(path) + "\n\nhat " + names +
                     " (harte Verknüpfungen). Ohne Backup wurde nur dieser Name neu geschrieben; "
                     "unter den anderen Namen steht weiter der alte Text."};
}

Message PageReplacedMessage(std::string_view path) {
  return Refusal(MessageId::PageReplaced,
                 "Das Verzeichnis der Datei oder die Datei selbst wurde während des Laufs "
                 "ersetzt (etwa durch eine symbolische Verknüpfung). Dem neuen Ziel wird nicht "
                 "gefolgt.",
                 path);
}

Message UnfinishedRewriteMessage(std::string_view path) {
  return Refusal(MessageId::UnfinishedRewrite,
                 "Ein früherer Lauf hat die Datei an Ort und Stelle neu geschrieben und wurde "
                 "dabei unterbrochen; sie kann unvollständig sein. Ihre Sicherung (.kesto_backup) "
                 "enthält den alten Text und bleibt unverändert; \"trelvik-cli restore\" schreibt "
                 "sie zurück.",
                 path);
}

Message OwnerWouldLoseAccessMessage(std::string_view path) {
  return Refusal(MessageId::OwnerWouldLoseAccess,
                 "Eine neue Datei an ihrer Stelle gehörte Ihnen; der Eigentümer oder die Gruppe "
                 "der Datei verlöre dadurch den Zugriff. Ohne Sicherung wird sie auch nicht an "
                 "Ort und Stelle neu geschrieben.",
                 path);
}

Message AlreadyDoneMessage(std::string_view path) {
  return Message{MessageId::AlreadyDone, MessageKind::Information, "Hinweis",
                 "Die Datei\n\n" + QuotedName(path) +
                     "\n\nwurde in diesem Lauf schon unter einem anderen Namen bearbeitet und "
                     "bleibt, wie sie ist."};
}

// The status line here is fixed rather than chosen by StatusAfter, and says that the conversion
// was stopped.
Message OpenFailedMessage(std::string_view path, int error) {
  return FileError(MessageId::OpenFailed, "Die Datei konnte nicht zum Lesen geöffnet werden.",
                   "Datei-Umwandlung abgebrochen", path, error);
}

}  // namespace trelvik
