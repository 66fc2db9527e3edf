// trelvik-cli OPERATION [OPTION...] FILE...
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "cli/output_streams.h"
#include "cli/page_collection.h"
#include "cli/preview_run.h"
#include "cli/restore_command.h"
#include "cli/run_command.h"
#include "cli/site_messages.h"

namespace {

using trelvik::cli::WriteStandardError;

void Report(const std::string& line) { (void)WriteStandardError(line + "\n"); }

// The walk of -r is over before the run: say what went wrong on the way.
void ReportWalk(const trelvik::cli::Command& command) {
  for (const std::string& problem : command.walkProblems) Report(problem);
  if (command.recursive && command.files.empty()) Report(trelvik::cli::NothingPickedText());
}

// Help and version: 0 once all of the text is out.
int Show(const std::string& text) {
  if (trelvik::cli::WriteStandardOutput(text)) return 0;
  if (const std::string failure = trelvik::cli::TakeOutputFailureLine(); !failure.empty())
    Report(failure);
  return trelvik::cli::OutputExitStatus(1);
}

int Run(const trelvik::cli::Command& command) {
  if (command.operation == trelvik::CliOperation::Restore) return trelvik::cli::RunRestore(command);
  ReportWalk(command);
  const int status = command.diff || command.check ? trelvik::cli::RunPreview(command)
                                                   : trelvik::cli::RunCommand(command);
  return command.walkFailed && status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  using trelvik::cli::Command;
  trelvik::cli::OpenClosedStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  Command command = trelvik::cli::ParseCommandLine(args);
  trelvik::cli::CollectPages(command);
  switch (command.action) {
    case Command::Action::Help:
      return Show(trelvik::cli::HelpText());
    case Command::Action::Version:
      return Show(std::string(trelvik::cli::kVersionText) + "\n");
    case Command::Action::UsageError:
      Report(command.usageError);
      return 2;
    case Command::Action::Run:
      break;
  }
  const int status = Run(command);
  // A failure of standard output that no run has said yet (restore says its own).
  if (const std::string failure = trelvik::cli::TakeOutputFailureLine(); !failure.empty())
    Report(failure);
  return trelvik::cli::ExitStatusAfterRun(status);
}
