/*
 * Checks the German texts for shell error codes and the failure messages built from them.
 * ShellErrorText maps each code in its table to a sentence, and the other codes tested here, such
 * as 1, 4, 25, 33 and large values, to "unbekannter Fehler". The message builders place that text
 * into a fixed layout. In order it holds an error line, the reported problem, an optional list of
 * causes, a status, and then a file name or URL.
 */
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
  // The loop covers every row of the table, then gaps such as 1, 4 and 25 and codes past its end
  // such as 33, 1155 and -2 cast to unsigned, which all give the fallback.
  for (const Case& c : cases) EXPECT_EQ(ShellErrorText(c.code), c.text) << "code " << c.code;
}

TEST(ShellMessagesTest, FailureMessagesFollowThePattern) {
  // The browser message embeds the text for code 31, lists three possible causes and ends with the
  // file name exactly as given, space included, and no trailing newline.
  EXPECT_EQ(BrowserFailedMessage(31, "/tmp/a b.htm"),
            "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\nMit dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche "
            "Ursachen:\n- Die Datei ist schreibgeschützt\n- Die Datei wurde zwischenzeitlich "
            "gelöscht\n- Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) "
            "verknüpft (Ist ein Web-Browser installiert?)\n\nStatus:\nVorgang "
            "abgebrochen\n\nDateiname:\n/tmp/a b.htm");
  // "Quelltext ansehen" names the editor tried and why it did not start.
  EditorLaunchResult vim;
  // An editor that needs a terminal when none is found gives a problem text naming both terminal
  // launchers, with causes that point at VISUAL and EDITOR.
  vim.editor = "vim";
  vim.inTerminal = true;
  vim.problem = EditorProblem::NoTerminal;
  EXPECT_EQ(SourceViewFailedMessage(vim, "/x.htm"),
            "Fehler:\nDer Editor „vim“ konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\n„vim“ braucht ein Terminal, aber weder xdg-terminal-exec noch "
            "x-terminal-emulator ist installiert.\n\nMögliche Ursachen:\n- Es ist kein "
            "Terminal-Programm installiert\n- Die Umgebungsvariable VISUAL nennt einen "
            "Terminal-Editor; EDITOR oder ein grafischer Texteditor ginge ohne "
            "Terminal\n\nStatus:\nVorgang abgebrochen\n\nDateiname:\n/x.htm");
  EditorLaunchResult none;
  // With NoEditor there is no editor name, so the message opens with "no text editor found" and
  // names the known editors; only the part before the causes is compared.
  none.code = 1;
  none.problem = EditorProblem::NoEditor;
  const std::string noEditor = SourceViewFailedMessage(none, "/x.htm");
  EXPECT_EQ(noEditor.substr(0, noEditor.find("\n\nMögliche")),
            "Fehler:\nEs wurde kein Texteditor gefunden.\n\nGemeldetes Problem:\nWeder VISUAL "
            "noch EDITOR ist gesetzt, und keiner der bekannten Texteditoren (gnome-text-editor, "
            "gedit, kate, kwrite, mousepad, pluma, xed, featherpad, leafpad, geany) ist "
            "installiert.");
  EditorLaunchResult ended;
  ended.editor = "gedit";
  ended.code = 1;
  ended.problem = EditorProblem::Failed;
  // For Failed, the editor's exit status, here 3, is written into the problem line.
  ended.exitStatus = 3;
  EXPECT_NE(SourceViewFailedMessage(ended, "/x.htm")
                .find("Gemeldetes Problem:\n„gedit“ endete sofort mit dem Status 3."),
            std::string::npos);
  // Neither editor message may mention Notepad or fall back to the shell text for code 2.
  for (const std::string& text : {SourceViewFailedMessage(vim, "/x.htm"), noEditor}) {
    EXPECT_EQ(text.find("Notepad"), std::string::npos);
    EXPECT_EQ(text.find("Die angegebene Datei wurde nicht gefunden."), std::string::npos);
  }
  // The properties message has no list of causes.
  EXPECT_EQ(PropertiesFailedMessage(1155, "/d"),
            "Fehler:\nDer Eigenschaftendialog konnte nicht angezeigt werden.\n\nGemeldetes "
            "Problem:\nunbekannter Fehler\n\nStatus:\nVorgang abgebrochen\n\nDateiname:\n/d");
  // The web-link message keeps only the cause about the .htm association and ends with "URL: ",
  // the link and a newline, unlike the file messages.
  EXPECT_EQ(WebLinkFailedMessage(31, "https://www.example.org"),
            "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\nMit dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche "
            "Ursachen:\n- Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) "
            "verknüpft (Ist ein Web-Browser installiert?)\n\nStatus:\nVorgang "
            "abgebrochen\n\nURL: https://www.example.org\n");
  // The mail message puts "mailto:" before the address and uses code 0's text about missing memory
  // or resources.
  EXPECT_EQ(MailLinkFailedMessage(0, "info@example.org"),
            "Fehler:\nDas Email-Programm konnte nicht gestartet werden.\n\nGemeldetes "
            "Problem:\nNicht genügend freier Speicher oder Ressourcen.\n\nMögliche Ursachen:\n- "
            "Es ist kein passendes Programm (Web-Browser) installiert oder mit dieser Anweisung "
            "verknüpft\n\nStatus:\nVorgang abgebrochen\n\nURL: mailto:info@example.org\n");
}

}  // namespace
}  // namespace trelvik::app
