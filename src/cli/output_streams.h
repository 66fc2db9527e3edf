#pragma once
// Standard output and standard error of trelvik-cli, with every write
// checked: each write is repeated until all of its bytes are out, and the
// first failure of either stream is kept. What follows from it:
// - A reader that closed its end of the pipe (EPIPE, as with "| head"): the
//   program ends quietly, as tools do that the closed pipe ends. Nothing
//   more is written to either stream, the run stops at its next check point
//   (files in work are finished or left whole, as after Ctrl-C), and the
//   exit status is 141 (128 + SIGPIPE, what a shell shows for such a tool).
// - Any other failure of standard output (a full disk, an I/O error, a
//   short write that cannot be completed): one German line on standard
//   error, the run stops, exit status 1.
// - A failure of standard error itself: the run stops, exit status 1 (there
//   is nowhere left to say why).

#include <string>
#include <string_view>

namespace trelvik::cli {

// Puts /dev/null, opened the wrong way round, on each of the three standard
// descriptors that was started closed ("trelvik-cli ... >&-"). Otherwise
// the first file the program opens would get that number, and what is meant
// for standard output would be written into a page; this way every write to
// the stream fails and is reported, every read ends in an error.
void OpenClosedStandardStreams();

// Write all of `bytes`; false when they could not all be written (also when
// the stream failed before, and then nothing is tried).
bool WriteStandardOutput(std::string_view bytes);
bool WriteStandardError(std::string_view bytes);

// Whether either stream failed, so that the run has to stop.
bool OutputFailed();

// The German line that says why standard output failed, the first time it
// is asked for; empty when it did not fail, when a reader closed it (that
// ends quietly), or when the line was taken before.
std::string TakeOutputFailureLine();

// The exit status of a run that would end with `status`, as the state of
// the streams allows: 141 after a closed pipe, at least 1 after any other
// failure.
int OutputExitStatus(int status);

}  // namespace trelvik::cli
