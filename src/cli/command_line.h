#pragma once
// The command line of trelvik-cli, parsed with the option table.

#include <cstddef>
#include <string>
#include <vector>

#include "batch/batch_run.h"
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
  std::vector<std::string> files;  // as given, each file once; "-" is standard input

  // -r: the directories among the files were walked; their files are in
  // `files`, and what went wrong on the way in `walkProblems`.
  bool recursive = false;
  bool follow = false;
  std::vector<std::string> filterMasks;  // what -r picks
  std::vector<std::string> walkProblems;
  bool walkFailed = false;  // a directory could not be read
};

// Parses argv[1..]. Checks the files for directories and repeated "-", and
// drops repeats of a file, but not for existence (a missing file is the
// frame's message). With -r, directories are walked here. For restore, the
// files are the ones to put back (a backup's own name stands for its file).
Command ParseCommandLine(const std::vector<std::string>& args);

// The frame's operation behind a command-line operation.
Operation FrameOperation(CliOperation op);

// The help text, written from the option table.
std::string HelpText();

}  // namespace trelvik::cli
