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

// Errors of a run that the platform would have shown itself.
inline constexpr char kReviewFailed[] =
    "Bei der Anzeige des Ergebnisses ist ein Fehler aufgetreten:\n\n%1";

}  // namespace trelvik::gui::batch_texts
