#pragma once
// The German texts of the batch dialogs: progress dialog, result dialog and
// its find dialogs.

namespace trelvik::gui::batch_texts {

// Progress dialog.
inline constexpr char kProgressCaption[] = "Bearbeite Datei...";
inline constexpr char kProgressPreparing[] = "Die Daten werden aufbereitet.";
inline constexpr char kProgressPatience[] = "Bitte haben Sie einen Moment Geduld!";
inline constexpr char kProgressCurrentFile[] = "Aktuelle Datei:";
inline constexpr char kProgressNoFile[] = "(keine)";
inline constexpr char kSkipHint[] = "Diese Datei überspringen";
inline constexpr char kAbortHint[] = "Vorgang für alle Dateien abbrechen";
inline constexpr char kSkipMenu[] = "&Aktuelle Datei überspringen";
inline constexpr char kAbortMenu[] = "&Verarbeitung abbrechen";

// Result dialog.
inline constexpr char kResultCaption[] = "Ergebnis";
inline constexpr char kOriginalGroup[] = "Originaldatei";
inline constexpr char kModifiedGroup[] = "Modifizierte Datei";
inline constexpr char kFileSize[] = "Dateigröße:";
inline constexpr char kSizeUnknown[] = "?";
inline constexpr char kByteSuffix[] = " Byte";
inline constexpr char kTakeOver[] = "Übernehmen";
inline constexpr char kPreview[] = "Vorschau";
inline constexpr char kHelp[] = "&Hilfe";
inline constexpr char kCancel[] = "&Abbrechen";
inline constexpr char kStatusPrefix[] = "Aktuelle Datei: ";
inline constexpr char kPreviewFile1[] = "tmphtml1.htm";
inline constexpr char kPreviewFile2[] = "tmphtml2.htm";
// The note on the marked changes, right in the status bar.
inline constexpr char kChangesMarked[] = "%1 Änderungen markiert";
inline constexpr char kOneChangeMarked[] = "1 Änderung markiert";
inline constexpr char kMarkingGivenUp[] =
    "Änderungen nicht vollständig markiert: die Texte weichen zu stark voneinander ab";

// Editor popup menus.
inline constexpr char kMenuFind[] = "&Suchen";
inline constexpr char kMenuUndo[] = "&Rückgängig";
inline constexpr char kMenuCut[] = "&Ausschneiden";
inline constexpr char kMenuCopy[] = "&Kopieren";
inline constexpr char kMenuPaste[] = "&Einfügen";
inline constexpr char kMenuDelete[] = "En&tfernen";
inline constexpr char kMenuSelectAll[] = "Alles aus&wählen";

// Preview failures.
inline constexpr char kErrorTitle[] = "Fehler";
inline constexpr char kBrowserFailedHead[] =
    "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes Problem:\n";
inline constexpr char kBrowserFailedTail[] =
    "\n\nMögliche Ursachen:\n- Die Datei ist schreibgeschützt\n- Die Datei wurde zwischenzeitlich "
    "gelöscht\n- Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) verknüpft "
    "(Ist ein Web-Browser installiert?)\n\nStatus:\nVorgang abgebrochen\n\nDateiname:\n";
// The preview file could not be written (the platform's own error display
// in the original; here a box naming the file and the system's reason).
inline constexpr char kPreviewWriteFailed[] =
    "Die Vorschau-Datei konnte nicht geschrieben werden:\n\n%1\n\n%2";

// Find dialog.
inline constexpr char kFindCaption[] = "Suchen";
inline constexpr char kFindWhat[] = "Suchen &nach:";
inline constexpr char kFindNext[] = "&Weitersuchen";
inline constexpr char kFindClose[] = "Abbrechen";
inline constexpr char kMatchCase[] = "Groß-/Kleinschreibung &beachten";
inline constexpr char kWholeWord[] = "Nur &ganzes Wort suchen";
inline constexpr char kFindEndTitle[] = "Suche beendet";
inline constexpr char kFindEndText[] = "Es wurden keine (weiteren) Entsprechungen gefunden.";

// The summary of a run: the main window's line and the desktop notification.
inline constexpr char kSummaryTitle[] = "Trelvik: Lauf beendet";
inline constexpr char kSummaryTitleStopped[] = "Trelvik: Lauf vorzeitig beendet";
inline constexpr char kSummaryOneFile[] = "1 Datei";
inline constexpr char kSummaryFiles[] = "%1 Dateien";
inline constexpr char kSummaryCounts[] =
    "%1 geändert, %2 unverändert, %3 übersprungen, %4 fehlgeschlagen";
inline constexpr char kSummaryCompleted[] = "Letzter Lauf (%1): %2.";
inline constexpr char kSummaryAborted[] = "Letzter Lauf abgebrochen nach %1 von %2: %3.";
inline constexpr char kSummaryFailed[] =
    "Letzter Lauf nach einem Fehler beendet, nach %1 von %2: %3.";
inline constexpr char kSummaryNotBegun[] = " Nicht begonnen: %1.";
// The accept button of the modified text, for the rest of a run.
inline constexpr char kTakeOverRest[] = "Diese und alle weiteren Dateien dieses Laufs übernehmen";
inline constexpr char kTakeOverHint[] =
    "Umschalt+Klick oder Kontextmenü: diese und alle weiteren Dateien dieses Laufs ohne "
    "Rückfrage übernehmen";

// Errors of a run that the platform would have shown itself.
inline constexpr char kReviewFailed[] =
    "Bei der Anzeige des Ergebnisses ist ein Fehler aufgetreten:\n\n%1";

}  // namespace trelvik::gui::batch_texts
