/*
 * UTF-8 byte literals, which the plug-in menu reads with QString::fromUtf8.
 */
#pragma once
// The German texts of the plug-in menu and the installed plug-ins dialog.

namespace trelvik::gui::plugin_texts {

inline constexpr char kButton2Caption[] = "PlugIns...";
inline constexpr char kPluginListItem[] = "Installierte PlugIns...";
inline constexpr char kPluginListItemHint[] = "Informationen über installierte PlugIns";
// AddItem() turns any item whose caption equals this into a separator line, so a plug-in whose
// caption is exactly "-" shows as a separator.
inline constexpr char kSeparatorCaption[] = "-";

inline constexpr char kDialogCaption[] = "Installierte PlugIns";
inline constexpr char kLabel1Caption[] = "&Die folgenden PlugIns sind installiert:";
inline constexpr char kButton1Caption[] = "&Schließen";
// Six headers, one per column of the dialog's grid.
inline constexpr const char* kColumnHeaders[6] = {"Identifikation", "V.",     "Dateiname",
                                                  "Erstellt für",   "Lizenz", "Info"};
inline constexpr char kAboutCell[] = "About";
inline constexpr char kNoAboutIndex[] = "-1";
inline constexpr char kNoInformation[] = "?";

inline constexpr char kGridHint[] = "PlugIns";
inline constexpr char kAboutHint[] = "About-Dialog des PlugIns";
inline constexpr char kNoAboutHint[] = "About-Dialog des PlugIns (nicht vorhanden)";
inline constexpr char kNoInformationHint[] =
    "Das PlugIn stellt keine Informationen für dieses Feld bereit.";

inline constexpr char kErrorTitle[] = "Fehler";

}  // namespace trelvik::gui::plugin_texts
