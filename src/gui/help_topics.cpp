/*
 * Holds the help texts, in German, as HTML fragments, one per help context, and exposes them as a
 * fixed table that HelpTopics returns as a span. Each entry pairs a context constant with a title
 * and a body. All of it is constexpr data with static storage, so the span stays valid for the
 * whole run and nothing is built at startup.
 */
#include "gui/help_topics.h"

#include <array>

#include "trelvik_version.h"

namespace trelvik::gui {
namespace {

// The main window's topic covers the drive, directory and file lists, the filter, the context menu
// with its keys, the three change modes, the comment and umlaut options, the program options and
// where settings are kept. As with every topic here, the raw literal begins with the line break
// after R"(, which HTML rendering ignores. Characters that are markup in HTML appear as entities
// (&lt;A&gt;, &amp;).
constexpr std::string_view kMainTopic = R"(
<h2>Das Hauptfenster</h2>
<p>Trelvik bearbeitet HTML-Dateien stapelweise. Wählen Sie links unter
<b>Laufwerk</b> ein Laufwerk (hier: einen eingehängten Datenträger) und unter
<b>Verzeichnis</b> ein Verzeichnis (Doppelklick oder Eingabetaste öffnet es).
Rechts erscheinen die <b>zu bearbeitenden Dateien</b> des Verzeichnisses, die
zum gewählten <b>Dateifilter</b> passen: entweder „*.htm“, „*.html“ und
„*.shtml“ oder alle Dateien. Groß- und Kleinschreibung spielt beim Filter
keine Rolle.</p>
<p>Mehrere Dateien markieren Sie mit gedrückter Strg- oder Umschalttaste. Jede
Operation bearbeitet alle markierten Dateien nacheinander.</p>
<h3>Kontextmenü der Dateiliste</h3>
<ul>
<li><b>Quelltext ansehen</b> (F2): öffnet die Datei im Texteditor (der in der
Umgebungsvariablen VISUAL oder EDITOR genannte, sonst der erste installierte
bekannte grafische Editor). Ein Terminal-Editor wie vim oder nano läuft im
Terminal der Arbeitsumgebung.</li>
<li><b>Datei im Web-Browser öffnen</b> (F3): öffnet die Datei mit dem
Standardprogramm der Arbeitsumgebung.</li>
<li><b>Eigenschaften</b>: zeigt Name, Typ, Größe, Änderungszeit,
Zugriffsrechte und Besitzer der Datei.</li>
<li><b>Alle markieren</b> (Strg + Plus), <b>Keines markieren</b>
(Strg + Minus), <b>Aktualisieren</b> (F5: liest die Dateiliste neu ein).</li>
</ul>
<p>Die Befehle wirken auf die Datei, die den Fokus hat und markiert ist. Das
Kontextmenü des Verzeichnisses bietet <b>Eigenschaften</b> und
<b>Aktualisieren</b> (F5).</p>
<h3>Dateistruktur ändern</h3>
<p><b>Ändern</b> formt die markierten Dateien nach dem gewählten Modus um:</p>
<ul>
<li><b>alle Zeilenumbrüche entfernen</b>: die Datei wird zu einer Zeile;</li>
<li><b>Strukturieren und Einrücken</b>: jedes Tag steht auf einer eigenen
Zeile, eingerückt nach seiner Verschachtelungstiefe;</li>
<li><b>Nur Leerzeichen/Tabs entfernen</b>: nur überflüssige Leerzeichen und
Tabulatoren werden entfernt.</li>
</ul>
<p>„Überflüssige Leerzeichen entfernen“ fasst Folgen von Leerzeichen zusammen;
erst wenn es eingeschaltet ist, lassen sich die vier Optionen darunter wählen
(Leerzeichen vor/nach Tags, um &lt;A&gt;-Bereiche, vor und nach
Satzzeichen). Im Modus „Nur Leerzeichen/Tabs entfernen“ ist es immer
eingeschaltet.</p>
<h3>Kommentare und Umlaute</h3>
<p><b>Kommentare entfernen</b> löscht HTML-Kommentare; „&lt;!--# nicht
entfernen“ bewahrt Server-Side-Includes, „!DOCTYPE entfernen“ entfernt
zusätzlich die Dokumenttyp-Angabe (nach einer Rückfrage).
<b>Umlaute korrigieren</b> ersetzt ä, ö, ü, Ä, Ö, Ü und ß durch
HTML-Entities.</p>
<h3>Programm-Optionen</h3>
<ul>
<li><b>mit Vorschau</b>: vor dem Speichern zeigt der Ergebnis-Dialog
Original und Ergebnis nebeneinander.</li>
<li><b>Backup-Dateien erstellen</b>: die alte Fassung jeder bearbeiteten Datei
bleibt als „Name.kesto_backup“ daneben liegen; sie entsteht, wenn die Arbeit
an der Datei endet (ob sie angelegt werden kann, wird vorher geprüft).</li>
<li><b>Kommentare ignorieren</b> und <b>&lt;PRE&gt;-Bereich ignorieren</b>:
Kommentare bzw. PRE-Bereiche bleiben von den Ersetzungen unberührt.</li>
</ul>
<h3>Einstellungen</h3>
<p>Fensterposition und die vier Programm-Optionen werden beim Beenden in der
Datei HTML.INI im Startverzeichnis gespeichert (dem Verzeichnis, aus dem
Trelvik gestartet wurde) und beim nächsten Start von dort gelesen. Mit
„noDLL=1“ im Abschnitt [Einstellungen] werden keine PlugIns geladen.</p>
)";

// The result dialog's topic describes the two texts side by side, applying either one, closing
// without applying, editing and searching, and the preview files.
constexpr std::string_view kResultTopic = R"(
<h2>Der Ergebnis-Dialog</h2>
<p>Mit eingeschalteter Option „mit Vorschau“ zeigt Trelvik nach der
Bearbeitung jeder Datei links den ursprünglichen und rechts den geänderten
Text, jeweils mit seiner Größe in Byte.</p>
<ul>
<li>Mit <b>Übernehmen</b> unter einer der beiden Seiten wird dieser Text in
die Datei geschrieben.</li>
<li>Schließen Sie den Dialog ohne Übernehmen, bleibt die Datei
unverändert.</li>
<li>Beide Texte lassen sich durchsuchen und bearbeiten; bearbeitete Texte
werden so gespeichert, wie sie angezeigt werden.</li>
<li>Die Vorschau-Schaltflächen zeigen einen Text im Web-Browser. Dazu wird er
als „tmphtml1.htm“ bzw. „tmphtml2.htm“ im Startverzeichnis abgelegt.</li>
</ul>
<p>Ist „Backup-Dateien erstellen“ eingeschaltet, liegt der alte Inhalt
zusätzlich als „Name.kesto_backup“ neben der Datei.</p>
)";

// The progress dialog's topic describes the skip and abort buttons, that they act at the next
// check point, the controls locked during a run, and the summary shown afterwards.
constexpr std::string_view kProgressTopic = R"(
<h2>Der Fortschritts-Dialog</h2>
<p>Während eine Datei bearbeitet wird, zeigt ein kleines Fenster ihren Namen
und wie weit die Bearbeitung ist.</p>
<ul>
<li>Die linke Schaltfläche (oder im Kontextmenü <b>Aktuelle Datei
überspringen</b>) lässt die Datei unverändert und macht mit der nächsten
markierten Datei weiter.</li>
<li>Die rechte Schaltfläche (oder <b>Verarbeitung abbrechen</b>, Taste Esc)
lässt die Datei unverändert und beendet den ganzen Lauf.</li>
</ul>
<p>Beide wirken am nächsten Prüfpunkt der Bearbeitung, auch noch während die
Anzeige bei 100 % steht. Eine schon angelegte Sicherung
(„Name.kesto_backup“) bleibt liegen.</p>
<p>Während eines Laufs lassen sich Laufwerk, Verzeichnis, Dateifilter und
Dateiliste nicht ändern, damit der Lauf genau die markierten Dateien
bearbeitet. Nach dem Lauf steht unten im Hauptfenster, wie viele Dateien
geändert, unverändert, übersprungen oder fehlgeschlagen sind und, wenn der
Lauf vorzeitig endete, wie weit er kam; bei mehreren Dateien meldet es auch
die Arbeitsumgebung.</p>
)";

// The topic covers where plugins are loaded from and which ones are passed over, the setting that
// turns loading off, the plugins button and menu, and a plugin's power to keep the main window
// open.
constexpr std::string_view kPluginsTopic = R"(
<h2>PlugIns</h2>
<p>PlugIns sind Programmbibliotheken namens „PLUGIN??.so“ im
Startverzeichnis. Trelvik lädt sie beim Start, wenn sie dem Benutzer oder
root gehören und niemand anderes sie ändern darf; andere werden mit einer
Meldung übergangen. Mit „noDLL=1“ im Abschnitt [Einstellungen] der Datei
HTML.INI werden keine PlugIns geladen.</p>
<p>Bieten PlugIns Befehle an, erscheint im Hauptfenster die Schaltfläche
<b>PlugIns...</b>; sie öffnet das Menü mit diesen Befehlen. Die Liste der
installierten PlugIns zeigt Name, Version und Beschreibung jedes PlugIns und
öffnet dessen eigenes Info-Fenster.</p>
<p>Ein PlugIn kann das Schließen des Hauptfensters verhindern, etwa solange
es selbst noch arbeitet.</p>
)";

// TRELVIK_VERSION is spliced between two raw literals by adjacent literal concatenation, so it
// must expand to a narrow string literal. The second literal's first character is the ")" that
// closes "(Trelvik ".
constexpr std::string_view kAboutTopic = R"(
<h2>Über Trelvik</h2>
<p>Das Info-Fenster zeigt Programmname und Version (Trelvik )" TRELVIK_VERSION R"() sowie die
Kontaktangaben des Herstellers. Ein Klick auf eine Web-Adresse öffnet sie im
Web-Browser, ein Klick auf eine E-Mail-Adresse öffnet das E-Mail-Programm.
„Online-Support &amp; Updates“ öffnet die Seite mit Informationen zu
Aktualisierungen dieser Version.</p>
<p>Gelingt der Start des Browsers oder E-Mail-Programms nicht, nennt eine
Meldung den Grund und die Adresse, damit Sie sie von Hand aufrufen
können.</p>
<p>Die Software wird kostenfrei überlassen; es wird keine Gewährleistung
übernommen.</p>
)";

// The array's size must equal the number of entries. With fewer initializers, the remaining
// elements would be value-initialized and still handed out by HelpTopics. The entry order (main,
// progress, result, plugins, about) differs from the order in which the bodies are defined.
constexpr std::array<HelpTopic, 5> kTopics{{
    {kHelpContextMain, "Das Hauptfenster", kMainTopic},
    {kHelpContextProgress, "Der Fortschritts-Dialog", kProgressTopic},
    {kHelpContextResult, "Der Ergebnis-Dialog", kResultTopic},
    {kHelpContextPlugins, "PlugIns", kPluginsTopic},
    {kHelpContextAbout, "Über Trelvik", kAboutTopic},
}};

}  // namespace

// The std::array converts to a span over all five entries without a copy.
std::span<const HelpTopic> HelpTopics() { return kTopics; }

}  // namespace trelvik::gui
