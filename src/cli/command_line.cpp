/*
 * Turns the program's arguments into a Command and writes the help text from the same option
 * table. ParseCommandLine first sorts the arguments into positional words and options. Each option
 * is matched by its long or short spelling, and its value is taken inline or from the next
 * argument. Help and version return at once. The options are applied only after the first
 * positional word has fixed the operation, because whether an option is allowed, and some of its
 * effects, depend on that operation. Then the options that need -r are checked, and the remaining
 * positional words become the named files. HelpText lays the table's rows out in a 32-column
 * format.
 */
#include "cli/command_line.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>
#include <thread>
#include <utility>

#include "app/file_mask.h"
#include "cli/cli_messages.h"
#include "cli/file_filter.h"
#include "cli/site_messages.h"

namespace trelvik::cli {
namespace {

// One option occurrence, held until the operation is known and Apply can run.
struct Given {
  const OptionRow* row;
  std::string spelling;  // as the user wrote it, for messages
  std::string value;
};

// Linear search of the table; rows without a long flag are skipped so an empty flag can never
// match.
const OptionRow* FindLong(std::string_view name) {
  for (const OptionRow& row : OptionTable())
    if (!row.longFlag.empty() && row.longFlag == name) return &row;
  return nullptr;
}

const OptionRow* FindShort(std::string_view name) {
  for (const OptionRow& row : OptionTable())
    if (!row.shortFlag.empty() && row.shortFlag == name) return &row;
  return nullptr;
}

Command UsageError(std::string text) {
  Command c;
  c.action = Command::Action::UsageError;
  c.usageError = std::move(text);
  return c;
}

// hardware_concurrency returns 0 when the count is unknown; one worker is then used.
unsigned DefaultJobs() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Applies one given option to the command; returns an error text or "".
std::string Apply(const Given& g, Command& c) {
  const OptionRow& row = *g.row;
  // `operations` is a bit mask per row; an option outside the chosen operation's bit is a usage
  // error.
  if (!(row.operations & OperationBit(c.operation)))
    return OptionNotForOperationHint(g.spelling, OperationName(c.operation));
  switch (row.kind) {
    case OptionKind::CheckBox: {
      *CheckBoxValue(c.options, row) = row.flagValue;
      // An option that implies blank removal turns it on only for linebreaks and indent.
      bool restructuring =
          c.operation == CliOperation::Linebreaks || c.operation == CliOperation::Indent;
      if (row.impliesRemoveBlanks && restructuring) c.options.transform.removeBlanks = true;
      return "";
    }
    case OptionKind::Choice:
      if (row.target == OptionTarget::Filter) {
        if (!ParseFileFilter(g.value, c.filterMasks))
          return BadChoiceHint(g.spelling, g.value, OptionValueName(row));
        return "";
      }
      if (const OptionChoice* choice = FindOptionChoice(row, g.value)) {
        choice->apply(c.options);
        return "";
      }
      return BadChoiceHint(g.spelling, g.value, OptionValueName(row));
    case OptionKind::Number: {
      unsigned n = 0;
      // The whole value must be digits of a number from 1 to kMaxJobs. "4x" fails the end check,
      // "0" and "1025" fail the range check, and "-1" or an overflow set an error code.
      auto [end, ec] = std::from_chars(g.value.data(), g.value.data() + g.value.size(), n);
      if (ec != std::errc() || end != g.value.data() + g.value.size() || n == 0 || n > kMaxJobs)
        return BadJobsHint(g.spelling);
      c.jobs = n;
      return "";
    }
    case OptionKind::Switch:
      // Only the target that matches takes effect; Help and Version never get here because they
      // return during the scan.
      if (row.target == OptionTarget::DryRun) c.dryRun = true;
      if (row.target == OptionTarget::Recursive) c.recursive = true;
      if (row.target == OptionTarget::Follow) c.follow = true;
      if (row.target == OptionTarget::Diff) c.diff = true;
      if (row.target == OptionTarget::Check) c.check = true;
      if (row.target == OptionTarget::AddBom) c.options.transform.addBom = true;
      if (row.target == OptionTarget::NoMeta) c.options.transform.insertMeta = false;
      if (row.target == OptionTarget::DecodeEntities) c.options.transform.decodeEntities = true;
      return "";
  }
  return "";
}

}  // namespace

// Linebreaks and Indent share Restructure; ParseCommandLine tells them apart by setting the
// transform mode.
Operation FrameOperation(CliOperation op) {
  switch (op) {
    case CliOperation::Umlauts:
      return Operation::Umlauts;
    case CliOperation::Linebreaks:
    case CliOperation::Indent:
      return Operation::Restructure;
    case CliOperation::Spaces:
      return Operation::Spaces;
    case CliOperation::Comments:
      return Operation::Comments;
    case CliOperation::Utf8:
      return Operation::Utf8;
    case CliOperation::Restore:
      break;  // restore does not run the frame
  }
  return Operation::Umlauts;
}

Command ParseCommandLine(const std::vector<std::string>& args) {
  std::vector<Given> given;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is standard input and stays a file name; after "--" every word is positional.
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    Given g{nullptr, arg, ""};
    bool inlineValue = false;
    // "--jobs=4" gives the spelling "--jobs" and the value "4"; "--x=" gives an empty inline
    // value, which still counts as given.
    if (arg.starts_with("--")) {
      std::size_t eq = arg.find('=');
      g.spelling = arg.substr(0, eq);
      g.row = FindLong(g.spelling);
      if (eq != std::string::npos) g.value = arg.substr(eq + 1), inlineValue = true;
    } else {
      // A short flag is the first two characters, so "-j4" gives the spelling "-j" and the value
      // "4".
      g.spelling = arg.substr(0, 2);
      g.row = FindShort(g.spelling);
      if (arg.size() > 2) g.value = arg.substr(2), inlineValue = true;
    }
    if (!g.row) return UsageError(UnknownOptionHint(arg));
    bool takesValue = g.row->kind == OptionKind::Choice || g.row->kind == OptionKind::Number;
    if (!takesValue && inlineValue) {
      // "-n" takes no value: "-nx" is not an option of ours.
      return UsageError(arg.starts_with("--") ? UnexpectedValueHint(g.spelling)
                                              : UnknownOptionHint(arg));
    }
    if (takesValue && !inlineValue) {
      if (i + 1 >= args.size()) return UsageError(MissingValueHint(g.spelling));
      // The next argument is taken as the value even if it starts with '-'.
      g.value = args[++i];
    }
    // Returns before the operation or later arguments are checked, so "--help" works alone; an
    // invalid option earlier on the line still wins.
    if (g.row->target == OptionTarget::Help) {
      Command c;
      c.action = Command::Action::Help;
      return c;
    }
    if (g.row->target == OptionTarget::Version) {
      Command c;
      c.action = Command::Action::Version;
      return c;
    }
    given.push_back(std::move(g));
  }

  // Defaults are set before the options are applied so that the given options override them.
  Command c;
  c.jobs = DefaultJobs();
  c.options = DefaultOptionState();
  c.filterMasks = app::HtmlFileMasks();
  if (positional.empty()) return UsageError(MissingOperationHint());
  if (!ParseOperationName(positional.front(), c.operation))
    return UsageError(UnknownOperationHint(positional.front()));
  switch (c.operation) {
    case CliOperation::Linebreaks:
      c.options.transform.mode = RestructureMode::RemoveLineBreaks;
      break;
    case CliOperation::Indent:
      c.options.transform.mode = RestructureMode::Indent;
      break;
    case CliOperation::Spaces:
      // Space removal always collapses blanks; the main window shows CheckBox1 checked.
      c.options.transform.mode = RestructureMode::SpacesOnly;
      c.options.transform.removeBlanks = true;
      break;
    default:
      break;
  }
  // Options are applied in the order given, and the first error stops the parse; for -j the last
  // value wins.
  for (const Given& g : given)
    if (std::string error = Apply(g, c); !error.empty()) return UsageError(std::move(error));
  // Checked after all options, so "--follow -r" is accepted as well as "-r --follow".
  if (!c.recursive)
    for (const Given& g : given)
      if (g.row->target == OptionTarget::Follow || g.row->target == OptionTarget::Filter)
        return UsageError(NeedsRecursiveHint(g.spelling));

  // The first positional word is the operation, so at least one more word is needed as a file.
  if (positional.size() < 2) return UsageError(MissingFileHint());
  c.named.assign(positional.begin() + 1, positional.end());
  return c;
}

std::string HelpText() {
  std::string text(HelpUsage());
  text += "\n";
  text += HelpOperations();
  text += "\nOptionen:\n";
  for (const OptionRow& row : OptionTable()) {
    // Rows without a long flag are left out of the help.
    if (row.longFlag.empty()) continue;
    std::string value;
    // A Number row shows its value name after each flag, while a Choice row shows "=VALUE" only
    // after the long flag.
    if (row.kind == OptionKind::Number) value.append(" ").append(OptionValueName(row));
    std::string flags;
    if (!row.shortFlag.empty()) flags.append(row.shortFlag).append(value).append(", ");
    flags.append(row.longFlag).append(value);
    if (row.kind == OptionKind::Choice) flags.append("=").append(OptionValueName(row));
    std::string line = "  " + flags;
    // Flags shorter than 32 columns are padded to column 32; longer ones put the help text on the
    // next line, indented by 32.
    if (line.size() < 32)
      line.append(32 - line.size(), ' ');
    else
      line += "\n" + std::string(32, ' ');
    line += row.help;
    if (row.impliesRemoveBlanks) line += "; schließt --blanks ein";
    // kSiteOperations rows get no note and kAllOperations rows get "(nicht bei restore)"; any
    // other row lists its operations in the fixed order below.
    if (row.operations == kAllOperations) {
      line += "\n" + std::string(32, ' ') + "(nicht bei restore)";
    } else if (row.operations != kSiteOperations) {
      line += "\n" + std::string(32, ' ') + "(bei ";
      bool first = true;
      for (CliOperation op : {CliOperation::Umlauts, CliOperation::Linebreaks, CliOperation::Indent,
                              CliOperation::Spaces, CliOperation::Comments, CliOperation::Utf8,
                              CliOperation::Restore})
        if (row.operations & OperationBit(op)) {
          if (!first) line += ", ";
          line += OperationName(op);
          first = false;
        }
      line += ")";
    }
    text += line + "\n";
  }
  text += "\n";
  text += HelpExitCodes();
  return text;
}

}  // namespace trelvik::cli
