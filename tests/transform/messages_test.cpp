// The German texts of the operations' messages, byte for byte, with the
// path behind them and the box each one asks for.

#include "transform/messages.h"

#include <gtest/gtest.h>

namespace trelvik {
namespace {

// Checks that each message builder returns the expected id, kind, title and exact German text,
// with the path appended right after a closing "Dateiname:" line. Most error messages are titled
// "Fehler" and compared whole. The too-large message is checked only by its opening, the limit it
// names and its path tail. The declaration text is derived from the comment text, so the two may
// differ only in the expected closer. The doctype warning takes no path and asks for confirmation.
const char kPath[] = "/home/anna/Seiten/index.htm";

TEST(TransformMessages, TagTooLong) {
  Message m = TagTooLongMessage(kPath);
  EXPECT_EQ(m.id, MessageId::TagTooLong);
  EXPECT_EQ(m.kind, MessageKind::Error);
  EXPECT_EQ(m.title, "Fehler");
  // The path follows "Dateiname:\n" with no trailing newline, so any change to the ending breaks
  // this equality.
  EXPECT_EQ(m.text,
            std::string("Fehler:\n"
                        "Es wurde ein Tag mit mehr als 15.000 Zeichen gefunden.\n"
                        "\n"
                        "Problem:\n"
                        "Tags dieser Größenordnung werden derzeit nicht unterstützt.\n"
                        "\n"
                        "Mögliche Ursachen:\n"
                        "- JavaScript-Anweisungen, die in einem Kommentar-Tag versteckt wurden\n"
                        "- fehlerhaftes HTML (Tag nicht geschlossen)\n"
                        "\n"
                        "Mögliche Hilfe:\n"
                        "Aktivieren Sie die Option \"Kommentare ignorieren\" im Hauptfenster\n"
                        "\n"
                        "Status:\n"
                        "Datei-Umwandlung abgebrochen\n"
                        "\n"
                        "Dateiname:\n") +
                kPath);
}

TEST(TransformMessages, UnclosedCommentAndDeclaration) {
  const std::string comment =
      "Fehler:\n"
      "Kommentar-Tag ohne End-Tag gefunden.\n"
      "\n"
      "Problem:\n"
      "Das angegebene HTML-Dokument enthält ein Kommentar-Tag, welches nicht geschlossen wurde. "
      "Das Programm kann aber nur Kommentare löschen, die vollständig sind. Andernfalls kann es "
      "durch derartige HTML-Fehler zu Datenverlust kommen.\n"
      "\n"
      "Mögliche Ursachen:\n"
      "- Kommentar-Ende fehlt oder ist nicht korrekt (erwartet: \"-->\")\n"
      "\n"
      "Dateiname:\n";
  Message m = UnclosedCommentMessage(kPath);
  EXPECT_EQ(m.id, MessageId::UnclosedComment);
  EXPECT_EQ(m.kind, MessageKind::Error);
  EXPECT_EQ(m.title, "Fehler");
  EXPECT_EQ(m.text, comment + kPath);

  // The copy differs only in the expected closer, ">" instead of "-->". If find fails, replace
  // gets npos as its position and throws std::out_of_range.
  std::string declaration = comment;
  const std::string closer = "(erwartet: \"-->\")";
  declaration.replace(declaration.find(closer), closer.size(), "(erwartet: \">\")");
  Message d = UnclosedDeclarationMessage(kPath);
  EXPECT_EQ(d.id, MessageId::UnclosedDeclaration);
  EXPECT_EQ(d.kind, MessageKind::Error);
  EXPECT_EQ(d.title, "Fehler");
  EXPECT_EQ(d.text, declaration + kPath);
}

TEST(TransformMessages, ResultTooLargeNamesTheLimitAndThePath) {
  Message m = ResultTooLargeMessage(kPath, 256);
  EXPECT_EQ(m.id, MessageId::ResultTooLarge);
  EXPECT_EQ(m.kind, MessageKind::Error);
  EXPECT_EQ(m.title, "Fehler");
  // rfind starting at position 0 can only match at the very start, so this is a prefix check.
  EXPECT_EQ(m.text.rfind("Fehler:\nDas Ergebnis der Umwandlung wäre zu groß.\n\n", 0), 0u);
  // The limit passed in, 256, must appear in the text as megabytes.
  EXPECT_NE(m.text.find("mehr als 256 MB"), std::string::npos);
  const std::string tail = std::string("Dateiname:\n") + kPath;
  // Suffix check: the last tail.size() bytes must be the "Dateiname:" line followed by the path.
  EXPECT_EQ(m.text.substr(m.text.size() - tail.size()), tail);
}

TEST(TransformMessages, DoctypeWarning) {
  Message m = DoctypeWarningMessage();
  EXPECT_EQ(m.id, MessageId::DoctypeWarning);
  // A Confirm box titled "Hinweis", unlike the error boxes above.
  EXPECT_EQ(m.kind, MessageKind::Confirm);
  EXPECT_EQ(m.title, "Hinweis");
  EXPECT_EQ(m.text,
            "Sie haben die Option \"!DOCTYPE entfernen\" aktiviert. Bitte beachten Sie, daß dieser "
            "Eintrag ggf. für das Dokument wichtige Daten enthalten kann (z.B. bei Verwendung von "
            "DHTML). Verwenden Sie diese Option also nur, wenn Sie absolut sicher sind, daß der "
            "Eintrag gelöscht werden darf!");
}

}  // namespace
}  // namespace trelvik
