#include "app/shell_error_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/shell_messages.h"

namespace trelvik::app {
namespace {

TEST(ShellErrorTextTest, EveryRowAndTheUnknownCodes) {
  struct Case {
    std::uint32_t code;
    const char* text;
  } cases[] = {
      {0, "Nicht genügend freier Speicher oder Ressourcen."},
      {2, "Die angegebene Datei wurde nicht gefunden."},
      {3, "Das angegebene Verzeichnis wurde nicht gefunden."},
      {5, "Zugriff auf die Datei vom Betriebssystem verboten."},
      {8, "Nicht genügend Speicher, um die Anweisung auszuführen."},
      {11, "Die ausführbare Datei ist ungültig (non-Win32 Programm oder fehlerhafte Datei)."},
      {26, "Ein Fehler beim gemeinsamen Zugriff auf die Ressource ist aufgetreten."},
      {27, "Die Verknüpfung für die angegebene Datei ist fehlerhaft oder unvollständig."},
      {28,
       "Die DDE-Transaktion konnte nicht vollständig beendet werden, da für die Anfrage das "
       "Zeitlimit überschritten wurde."},
      {29, "Die DDE-Transaktion schlug fehl."},
      {30,
       "Die DDE-Transaktion konnte nicht vollständig beendet werden, da andere "
       "DDE-Transaktionen ausgeführt wurden."},
      {31, "Mit dieser Datei-Endung ist keine Anwendung verknüpft."},
      {32, "Die angegebene DLL konnte nicht gefunden werden."},
      {1, "unbekannter Fehler"},
      {4, "unbekannter Fehler"},
      {25, "unbekannter Fehler"},
      {33, "unbekannter Fehler"},
      {1155, "unbekannter Fehler"},
      {static_cast<std::uint32_t>(-2), "unbekannter Fehler"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellErrorText(c.code), c.text) << "code " << c.code;
}

TEST(ShellMessagesTest, FailureMessagesFollowThePattern) {
  EXPECT_EQ(BrowserFailedMessage(31, "/tmp/a b.htm"),
            "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\nMit dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche "
            "Ursachen:\n- Die Datei ist schreibgeschützt\n- Die Datei wurde zwischenzeitlich "
            "gelöscht\n- Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) "
            "verknüpft (Ist ein Web-Browser installiert?)\n\nStatus:\nVorgang "
            "abgebrochen\n\nDateiname:\n/tmp/a b.htm");
  EXPECT_EQ(SourceViewFailedMessage(2, "/x.htm"),
            "Fehler:\nNotepad konnte nicht gestartet werden.\n\nGemeldetes Problem:\nDie "
            "angegebene Datei wurde nicht gefunden.\n\nMögliche Ursachen:\n- Die Datei ist nicht "
            "vorhanden\n- Notepad ist auf Ihrem System nicht oder fehlerhaft "
            "installiert\n\nStatus:\nVorgang abgebrochen\n\nDateiname:\n/x.htm");
  // The properties message has no list of causes.
  EXPECT_EQ(PropertiesFailedMessage(1155, "/d"),
            "Fehler:\nDer Eigenschaftendialog konnte nicht angezeigt werden.\n\nGemeldetes "
            "Problem:\nunbekannter Fehler\n\nStatus:\nVorgang abgebrochen\n\nDateiname:\n/d");
  EXPECT_EQ(WebLinkFailedMessage(31, "https://www.example.org"),
            "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\nMit dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche "
            "Ursachen:\n- Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) "
            "verknüpft (Ist ein Web-Browser installiert?)\n\nStatus:\nVorgang "
            "abgebrochen\n\nURL: https://www.example.org\n");
  EXPECT_EQ(MailLinkFailedMessage(0, "info@example.org"),
            "Fehler:\nDas Email-Programm konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\nNicht genügend freier Speicher oder Ressourcen.\n\nMögliche Ursachen:\n- "
            "Es ist kein passendes Programm (Web-Browser) installiert oder mit dieser Anweisung "
            "verknüpft\n\nStatus:\nVorgang abgebrochen\n\nURL: mailto:info@example.org\n");
}

}  // namespace
}  // namespace trelvik::app
