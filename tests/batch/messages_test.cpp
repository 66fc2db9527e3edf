/*
 * Checks the German message builders. Three messages are compared word for word, including title
 * and kind. The builders that take an errno are checked only for their kind, their fixed first and
 * last lines, and the reason text.
 */
#include "batch/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace trelvik {
namespace {

TEST(BatchMessages, TextsAreExact) {
  Message none = NothingSelectedMessage();
  EXPECT_EQ(none.text, "Sie haben noch keine Datei(en) ausgewählt!");
  EXPECT_EQ(none.title, "Fehler");
  EXPECT_EQ(none.kind, MessageKind::Information);

  Message missing = FileMissingMessage("/w/a.htm");
  EXPECT_EQ(missing.text, "Die Datei\n\n/w/a.htm\n\nexistiert nicht!");
  EXPECT_EQ(missing.kind, MessageKind::Information);

  // Given only the page and backup paths, the Problem section reads <unbekannt>. The message is a
  // Question, so the user decides whether the run goes on.
  Message backup = BackupFailedMessage("/w/a.htm", "/w/a.htm.kesto_backup");
  EXPECT_EQ(backup.kind, MessageKind::Question);
  EXPECT_EQ(backup.text,
            "Fehler:\nDie Backup-Datei konnte nicht erstellt werden.\n\nProblem:\n<unbekannt>\n\n"
            "Mögliche Ursachen:\n- nicht genug Festplattenspeicher\n- Dateiname zu lang\n- es "
            "besteht bereits eine zur Zeit geöffnete oder anderweitig schreibgeschützte Datei mit "
            "gleichem Namen\n\nDateiname:\n/w/a.htm\n\nBackup-Datei:\n/w/a.htm.kesto_backup\n\n"
            "Möchten Sie trotzdem fortfahren?");
}

TEST(BatchMessages, FileErrorsNameTheFileAndAGermanReason) {
  // Whatever the errno, each text opens with the Fehler line and closes with the file name, so
  // only the middle varies.
  for (Message m : {LoadFailedMessage("/w/a.htm", EACCES), SaveFailedMessage("/w/a.htm", ENOSPC),
                    OpenFailedMessage("/w/a.htm", ENOENT)}) {
    EXPECT_EQ(m.kind, MessageKind::Error);
    EXPECT_TRUE(m.text.starts_with("Fehler:\n"));
    EXPECT_TRUE(m.text.ends_with("\n\nDateiname:\n/w/a.htm"));
  }
  EXPECT_NE(SaveFailedMessage("x", ENOSPC).text.find("nicht genug Speicherplatz"),
            std::string::npos);
  EXPECT_EQ(GermanErrorReason(EACCES), "Zugriff verweigert (fehlende Berechtigung).");
  // An errno with no German text of its own falls back to a sentence that carries the number, here
  // 123456.
  EXPECT_EQ(GermanErrorReason(123456), "Unbekannter Fehler (Nummer 123456).");
}

}  // namespace
}  // namespace trelvik
