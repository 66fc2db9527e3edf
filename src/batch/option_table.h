#pragma once
// The one table of the program's options. Each row ties an option to its
// check box of the main window, its flag of trelvik-cli, its German help
// text and, where the option is stored, its key in the settings file.
// trelvik-cli parses its command line and writes --help from this table;
// the desktop program maps its check boxes with it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "transform/options.h"

namespace trelvik {

// The operations of the command line: the text operations, and putting
// files back from their backups (the conversion to UTF-8 came last).
enum class CliOperation : unsigned { Umlauts, Linebreaks, Indent, Spaces, Comments, Restore, Utf8 };

constexpr unsigned OperationBit(CliOperation op) { return 1u << static_cast<unsigned>(op); }
// The six text operations.
inline constexpr unsigned kAllOperations = 0x1F | OperationBit(CliOperation::Utf8);
// Every operation, restore included.
inline constexpr unsigned kSiteOperations = kAllOperations | OperationBit(CliOperation::Restore);

// What a row sets.
enum class OptionTarget {
  RemoveBlanks,     // CheckBox1
  TagBlanks,        // CheckBox2
  AnchorBlanks,     // CheckBox4
  PunctAfterTag,    // CheckBox7
  PunctBeforeTag,   // CheckBox8
  RemoveTabs,       // CheckBox11
  ProtectComments,  // CheckBox10
  ProtectPre,       // CheckBox12
  KeepSsi,          // CheckBox5
  RemoveDoctype,    // CheckBox6
  Backup,           // CheckBox9
  Preview,          // CheckBox3
  Encoding,         // --encoding=auto|cp1252|utf-8
  Eol,              // --eol=auto|crlf|lf
  Jobs,             // -j N
  DryRun,           // -n
  Recursive,        // -r: walk directories
  Follow,           // --follow: also symbolic links to directories
  Filter,           // --filter=html|all|patterns: what -r picks
  Diff,             // --diff: unified diff on standard output, nothing written
  Check,            // --check: nothing written, exit 1 when a file would change
  Help,             // --help
  Version,          // --version
  AddBom,           // --add-bom: the UTF-8 conversion puts a byte-order mark in front
  NoMeta,           // --no-meta: the UTF-8 conversion inserts no <meta charset>
  DecodeEntities,   // --decode-entities: the UTF-8 conversion decodes references
};

enum class OptionKind {
  CheckBox,  // a check box; its flag sets it to `flagValue`
  Choice,    // --name=value
  Number,    // -j N, --jobs N, --jobs=N
  Switch,    // a flag of the command line only
};

struct OptionState;

// One value of a choice row: its spelling after "--name=" and what it sets.
// `listed` is false for an alternative spelling that --help does not show.
struct OptionChoice {
  std::string_view name;
  void (*apply)(OptionState& state);
  bool listed = true;
};

// One row of the table, written with designated initialisers; a field left
// out keeps the default below.
struct OptionRow {
  OptionTarget target;
  OptionKind kind;
  std::string_view checkBox{};   // objectName of the check box, or empty
  std::string_view longFlag{};   // "--tag-blanks", or empty when there is no flag
  std::string_view shortFlag{};  // "-j", or empty
  std::string_view valueName{};  // "N", "html|all|MUSTER", or empty (see OptionValueName)
  bool flagValue = false;        // the state the flag gives the check box
  bool defaultValue = false;     // the check box's state at program start
  // The check-box row that this one needs ("schließt --blanks ein"): in the
  // main window its box is enabled only while that box is checked, and
  // unchecked when that box is unchecked; on the command line of the
  // restructuring operations its flag also sets that option.
  std::optional<OptionTarget> dependsOn{};
  // Derived from `dependsOn` for the command line, never written in a row
  // (the table checks it at compile time): with linebreaks/indent the flag
  // also checks CheckBox1.
  bool impliesRemoveBlanks = dependsOn == OptionTarget::RemoveBlanks;
  unsigned operations = 0;         // CliOperation bits where the flag applies
  std::string_view settingsKey{};  // key in section "Einstellungen", or empty
  std::string_view help{};         // German help text for --help
  // The value a check-box row sets: an option of the text operations (the
  // member the rule rows test) or one of the front end's own; the other and
  // both for other rows are nullptr.
  bool TransformOptions::*transformField = nullptr;
  bool OptionState::*stateField = nullptr;
  // The values of a choice row that sets an option of the text operations;
  // empty for other rows.
  std::span<const OptionChoice> choices{};
};

std::span<const OptionRow> OptionTable();

// The row of a target (every target has exactly one row).
const OptionRow& OptionRowFor(OptionTarget target);

// The state of every check box, as one value.
struct OptionState {
  TransformOptions transform;
  bool backup = true;   // CheckBox9
  bool preview = true;  // CheckBox3
};

// What --help and the error messages show for a row's value: the listed
// choices joined by "|", else `valueName`.
std::string OptionValueName(const OptionRow& row);

// The choice of `row` spelt `name`; nullptr when there is none.
const OptionChoice* FindOptionChoice(const OptionRow& row, std::string_view name);

// The check box states at program start.
OptionState DefaultOptionState();

// The member of `state` behind a check-box row; nullptr for other rows.
bool* CheckBoxValue(OptionState& state, const OptionRow& row);

// The rows kept in the settings file, in the order their keys are written
// there when the file lacks them.
std::span<const OptionRow* const> StoredOptionRows();

// The command-line name of an operation ("umlauts", ...), and the way back.
std::string_view OperationName(CliOperation op);
bool ParseOperationName(std::string_view name, CliOperation& op);

}  // namespace trelvik
