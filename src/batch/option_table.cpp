#include "batch/option_table.h"

#include <array>
#include <cstdlib>

namespace trelvik {
namespace {

constexpr unsigned kRestructure =
    OperationBit(CliOperation::Linebreaks) | OperationBit(CliOperation::Indent);
constexpr unsigned kTagRules = kRestructure | OperationBit(CliOperation::Spaces);
constexpr unsigned kReplacing = kTagRules | OperationBit(CliOperation::Umlauts);
constexpr unsigned kComments = OperationBit(CliOperation::Comments);
constexpr unsigned kIndent = OperationBit(CliOperation::Indent);

using K = OptionKind;
using T = OptionTarget;

// "utf8" is taken as well as "utf-8", but not shown.
constexpr OptionChoice kEncodingChoices[] = {
    {"auto", [](OptionState& s) { s.transform.encoding = TextEncoding::Auto; }},
    {"cp1252", [](OptionState& s) { s.transform.encoding = TextEncoding::Cp1252; }},
    {"utf-8", [](OptionState& s) { s.transform.encoding = TextEncoding::Utf8; }},
    {"utf8", [](OptionState& s) { s.transform.encoding = TextEncoding::Utf8; }, false},
};

constexpr OptionChoice kEolChoices[] = {
    {"auto", [](OptionState& s) { s.transform.eol = EolStyle::Auto; }},
    {"crlf", [](OptionState& s) { s.transform.eol = EolStyle::CrLf; }},
    {"lf", [](OptionState& s) { s.transform.eol = EolStyle::Lf; }},
};

constexpr std::array kTable = {
    OptionRow{T::RemoveBlanks, K::CheckBox, "CheckBox1", "--blanks", "", "", true, false, false,
              kRestructure, "", "überflüssige Leerzeichen entfernen",
              &TransformOptions::removeBlanks},
    OptionRow{T::TagBlanks, K::CheckBox, "CheckBox2", "--tag-blanks", "", "", true, false, true,
              kTagRules, "", "Leerzeichen vor/nach Tags entfernen", &TransformOptions::tagBlanks},
    OptionRow{T::AnchorBlanks, K::CheckBox, "CheckBox4", "--anchor-blanks", "", "", true, false,
              true, kTagRules, "", "Leerzeichen vor/nach <A>-Bereich",
              &TransformOptions::anchorBlanks},
    OptionRow{T::PunctAfterTag, K::CheckBox, "CheckBox7", "--punct-after-tag", "", "", true, false,
              true, kTagRules, "", "Satzzeichen nach > ohne Leerzeichen",
              &TransformOptions::punctAfterTag},
    OptionRow{T::PunctBeforeTag, K::CheckBox, "CheckBox8", "--punct-before-tag", "", "", true,
              false, true, kTagRules, "", "Leerzeichen zw. Satzzeichen und Tag",
              &TransformOptions::punctBeforeTag},
    OptionRow{T::RemoveTabs, K::CheckBox, "CheckBox11", "--tabs", "", "", true, false, false,
              kTagRules, "", "Tabulatoren entfernen", &TransformOptions::removeTabs},
    OptionRow{T::ProtectComments, K::CheckBox, "CheckBox10", "--protect-comments", "", "", true,
              false, false, kReplacing, "NoComment", "Kommentare ignorieren",
              &TransformOptions::protectComments},
    OptionRow{T::ProtectPre, K::CheckBox, "CheckBox12", "--protect-pre", "", "", true, false, false,
              kReplacing, "NoPre", "<PRE>-Bereich ignorieren", &TransformOptions::protectPre},
    OptionRow{T::KeepSsi, K::CheckBox, "CheckBox5", "--remove-ssi", "", "", false, true, false,
              kComments, "", "auch <!--#-Kommentare entfernen (sonst bleiben sie erhalten)",
              &TransformOptions::keepSsi},
    OptionRow{T::RemoveDoctype, K::CheckBox, "CheckBox6", "--remove-doctype", "", "", true, false,
              false, kComments, "",
              "!DOCTYPE entfernen (die Option gilt als Bestätigung des Hinweises)",
              &TransformOptions::removeDoctype},
    OptionRow{T::Backup, K::CheckBox, "CheckBox9", "--no-backup", "", "", false, true, false,
              kAllOperations, "Backup", "keine Backup-Dateien (<Datei>.kesto_backup) erstellen",
              nullptr, &OptionState::backup},
    OptionRow{T::Preview, K::CheckBox, "CheckBox3", "", "", "", true, true, false, 0, "Vorschau",
              "mit Vorschau", nullptr, &OptionState::preview},
    OptionRow{T::Encoding, K::Choice, "", "--encoding", "", "", false, false, false, kAllOperations,
              "", "Zeichenkodierung der Dateien (Vorgabe auto: UTF-8, wenn gültig, sonst cp1252)",
              nullptr, nullptr, kEncodingChoices},
    OptionRow{T::Eol, K::Choice, "", "--eol", "", "", false, false, false, kIndent, "",
              "Zeilenumbruch beim Einrücken (Vorgabe auto: wie in der Datei)", nullptr, nullptr,
              kEolChoices},
    OptionRow{T::Jobs, K::Number, "", "--jobs", "-j", "N", false, false, false, kAllOperations, "",
              "N Dateien gleichzeitig bearbeiten (Vorgabe: Anzahl der Prozessorkerne)"},
    OptionRow{T::DryRun, K::Switch, "", "--dry-run", "-n", "", false, false, false, kSiteOperations,
              "", "nur anzeigen, welche Dateien sich ändern würden; nichts schreiben"},
    OptionRow{T::Recursive, K::Switch, "", "--recursive", "-r", "", false, false, false,
              kSiteOperations, "",
              "Verzeichnisse samt Unterverzeichnissen durchgehen (Links auf Verzeichnisse nur "
              "mit --follow)"},
    OptionRow{T::Follow, K::Switch, "", "--follow", "", "", false, false, false, kSiteOperations,
              "", "mit -r auch symbolischen Links auf Verzeichnisse folgen"},
    OptionRow{T::Filter, K::Choice, "", "--filter", "", "html|all|MUSTER", false, false, false,
              kSiteOperations, "",
              "welche Dateien -r wählt: html (*.htm;*.html;*.shtml, Vorgabe), all (*.*) oder "
              "Muster wie \"*.htm;*.php\"; *.kesto_backup nie"},
    OptionRow{T::Diff, K::Switch, "", "--diff", "", "", false, false, false, kAllOperations, "",
              "die Änderungen als Unified Diff auf die Standardausgabe schreiben; nichts "
              "schreiben"},
    OptionRow{T::Check, K::Switch, "", "--check", "", "", false, false, false, kAllOperations, "",
              "nichts schreiben; die Dateien nennen, die sich ändern würden, und dann mit 1 "
              "enden"},
    OptionRow{T::Help, K::Switch, "", "--help", "", "", false, false, false, kSiteOperations, "",
              "diese Hilfe anzeigen"},
    OptionRow{T::Version, K::Switch, "", "--version", "", "", false, false, false, kSiteOperations,
              "", "Versionsangabe anzeigen"},
};

constexpr std::array<std::string_view, 6> kOperationNames = {"umlauts", "linebreaks", "indent",
                                                             "spaces",  "comments",   "restore"};

}  // namespace

std::span<const OptionRow> OptionTable() { return kTable; }

const OptionRow& OptionRowFor(OptionTarget target) {
  for (const OptionRow& row : kTable)
    if (row.target == target) return row;
  std::abort();  // every target has a row
}

OptionState DefaultOptionState() {
  OptionState state;
  for (const OptionRow& row : kTable)
    if (bool* value = CheckBoxValue(state, row)) *value = row.defaultValue;
  return state;
}

bool* CheckBoxValue(OptionState& state, const OptionRow& row) {
  if (row.transformField) return &(state.transform.*row.transformField);
  if (row.stateField) return &(state.*row.stateField);
  return nullptr;
}

std::string OptionValueName(const OptionRow& row) {
  if (row.choices.empty()) return std::string(row.valueName);
  std::string names;
  for (const OptionChoice& choice : row.choices) {
    if (!choice.listed) continue;
    if (!names.empty()) names += '|';
    names += choice.name;
  }
  return names;
}

const OptionChoice* FindOptionChoice(const OptionRow& row, std::string_view name) {
  for (const OptionChoice& choice : row.choices)
    if (choice.name == name) return &choice;
  return nullptr;
}

std::span<const OptionRow* const> StoredOptionRows() {
  // Backup, Vorschau, NoComment, NoPre: the order the file has always had.
  static const std::array<const OptionRow*, 4> rows = {
      &OptionRowFor(T::Backup), &OptionRowFor(T::Preview), &OptionRowFor(T::ProtectComments),
      &OptionRowFor(T::ProtectPre)};
  return rows;
}

std::string_view OperationName(CliOperation op) {
  return kOperationNames[static_cast<unsigned>(op)];
}

bool ParseOperationName(std::string_view name, CliOperation& op) {
  for (unsigned i = 0; i < kOperationNames.size(); ++i)
    if (kOperationNames[i] == name) {
      op = static_cast<CliOperation>(i);
      return true;
    }
  return false;
}

}  // namespace trelvik
