/*
 * Builds the German error texts of the desktop shell. ShellFailureMessage assembles one fixed
 * order of paragraphs from a ShellFailure, and the editor, browser, properties and link messages
 * each fill that struct differently: their own failure sentence, causes, name heading and, for the
 * editor, a problem text that replaces the code's table text. The ready-made constants write the
 * same pattern out by hand, with "Problem:" and "Aktion abgebrochen"; the update-page and
 * start-folder messages are free text.
 */
#include "app/shell_messages.h"

#include "app/shell_error_text.h"

namespace trelvik::app {

const std::string_view kErrorTitle = "Fehler";

// An empty problem falls back to ShellErrorText(failure.code), and nameHeading carries its own
// leading line breaks. For example whatFailed "X", a code without a table row, no causes, heading
// "\n\nURL: " and name "u\n" give "Fehler:\nX\n\nGemeldetes Problem:\nunbekannter
// Fehler\n\nStatus:\nVorgang abgebrochen\n\nURL: u\n".
std::string ShellFailureMessage(const ShellFailure& failure, std::string_view problem) {
  std::string text = "Fehler:\n";
  text += failure.whatFailed;
  text += "\n\nGemeldetes Problem:\n";
  text += problem.empty() ? ShellErrorText(failure.code) : std::string(problem);
  // An empty list leaves out the heading as well, as in the properties message.
  if (!failure.causes.empty()) {
    text += "\n\nMögliche Ursachen:";
    for (std::string_view cause : failure.causes) {
      text += "\n- ";
      text += cause;
    }
  }
  text += "\n\nStatus:\nVorgang abgebrochen";
  text += failure.nameHeading;
  text += failure.name;
  return text;
}

namespace {

// Shared by the file-command messages; the link messages pass their own headings.
constexpr std::string_view kFileNameHeading = "\n\nDateiname:\n";
constexpr std::string_view kBrowserNotStarted =
    "Der Internet-Browser konnte nicht gestartet werden.";
constexpr std::string_view kHtmNotAssociated =
    "Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) verknüpft (Ist ein "
    "Web-Browser installiert?)";

}  // namespace

std::string SourceViewFailedMessage(const EditorLaunchResult& result, const std::string& path) {
  // The name goes inside German low-high quotation marks; with no editor name these would be
  // empty, so whatFailed then uses the sentence without a name.
  const std::string editor = "„" + result.editor + "“";
  const std::string whatFailed = result.editor.empty()
                                     ? std::string("Es wurde kein Texteditor gefunden.")
                                     : "Der Editor " + editor + " konnte nicht gestartet werden.";
  // Each case below fills the causes; a case that leaves problem empty makes ShellFailureMessage
  // fall back to the code's table text.
  ShellFailure failure{whatFailed, result.code, {}, kFileNameHeading, path};
  std::string problem;
  switch (result.problem) {
    case EditorProblem::NoEditor:
      problem =
          "Weder VISUAL noch EDITOR ist gesetzt, und keiner der bekannten Texteditoren "
          "(gnome-text-editor, gedit, kate, kwrite, mousepad, pluma, xed, featherpad, leafpad, "
          "geany) ist installiert.";
      failure.causes = {"Es ist kein grafischer Texteditor installiert",
                        "Die Umgebungsvariable VISUAL oder EDITOR ist nicht gesetzt"};
      break;
    case EditorProblem::NoTerminal:
      problem = editor +
                " braucht ein Terminal, aber weder xdg-terminal-exec noch "
                "x-terminal-emulator ist installiert.";
      failure.causes = {"Es ist kein Terminal-Programm installiert",
                        "Die Umgebungsvariable VISUAL nennt einen Terminal-Editor; EDITOR oder "
                        "ein grafischer Texteditor ginge ohne Terminal"};
      break;
    case EditorProblem::NotFound:
      problem = "Das Programm " + editor + " wurde nicht gefunden.";
      failure.causes = {"Der Editor ist auf Ihrem System nicht installiert",
                        "Die Umgebungsvariable VISUAL oder EDITOR nennt ein anderes Programm"};
      break;
    case EditorProblem::Failed:
    case EditorProblem::None:
      // Only a positive exit status is reported, e.g. 2 for "kate" gives "„kate“ endete sofort mit
      // dem Status 2."; otherwise the reason comes from result.code.
      if (result.exitStatus > 0) {
        problem =
            editor + " endete sofort mit dem Status " + std::to_string(result.exitStatus) + ".";
      }
      failure.causes = {"Der Editor ist auf Ihrem System fehlerhaft installiert",
                        "Der Editor lehnt seine Argumente oder die Datei ab"};
      // A third cause only when the editor was run through a terminal program.
      if (result.inTerminal)
        failure.causes.push_back("Das Terminal-Programm konnte den Editor nicht starten");
      break;
  }
  return ShellFailureMessage(failure, problem);
}

std::string BrowserFailedMessage(std::uint32_t code, const std::string& path) {
  return ShellFailureMessage({kBrowserNotStarted,
                              code,
                              {"Die Datei ist schreibgeschützt",
                               "Die Datei wurde zwischenzeitlich gelöscht", kHtmNotAssociated},
                              kFileNameHeading,
                              path});
}

// With no causes, the reason is only ShellErrorText of the system's error value.
std::string PropertiesFailedMessage(std::uint32_t code, const std::string& path) {
  return ShellFailureMessage(
      {"Der Eigenschaftendialog konnte nicht angezeigt werden.", code, {}, kFileNameHeading, path});
}

const std::string_view kNoFileSelectedMessage =
    "Fehler:\nSie haben noch keine Datei ausgewählt.\n\nProblem:\nUm eine Datei anzeigen zu "
    "können, muß diese zunächst im Listenfeld markiert werden.\n\nMögliche Ursachen:\n- keine "
    "Datei ausgewählt\n\nStatus:\nAktion abgebrochen";

const std::string_view kNoFileSelectedForPropertiesMessage =
    "Fehler:\nSie haben noch keine Datei ausgewählt.\n\nProblem:\nUm die Eigenschaften einer "
    "Datei anzeigen zu können, muß diese zunächst im Listenfeld markiert werden.\n\nMögliche "
    "Ursachen:\n- keine Datei ausgewählt\n\nStatus:\nAktion abgebrochen";

const std::string_view kNoDirectorySelectedMessage =
    "Fehler:\nSie haben noch kein Verzeichnis ausgewählt.\n\nProblem:\nUm die Eigenschaften "
    "eines Verzeichnisses anzeigen zu können, muß dieses zunächst im Listenfeld markiert "
    "werden.\n\nMögliche Ursachen:\n- kein Verzeichnis ausgewählt\n\nStatus:\nAktion abgebrochen";

// Ends with the "Dateiname:" heading and its line break, so the caller appends the path directly;
// unlike the other texts it has a "Mögliche Hilfe:" paragraph before the status.
const std::string_view kFileMissingMessage =
    "Fehler:\nDie von Ihnen ausgewählte Datei existiert nicht.\n\nProblem:\nDie angegebene Datei "
    "konnte nicht gefunden werden.\n\nMögliche Ursachen:\n- die Datei wurde zwischenzeitlich "
    "gelöscht oder in ein anderes Verzeichnis verschoben\n\nMögliche Hilfe:\n- Aktualisieren Sie "
    "das Listenfeld mit den Dateien (Kontextmenü->Aktualisieren oder Taste F5)\n\nStatus:\nAktion "
    "abgebrochen\n\nDateiname:\n";

const std::string_view kDirectoryMissingMessage =
    "Fehler:\nDas von Ihnen ausgewählte Verzeichnis existiert nicht.\n\nProblem:\nDas angegebene "
    "Verzeichnis konnte nicht gefunden werden.\n\nMögliche Ursachen:\n- das Verzeichnis wurde "
    "zwischenzeitlich gelöscht oder in ein anderes Verzeichnis verschoben\n\nMögliche Hilfe:\n- "
    "Aktualisieren Sie das Listenfeld mit den Verzeichnissen (Kontextmenü->Aktualisieren oder "
    "Taste F5)\n\nStatus:\nAktion abgebrochen\n\nVerzeichnisname:\n";

std::string WebLinkFailedMessage(std::uint32_t code, const std::string& url) {
  // "URL: " keeps the address on the heading's line, and the appended line break ends the text
  // with a newline.
  return ShellFailureMessage(
      {kBrowserNotStarted, code, {kHtmNotAssociated}, "\n\nURL: ", url + "\n"});
}

std::string MailLinkFailedMessage(std::uint32_t code, const std::string& address) {
  // The "mailto:" prefix sits in the heading, so the address is passed without it.
  return ShellFailureMessage({"Das Email-Programm konnte nicht gestartet werden.",
                              code,
                              {"Es ist kein passendes Programm (Web-Browser) installiert oder mit "
                               "dieser Anweisung verknüpft"},
                              "\n\nURL: mailto:",
                              address + "\n"});
}

// Free text outside the pattern: the address stands alone between blank lines, followed by a note
// on letter case.
std::string UpdatePageFailedMessage(const std::string& url) {
  return "Es ist ein Fehler beim Starten des Internet-Browsers aufgetreten. Möglicherweise ist "
         "bei Ihnen zur Zeit kein Standard-Browser installiert oder Ihr Rechner ist nicht für das "
         "Internet konfiguriert.\n\nFalls Sie es manuell versuchen möchten, verwenden Sie bitte "
         "folgende Internet-Adresse:\n\n" +
         url + "\n\nAchten Sie dabei bitte auf die Groß-/Kleinschreibung.";
}

const std::string_view kSecondWebLinkFailedMessage =
    "Es ist ein Fehler beim Starten des Internet-Browsers aufgetreten.";
const std::string_view kSecondMailLinkFailedMessage =
    "Es ist ein Fehler beim Starten des Email-Programmes aufgetreten.";

const std::string_view kComCtlWarningTitle = "Bestätigung";
const std::string_view kComCtlWarningMessage =
    "Auf Ihrem Computer ist eine veraltete Version der Datei COMCTL32.DLL installiert. Dies kann "
    "zu Anzeigefehlern und Abstürzen führen. Möchten Sie trotzdem fortfahren (\"Ignorieren\" "
    "bewirkt, daß beim nächsten Start diese Meldung nicht erneut angezeigt wird)?\n\nÜbrigens: "
    "Eine aktuelle Version der Datei wird mit dem jeweils neuesten Internet Explorer der Firma "
    "Microsoft installiert. Außerdem werden getrennt hiervon Updates bereitgestellt. Und viele "
    "größere Software-Produkte bringen das Update ebenfalls mit.";

// The reason is followed directly by a space and the next sentence, so it brings its own full
// stop; e.g. dir "/h/.config/trelvik" and reason "Keine Berechtigung." give "…
// (/h/.config/trelvik) kann nicht angelegt oder geöffnet werden: Keine Berechtigung. Trelvik
// arbeitet im aktuellen Verzeichnis."
std::string StartDirFailedMessage(const std::string& dir, std::string_view reason) {
  return "Der Ordner für Einstellungen und Plug-ins (" + dir +
         ") kann nicht angelegt oder geöffnet werden: " + std::string(reason) +
         " Trelvik arbeitet im aktuellen Verzeichnis.";
}

}  // namespace trelvik::app
