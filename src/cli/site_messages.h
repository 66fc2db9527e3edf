#pragma once
// The German texts of trelvik-cli's own work on whole sites: walking
// directories (-r), restore, --diff and --check. The texts of the walk's
// problems and of restore, which the desktop program shows too, are in
// batch/site_messages.h. Messages go to standard error, one line each;
// reports of what was done go to standard output.

#include <string>
#include <string_view>

namespace trelvik::cli {

// Walking directories.
std::string NothingPickedText();

// Usage errors of the new options.
std::string NeedsRecursiveHint(std::string_view option);
std::string RestoreStdinHint();

// --diff.
std::string BinaryNoDiffText(std::string_view path);
// The heading of a changed place in a long line: byte offset and line.
std::string LongLinePlaceHeading(std::size_t oldOffset, std::size_t oldLine, std::size_t newOffset,
                                 std::size_t newLine);

}  // namespace trelvik::cli
