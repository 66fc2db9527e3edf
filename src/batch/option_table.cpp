/*
 * The table of every option: each row ties a main-window check box, a command-line flag, its help
 * text, an optional settings key, the operations the option belongs to, and the bool field or
 * choice actions it sets. The functions below only read the table. They look rows up by target,
 * build the default state from the rows' defaults, turn a check-box row into a pointer to its
 * field, and list or find a row's choices. A compile-time check holds the dependency rule, and
 * operation names map to CliOperation by their position in a name array.
 */
#include "batch/option_table.h"

#include <array>
#include <cstdlib>

namespace trelvik {
namespace {

// Each operations mask is an OR of OperationBit values, and the masks nest: kRestructure is
// linebreaks and indent, kTagRules adds spaces, and kReplacing adds umlauts and utf8. A row with
// kTagRules therefore belongs to three operations.
constexpr unsigned kUtf8 = OperationBit(CliOperation::Utf8);
constexpr unsigned kRestructure =
    OperationBit(CliOperation::Linebreaks) | OperationBit(CliOperation::Indent);
constexpr unsigned kTagRules = kRestructure | OperationBit(CliOperation::Spaces);
constexpr unsigned kReplacing = kTagRules | OperationBit(CliOperation::Umlauts) | kUtf8;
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

// All three are listed, so OptionValueName shows the Eol row as "auto|crlf|lf".
constexpr OptionChoice kEolChoices[] = {
    {"auto", [](OptionState& s) { s.transform.eol = EolStyle::Auto; }},
    {"crlf", [](OptionState& s) { s.transform.eol = EolStyle::CrLf; }},
    {"lf", [](OptionState& s) { s.transform.eol = EolStyle::Lf; }},
};

// The rows' order is the order in which OptionTable() hands them out. KeepSsi and Backup have
// flagValue false with defaultValue true: DefaultOptionState sets the field to true, and their
// flags carry false. Preview has no long flag, only its check box and settings key. Filter is a
// Choice without choices, so its value name comes from valueName alone.
constexpr std::array kTable = {
    OptionRow{.target = T::RemoveBlanks,
              .kind = K::CheckBox,
              .checkBox = "CheckBox1",
              .longFlag = "--blanks",
              .flagValue = true,
              .operations = kRestructure,
              .help = "überflüssige Leerzeichen entfernen",
              .transformField = &TransformOptions::removeBlanks},
    OptionRow{.target = T::TagBlanks,
              .kind = K::CheckBox,
              .checkBox = "CheckBox2",
              .longFlag = "--tag-blanks",
              .flagValue = true,
              .dependsOn = T::RemoveBlanks,
              .operations = kTagRules,
              .help = "Leerzeichen vor/nach Tags entfernen",
              .transformField = &TransformOptions::tagBlanks},
    OptionRow{.target = T::AnchorBlanks,
              .kind = K::CheckBox,
              .checkBox = "CheckBox4",
              .longFlag = "--anchor-blanks",
              .flagValue = true,
              .dependsOn = T::RemoveBlanks,
              .operations = kTagRules,
              .help = "Leerzeichen vor/nach <A>-Bereich",
              .transformField = &TransformOptions::anchorBlanks},
    OptionRow{.target = T::PunctAfterTag,
              .kind = K::CheckBox,
              .checkBox = "CheckBox7",
              .longFlag = "--punct-after-tag",
              .flagValue = true,
              .dependsOn = T::RemoveBlanks,
              .operations = kTagRules,
              .help = "Satzzeichen nach > ohne Leerzeichen",
              .transformField = &TransformOptions::punctAfterTag},
    OptionRow{.target = T::PunctBeforeTag,
              .kind = K::CheckBox,
              .checkBox = "CheckBox8",
              .longFlag = "--punct-before-tag",
              .flagValue = true,
              .dependsOn = T::RemoveBlanks,
              .operations = kTagRules,
              .help = "Leerzeichen zw. Satzzeichen und Tag",
              .transformField = &TransformOptions::punctBeforeTag},
    OptionRow{.target = T::RemoveTabs,
              .kind = K::CheckBox,
              .checkBox = "CheckBox11",
              .longFlag = "--tabs",
              .flagValue = true,
              .operations = kTagRules,
              .help = "Tabulatoren entfernen",
              .transformField = &TransformOptions::removeTabs},
    OptionRow{.target = T::ProtectComments,
              .kind = K::CheckBox,
              .checkBox = "CheckBox10",
              .longFlag = "--protect-comments",
              .flagValue = true,
              .operations = kReplacing,
              .settingsKey = "NoComment",
              .help = "Kommentare ignorieren",
              .transformField = &TransformOptions::protectComments},
    OptionRow{.target = T::ProtectPre,
              .kind = K::CheckBox,
              .checkBox = "CheckBox12",
              .longFlag = "--protect-pre",
              .flagValue = true,
              .operations = kReplacing,
              .settingsKey = "NoPre",
              .help = "<PRE>-Bereich ignorieren",
              .transformField = &TransformOptions::protectPre},
    OptionRow{.target = T::KeepSsi,
              .kind = K::CheckBox,
              .checkBox = "CheckBox5",
              .longFlag = "--remove-ssi",
              .flagValue = false,
              .defaultValue = true,
              .operations = kComments,
              .help = "auch <!--#-Kommentare entfernen (sonst bleiben sie erhalten)",
              .transformField = &TransformOptions::keepSsi},
    OptionRow{.target = T::RemoveDoctype,
              .kind = K::CheckBox,
              .checkBox = "CheckBox6",
              .longFlag = "--remove-doctype",
              .flagValue = true,
              .operations = kComments,
              .help = "!DOCTYPE entfernen (die Option gilt als Bestätigung des Hinweises)",
              .transformField = &TransformOptions::removeDoctype},
    OptionRow{.target = T::Backup,
              .kind = K::CheckBox,
              .checkBox = "CheckBox9",
              .longFlag = "--no-backup",
              .flagValue = false,
              .defaultValue = true,
              .operations = kAllOperations,
              .settingsKey = "Backup",
              .help = "keine Backup-Dateien (<Datei>.kesto_backup) erstellen",
              .stateField = &OptionState::backup},
    OptionRow{.target = T::Preview,
              .kind = K::CheckBox,
              .checkBox = "CheckBox3",
              .flagValue = true,
              .defaultValue = true,
              .settingsKey = "Vorschau",
              .help = "mit Vorschau",
              .stateField = &OptionState::preview},
    OptionRow{
        .target = T::Encoding,
        .kind = K::Choice,
        .longFlag = "--encoding",
        .operations = kAllOperations,
        .help = "Zeichenkodierung der Dateien (Vorgabe auto: UTF-8, wenn gültig, sonst cp1252)",
        .choices = kEncodingChoices},
    OptionRow{.target = T::Eol,
              .kind = K::Choice,
              .longFlag = "--eol",
              .operations = kIndent,
              .help = "Zeilenumbruch beim Einrücken (Vorgabe auto: wie in der Datei)",
              .choices = kEolChoices},
    OptionRow{.target = T::Jobs,
              .kind = K::Number,
              .longFlag = "--jobs",
              .shortFlag = "-j",
              .valueName = "N",
              .operations = kAllOperations,
              .help = "N Dateien gleichzeitig bearbeiten (Vorgabe: Anzahl der Prozessorkerne)"},
    OptionRow{.target = T::DryRun,
              .kind = K::Switch,
              .longFlag = "--dry-run",
              .shortFlag = "-n",
              .operations = kSiteOperations,
              .help = "nur anzeigen, welche Dateien sich ändern würden; nichts schreiben"},
    OptionRow{.target = T::Recursive,
              .kind = K::Switch,
              .longFlag = "--recursive",
              .shortFlag = "-r",
              .operations = kSiteOperations,
              .help = "Verzeichnisse samt Unterverzeichnissen durchgehen (Links auf Verzeichnisse "
                      "nur mit --follow)"},
    OptionRow{.target = T::Follow,
              .kind = K::Switch,
              .longFlag = "--follow",
              .operations = kSiteOperations,
              .help = "mit -r auch symbolischen Links auf Verzeichnisse folgen"},
    OptionRow{.target = T::Filter,
              .kind = K::Choice,
              .longFlag = "--filter",
              .valueName = "html|all|MUSTER",
              .operations = kSiteOperations,
              .help = "welche Dateien -r wählt: html (*.htm;*.html;*.shtml, Vorgabe), all (*.*) "
                      "oder Muster wie \"*.htm;*.php\"; *.kesto_backup nie"},
    OptionRow{.target = T::Diff,
              .kind = K::Switch,
              .longFlag = "--diff",
              .operations = kAllOperations,
              .help = "die Änderungen als Unified Diff auf die Standardausgabe schreiben; nichts "
                      "schreiben"},
    OptionRow{.target = T::Check,
              .kind = K::Switch,
              .longFlag = "--check",
              .operations = kAllOperations,
              .help = "nichts schreiben; die Dateien nennen, die sich ändern würden, und dann mit "
                      "1 enden"},
    OptionRow{.target = T::AddBom,
              .kind = K::Switch,
              .longFlag = "--add-bom",
              .operations = kUtf8,
              .help = "ein Byte-Order-Mark (BOM) voranstellen"},
    OptionRow{.target = T::NoMeta,
              .kind = K::Switch,
              .longFlag = "--no-meta",
              .operations = kUtf8,
              .help = "ohne Zeichensatz-Angabe kein <meta charset> in <head> einfügen"},
    OptionRow{.target = T::DecodeEntities,
              .kind = K::Switch,
              .longFlag = "--decode-entities",
              .operations = kUtf8,
              .help = "Zeichenreferenzen (&auml; &#228; &euro; ...) durch die Zeichen ersetzen"},
    OptionRow{.target = T::Help,
              .kind = K::Switch,
              .longFlag = "--help",
              .operations = kSiteOperations,
              .help = "diese Hilfe anzeigen"},
    OptionRow{.target = T::Version,
              .kind = K::Switch,
              .longFlag = "--version",
              .operations = kSiteOperations,
              .help = "Versionsangabe anzeigen"},
};

// A dependency is written once, in `dependsOn`: the command line's reading
// of it follows from there, and it names a check-box row that needs none
// itself (the main window's rule knows one level).
constexpr bool DependenciesHold() {
  // Each row must have impliesRemoveBlanks exactly when it depends on RemoveBlanks. Only then is a
  // row without a dependency accepted.
  for (const OptionRow& row : kTable) {
    if (row.impliesRemoveBlanks != (row.dependsOn == T::RemoveBlanks)) return false;
    if (!row.dependsOn) continue;
    // A dependent row must itself be a check box and must not name its own target.
    if (row.kind != K::CheckBox || *row.dependsOn == row.target) return false;
    // Every row with the needed target must be a check box without a dependency of its own. For
    // example, TagBlanks names RemoveBlanks, which is a check box with none, so the check passes.
    for (const OptionRow& needed : kTable)
      if (needed.target == *row.dependsOn && (needed.kind != K::CheckBox || needed.dependsOn))
        return false;
  }
  return true;
}
// The check runs at compile time, so a row that breaks the rule stops the build rather than
// reaching the main window or the command line.
static_assert(DependenciesHold(),
              "dependsOn must name a check box that needs none itself; impliesRemoveBlanks "
              "follows from dependsOn and is not written in a row");

// Operation names are looked up by position: the name at index i belongs to the CliOperation whose
// value is i. This order must therefore match the enum's numbering, and its seven entries must
// cover every value that OperationName is given.
constexpr std::array<std::string_view, 7> kOperationNames = {
    "umlauts", "linebreaks", "indent", "spaces", "comments", "restore", "utf8"};

}  // namespace

// A view of the static array, valid for the whole run.
std::span<const OptionRow> OptionTable() { return kTable; }

// A linear search over the rows; the first row with the target wins.
const OptionRow& OptionRowFor(OptionTarget target) {
  for (const OptionRow& row : kTable)
    if (row.target == target) return row;
  std::abort();  // every target has a row
}

// Starts from OptionState's own member defaults and then overwrites each check box's bool with the
// row's defaultValue. Rows such as Jobs or Encoding have no bool field, so CheckBoxValue gives
// null and they are skipped. Backup, Preview and KeepSsi thereby start true.
OptionState DefaultOptionState() {
  OptionState state;
  for (const OptionRow& row : kTable)
    if (bool* value = CheckBoxValue(state, row)) *value = row.defaultValue;
  return state;
}

// A transformField takes precedence over a stateField. A row with neither gives null, which
// callers use to tell value rows from check boxes.
bool* CheckBoxValue(OptionState& state, const OptionRow& row) {
  if (row.transformField) return &(state.transform.*row.transformField);
  if (row.stateField) return &(state.*row.stateField);
  return nullptr;
}

// Rows without choices give their valueName, which is empty for switches; Filter gives
// "html|all|MUSTER". Choice rows join their listed names with '|' and skip unlisted ones: Encoding
// gives "auto|cp1252|utf-8", without "utf8".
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

// Matches unlisted choices too, which is how "utf8" is accepted. The comparison is exact, so
// "UTF-8" finds nothing. Rows without choices, such as Filter, always give null.
const OptionChoice* FindOptionChoice(const OptionRow& row, std::string_view name) {
  for (const OptionChoice& choice : row.choices)
    if (choice.name == name) return &choice;
  return nullptr;
}

// The array is built on the first call; a function-local static's initialisation is thread-safe.
// The pointers point into kTable, which lives for the whole program. OptionRowFor aborts if one of
// the four targets lost its row.
std::span<const OptionRow* const> StoredOptionRows() {
  // Backup, Vorschau, NoComment, NoPre: the order the file has always had.
  static const std::array<const OptionRow*, 4> rows = {
      &OptionRowFor(T::Backup), &OptionRowFor(T::Preview), &OptionRowFor(T::ProtectComments),
      &OptionRowFor(T::ProtectPre)};
  return rows;
}

// Indexes kOperationNames by the enum's value, so the result is a view of a string literal that
// never dangles.
std::string_view OperationName(CliOperation op) {
  return kOperationNames[static_cast<unsigned>(op)];
}

// Searches by exact name and converts the matching index back to the enum: "indent" is index 2. On
// an unknown name it returns false and leaves `op` as it was.
bool ParseOperationName(std::string_view name, CliOperation& op) {
  for (unsigned i = 0; i < kOperationNames.size(); ++i)
    if (kOperationNames[i] == name) {
      op = static_cast<CliOperation>(i);
      return true;
    }
  return false;
}

}  // namespace trelvik
