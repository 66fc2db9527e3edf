/*
 * Turns a shell error code into its German message by a linear search through a fixed table of
 * thirteen code and text pairs, with a generic text for any code that is not listed.
 */
#include "app/shell_error_text.h"

#include <array>
#include <string_view>

namespace trelvik::app {
namespace {

// The text views string literals, so the table stays valid for the whole run.
struct ShellErrorRow {
  std::uint32_t code;
  std::string_view text;
};

// The codes keep the numbers that the shell's open call and the system's
// error values use, so that a code means the same on every platform.
constexpr std::array<ShellErrorRow, 13> kShellErrors{{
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
     "Die DDE-Transaktion konnte nicht vollständig beendet werden, da andere DDE-Transaktionen "
     "ausgeführt wurden."},
    {31, "Mit dieser Datei-Endung ist keine Anwendung verknüpft."},
    {32, "Die angegebene DLL konnte nicht gefunden werden."},
}};

// Returned for every code that the table lacks, for example 1 or 4.
constexpr std::string_view kUnknownShellError = "unbekannter Fehler";

}  // namespace

// Each call returns a new string. The codes in the table are distinct, so the order of the rows
// does not change the result.
std::string ShellErrorText(std::uint32_t code) {
  for (const ShellErrorRow& row : kShellErrors) {
    if (row.code == code) return std::string(row.text);
  }
  return std::string(kUnknownShellError);
}

}  // namespace trelvik::app
