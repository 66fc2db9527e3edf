/*
 * Builds the German messages of the text operations, each ready for the front end to show. Every
 * public function joins fixed text pieces, in some cases with a number or an encoding label, then
 * appends the file path last, behind the text's closing "Dateiname:\n". It then wraps the result
 * through Make into a Message that carries its id, box kind and title. Nothing is shared between
 * calls: each call builds fresh strings from the constants.
 */
#include "transform/messages.h"

#include <string>

namespace trelvik {
namespace {

// Error messages get this title together with MessageKind::Error; the notes and the DOCTYPE
// confirmation use kTitleNotice.
constexpr std::string_view kTitleError = "Fehler";
constexpr std::string_view kTitleNotice = "Hinweis";

constexpr std::string_view kTagTooLong =
    "Fehler:\nEs wurde ein Tag mit mehr als 15.000 Zeichen gefunden.\n\n"
    "Problem:\nTags dieser Größenordnung werden derzeit nicht unterstützt.\n\n"
    "Mögliche Ursachen:\n"
    "- JavaScript-Anweisungen, die in einem Kommentar-Tag versteckt wurden\n"
    "- fehlerhaftes HTML (Tag nicht geschlossen)\n\n"
    "Mögliche Hilfe:\nAktivieren Sie die Option \"Kommentare ignorieren\" im Hauptfenster\n\n"
    "Status:\nDatei-Umwandlung abgebrochen\n\n"
    "Dateiname:\n";

// The unclosed-opener texts differ only in the end marker they name.
constexpr std::string_view kUnclosedHead =
    "Fehler:\nKommentar-Tag ohne End-Tag gefunden.\n\n"
    "Problem:\nDas angegebene HTML-Dokument enthält ein Kommentar-Tag, welches nicht "
    "geschlossen wurde. Das Programm kann aber nur Kommentare löschen, die vollständig sind. "
    "Andernfalls kann es durch derartige HTML-Fehler zu Datenverlust kommen.\n\n"
    "Mögliche Ursachen:\n- Kommentar-Ende fehlt oder ist nicht korrekt ";
constexpr std::string_view kExpectedComment = "(erwartet: \"-->\")";
constexpr std::string_view kExpectedDeclaration = "(erwartet: \">\")";
constexpr std::string_view kUnclosedTail = "\n\nDateiname:\n";

// Head and tail of the too-large text enclose the limit. For a limit of 512, the text reads
// "...würde mehr als 512 MB umfassen." and then continues with the causes.
constexpr std::string_view kResultTooLargeHead =
    "Fehler:\nDas Ergebnis der Umwandlung wäre zu groß.\n\n"
    "Problem:\nDie eingerückte Datei würde mehr als ";
constexpr std::string_view kResultTooLargeTail =
    " MB umfassen.\n\n"
    "Mögliche Ursachen:\n"
    "- sehr viele Tags ohne End-Tag (z.B. <P>, <LI>, <TD>): jedes rückt den Rest der Datei "
    "weiter ein\n\n"
    "Mögliche Hilfe:\nWählen Sie \"alle Zeilenumbrüche entfernen\" statt \"Strukturieren und "
    "Einrücken\"\n\n"
    "Status:\nDatei-Umwandlung abgebrochen\n\n"
    "Dateiname:\n";

constexpr std::string_view kDoctypeWarning =
    "Sie haben die Option \"!DOCTYPE entfernen\" aktiviert. Bitte beachten Sie, daß dieser "
    "Eintrag ggf. für das Dokument wichtige Daten enthalten kann (z.B. bei Verwendung von "
    "DHTML). Verwenden Sie diese Option also nur, wenn Sie absolut sicher sind, daß der "
    "Eintrag gelöscht werden darf!";

constexpr std::string_view kForeignCharsetHead =
    "Fehler:\nDie Datei gibt eine andere Zeichenkodierung an: \"";
constexpr std::string_view kForeignCharsetTail =
    "\"\n\nProblem:\nNach UTF-8 umwandeln kann das Programm nur Dateien in Windows-1252 "
    "(ISO-8859-1) oder UTF-8.\n\n"
    "Status:\nDatei-Umwandlung abgebrochen\n\n"
    "Dateiname:\n";

constexpr std::string_view kUnclosedCharsetTag =
    "Fehler:\nEin <meta>-Tag oder die XML-Deklaration ist nicht geschlossen "
    "(erwartet: \">\" bzw. \"?>\").\n\n"
    "Problem:\nDie Zeichensatz-Angabe der Datei kann nicht sicher geändert werden.\n\n"
    "Status:\nDatei-Umwandlung abgebrochen\n\n"
    "Dateiname:\n";

constexpr std::string_view kInvalidUtf8 =
    "Fehler:\nDie Datei ist kein gültiges UTF-8.\n\n"
    "Problem:\nSie ist als UTF-8 angegeben (Byte-Order-Mark oder --encoding=utf-8), enthält "
    "aber Bytes, die kein UTF-8 sind. Das Programm rät die Kodierung nicht.\n\n"
    "Status:\nDatei-Umwandlung abgebrochen\n\n"
    "Dateiname:\n";

constexpr std::string_view kDisagreeingCharsets =
    "Die Zeichensatz-Angaben der Datei widersprachen einander; alle wurden auf UTF-8 "
    "geändert.\n\n"
    "Dateiname:\n";

constexpr std::string_view kNoHeadForCharset =
    "Die Datei hat weder eine Zeichensatz-Angabe noch einen <head>-Bereich; es wurde keine "
    "Angabe eingefügt.\n\n"
    "Dateiname:\n";

// Copies the title into an owned std::string and moves the already built text in, so the Message
// owns both strings.
Message Make(MessageId id, MessageKind kind, std::string_view title, std::string text) {
  return Message{id, kind, std::string(title), std::move(text)};
}

// Joins head, expected end marker, tail and path. For a comment, the text ends "...nicht korrekt
// (erwartet: \"-->\")\n\nDateiname:\n" followed by the path.
std::string Unclosed(std::string_view expected, std::string_view path) {
  std::string text(kUnclosedHead);
  text += expected;
  text += kUnclosedTail;
  text += path;
  return text;
}

}  // namespace

Message TagTooLongMessage(std::string_view path) {
  std::string text(kTagTooLong);
  text += path;
  return Make(MessageId::TagTooLong, MessageKind::Error, kTitleError, std::move(text));
}

Message UnclosedCommentMessage(std::string_view path) {
  return Make(MessageId::UnclosedComment, MessageKind::Error, kTitleError,
              Unclosed(kExpectedComment, path));
}

Message UnclosedDeclarationMessage(std::string_view path) {
  return Make(MessageId::UnclosedDeclaration, MessageKind::Error, kTitleError,
              Unclosed(kExpectedDeclaration, path));
}

// The limit is written in decimal by std::to_string between the head and tail, so no number
// formatting or thousands separator is applied.
Message ResultTooLargeMessage(std::string_view path, unsigned long long limitMegabytes) {
  std::string text(kResultTooLargeHead);
  text += std::to_string(limitMegabytes);
  text += kResultTooLargeTail;
  text += path;
  return Make(MessageId::ResultTooLarge, MessageKind::Error, kTitleError, std::move(text));
}

// The one message without a path: it is asked before any file is touched. Confirm gives OK and
// Cancel.
Message DoctypeWarningMessage() {
  return Make(MessageId::DoctypeWarning, MessageKind::Confirm, kTitleNotice,
              std::string(kDoctypeWarning));
}

// The label is placed between quotes that open at the end of the head and close at the start of
// the tail.
Message ForeignCharsetMessage(std::string_view path, std::string_view label) {
  std::string text(kForeignCharsetHead);
  // The label as written, its bytes outside printable ASCII shown as '?'.
  for (char c : label) text += (c >= 0x20 && c < 0x7F) ? c : '?';
  // A byte at or above 0x80 fails one of the two tests whether char is signed or not. So a
  // two-byte UTF-8 letter in the label shows as two '?'.
  text += kForeignCharsetTail;
  text += path;
  return Make(MessageId::ForeignCharset, MessageKind::Error, kTitleError, std::move(text));
}

// This text and the three below need nothing filled in but the path, so they are joined by plain
// concatenation without a helper.
Message UnclosedCharsetTagMessage(std::string_view path) {
  return Make(MessageId::UnclosedCharsetTag, MessageKind::Error, kTitleError,
              std::string(kUnclosedCharsetTag) + std::string(path));
}

Message InvalidUtf8Message(std::string_view path) {
  return Make(MessageId::InvalidUtf8, MessageKind::Error, kTitleError,
              std::string(kInvalidUtf8) + std::string(path));
}

// A note, not an error: Information kind under the notice title, with a single OK button.
Message DisagreeingCharsetsMessage(std::string_view path) {
  return Make(MessageId::DisagreeingCharsets, MessageKind::Information, kTitleNotice,
              std::string(kDisagreeingCharsets) + std::string(path));
}

// Also a note under the notice title, since the file is still converted; only the declaration is
// not inserted.
Message NoHeadForCharsetMessage(std::string_view path) {
  return Make(MessageId::NoHeadForCharset, MessageKind::Information, kTitleNotice,
              std::string(kNoHeadForCharset) + std::string(path));
}

}  // namespace trelvik
