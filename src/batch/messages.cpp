#include "batch/messages.h"

#include <cerrno>
#include <string>

namespace trelvik {
namespace {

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
};

std::string Text(std::string_view a) { return std::string(a); }

Message FileError(MessageId id, std::string_view what, std::string_view status,
                  std::string_view path, int error) {
  std::string text = "Fehler:\n" + Text(what) + "\n\nProblem:\n" + GermanErrorReason(error);
  if (!status.empty()) text += "\n\nStatus:\n" + Text(status);
  text += "\n\nDateiname:\n" + Text(path);
  return Message{id, MessageKind::Error, "Fehler", std::move(text)};
}

}  // namespace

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
                 "Die Datei\n\n" + Text(path) + "\n\nexistiert nicht!"};
}

Message BackupFailedMessage(std::string_view path, std::string_view backupPath) {
  std::string text =
      "Fehler:\nDie Backup-Datei konnte nicht erstellt werden.\n\nProblem:\n<unbekannt>\n\n"
      "Mögliche Ursachen:\n- nicht genug Festplattenspeicher\n- Dateiname zu lang\n"
      "- es besteht bereits eine zur Zeit geöffnete oder anderweitig schreibgeschützte Datei mit "
      "gleichem Namen\n\nDateiname:\n" +
      Text(path) + "\n\nBackup-Datei:\n" + Text(backupPath) +
      "\n\nMöchten Sie trotzdem fortfahren?";
  return Message{MessageId::BackupFailed, MessageKind::Question, "Fehler", std::move(text)};
}

Message LoadFailedMessage(std::string_view path, int error) {
  return FileError(MessageId::LoadFailed, "Die Datei konnte nicht gelesen werden.",
                   "Bearbeitung abgebrochen", path, error);
}

Message SaveFailedMessage(std::string_view path, int error) {
  return FileError(MessageId::SaveFailed, "Die Datei konnte nicht gespeichert werden.",
                   "Die Datei blieb unverändert. Bearbeitung abgebrochen", path, error);
}

Message OpenFailedMessage(std::string_view path, int error) {
  return FileError(MessageId::OpenFailed, "Die Datei konnte nicht zum Lesen geöffnet werden.",
                   "Datei-Umwandlung abgebrochen", path, error);
}

}  // namespace trelvik
