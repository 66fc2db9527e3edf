// trelvik-cli OPERATION [OPTION...] FILE...
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/command_line.h"
#include "cli/page_collection.h"
#include "cli/preview_run.h"
#include "cli/restore_command.h"
#include "cli/run_command.h"
#include "cli/site_messages.h"

namespace {

// The walk of -r is over before the run: say what went wrong on the way.
void ReportWalk(const trelvik::cli::Command& command) {
  for (const std::string& problem : command.walkProblems)
    std::fprintf(stderr, "%s\n", problem.c_str());
  if (command.recursive && command.files.empty())
    std::fprintf(stderr, "%s\n", trelvik::cli::NothingPickedText().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using trelvik::cli::Command;
  std::vector<std::string> args(argv + 1, argv + argc);
  Command command = trelvik::cli::ParseCommandLine(args);
  trelvik::cli::CollectPages(command);
  switch (command.action) {
    case Command::Action::Help:
      std::fputs(trelvik::cli::HelpText().c_str(), stdout);
      return 0;
    case Command::Action::Version:
      std::printf("%s\n", std::string(trelvik::cli::kVersionText).c_str());
      return 0;
    case Command::Action::UsageError:
      std::fprintf(stderr, "%s\n", command.usageError.c_str());
      return 2;
    case Command::Action::Run:
      break;
  }
  if (command.operation == trelvik::CliOperation::Restore) return trelvik::cli::RunRestore(command);
  ReportWalk(command);
  const int status = command.diff || command.check ? trelvik::cli::RunPreview(command)
                                                   : trelvik::cli::RunCommand(command);
  return command.walkFailed && status == 0 ? 1 : status;
}
