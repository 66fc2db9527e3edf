#pragma once
// The German texts of trelvik-cli itself: usage errors (one line each), the
// help text's frame, and the short notes of a run.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "trelvik_version.h"

namespace trelvik::cli {

inline constexpr std::string_view kVersionText = "Trelvik " TRELVIK_VERSION;

std::string UnknownOptionHint(std::string_view option);
std::string UnknownOperationHint(std::string_view name);
std::string MissingOperationHint();
std::string MissingFileHint();
std::string OptionNotForOperationHint(std::string_view option, std::string_view operation);
std::string BadChoiceHint(std::string_view option, std::string_view value,
                          std::string_view allowed);
std::string MissingValueHint(std::string_view option);
std::string UnexpectedValueHint(std::string_view option);
std::string BadJobsHint(std::string_view option);
std::string StdinTwiceHint();
std::string DirectoryHint(std::string_view path);
std::string StdinReadFailed(std::string_view reason);
std::string StdoutWriteFailed(std::string_view reason);

// Printed by --dry-run for a file whose text would change.
std::string WouldChangeLine(std::string_view path);
// Printed once when Ctrl-C (or SIGTERM, SIGHUP) ended the run: how each file
// that was in work stands on disk, and how many were not begun.
std::string InterruptedNote(const std::vector<std::string>& finishedAnyway,
                            const std::vector<std::string>& leftUnchanged, std::size_t notBegun);
// After the last shown of many identical messages within one file.
std::string MoreOfTheSameNote(unsigned long more);
// The largest number of workers that -j takes.
inline constexpr unsigned kMaxJobs = 1024;

// The help text's fixed parts around the option list.
std::string_view HelpUsage();
std::string_view HelpOperations();
std::string_view HelpExitCodes();

}  // namespace trelvik::cli
