#pragma once
// The command line of trelvik-cli, parsed with the option table.

#include <cstddef>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/locked_page.h"
#include "batch/option_table.h"

namespace trelvik::cli {

struct Command {
  enum class Action { Run, Help, Version, UsageError } action = Action::Run;
  std::string usageError;  // one German line, for UsageError

  CliOperation operation = CliOperation::Umlauts;
  OptionState options;  // check boxes, encoding and line break
  unsigned jobs = 1;
  bool dryRun = false;
  bool diff = false;               // --diff
  bool check = false;              // --check
  std::vector<std::string> named;  // the files and directories as given
  // The pages of the run (see CollectPages): each file once; "-" is
  // standard input. `files` holds their paths.
  std::vector<std::string> files;
  std::vector<PageRef> pages;

  // -r: the directories among the files were walked; their files are in
  // `files`, and what went wrong on the way in `walkProblems`.
  bool recursive = false;
  bool follow = false;
  std::vector<std::string> filterMasks;  // what -r picks
  std::vector<std::string> walkProblems;
  bool walkFailed = false;  // a directory could not be read
};

// Parses argv[1..] into the operation, the options and the names given; the
// files themselves are looked at by CollectPages.
Command ParseCommandLine(const std::vector<std::string>& args);

// The frame's operation behind a command-line operation.
Operation FrameOperation(CliOperation op);

// The help text, written from the option table.
std::string HelpText();

}  // namespace trelvik::cli
