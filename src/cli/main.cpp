// trelvik-cli OPERATION [OPTION...] FILE...
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/command_line.h"
#include "cli/run_command.h"

int main(int argc, char** argv) {
  using trelvik::cli::Command;
  std::vector<std::string> args(argv + 1, argv + argc);
  Command command = trelvik::cli::ParseCommandLine(args);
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
  return trelvik::cli::RunCommand(command);
}
