/*
 * Builds the German message texts for directory walks, restore usage errors and --diff, joining
 * fixed wording with option names, quoted file names and numbers.
 */
#include "cli/site_messages.h"

#include "batch/quoted_name.h"

namespace trelvik::cli {
namespace {

// Copies a view into a std::string so that it can be joined with +.
std::string S(std::string_view v) { return std::string(v); }
// A file name, quoted where it needs it.
std::string N(std::string_view name) { return QuotedName(name); }

}  // namespace

std::string NothingPickedText() {
  return "In den angegebenen Verzeichnissen gibt es keine Datei, die der Filter wählt.";
}

std::string NeedsRecursiveHint(std::string_view option) {
  return "Die Option " + S(option) + " gilt nur zusammen mit -r (--recursive).";
}
std::string RestoreStdinHint() {
  return "restore braucht Dateien; die Standardeingabe \"-\" hat kein Backup.";
}

std::string BinaryNoDiffText(std::string_view path) {
  return N(path) + " enthält Null-Bytes (Binärdatei); der Unterschied wird nicht gezeigt.";
}
std::string LongLinePlaceHeading(std::size_t oldOffset, std::size_t oldLine, std::size_t newOffset,
                                 std::size_t newLine) {
  // Each number is written in decimal: 10, 2, 12, 2 gives "@@ vorher Byte 10 (Zeile 2), nachher
  // Byte 12 (Zeile 2) @@".
  return "@@ vorher Byte " + std::to_string(oldOffset) + " (Zeile " + std::to_string(oldLine) +
         "), nachher Byte " + std::to_string(newOffset) + " (Zeile " + std::to_string(newLine) +
         ") @@";
}

}  // namespace trelvik::cli
