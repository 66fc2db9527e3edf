#include "cli/output_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "batch/messages.h"
#include "cli/cli_messages.h"

namespace trelvik::cli {
namespace {

// The first errno of each stream (0: fine so far).
std::atomic<int> stdoutError{0};
std::atomic<int> stderrError{0};
std::atomic<bool> failureLineTaken{false};

// 128 + SIGPIPE: the status of a program that a closed pipe ended.
constexpr int kClosedPipeStatus = 141;

bool PipeClosed() { return stdoutError.load() == EPIPE || stderrError.load() == EPIPE; }

// Writes all of `bytes` to `fd`; 0, or the errno of the write that failed
// (EIO for a write that made no progress).
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

bool Write(int fd, std::atomic<int>& streamError, std::string_view bytes) {
  // After a closed pipe the program ends quietly, on both streams.
  if (streamError.load() != 0 || PipeClosed()) return false;
  if (int error = WriteAll(fd, bytes)) {
    int none = 0;
    streamError.compare_exchange_strong(none, error);
    return false;
  }
  return true;
}

}  // namespace

void OpenClosedStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is `fd` itself: the ones below are open.
    (void)::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  }
}

bool WriteStandardOutput(std::string_view bytes) {
  return Write(STDOUT_FILENO, stdoutError, bytes);
}

bool WriteStandardError(std::string_view bytes) { return Write(STDERR_FILENO, stderrError, bytes); }

bool OutputFailed() { return stdoutError.load() != 0 || stderrError.load() != 0; }

std::string TakeOutputFailureLine() {
  const int error = stdoutError.load();
  if (error == 0 || PipeClosed() || failureLineTaken.exchange(true)) return {};
  return StdoutWriteFailed(GermanErrorReason(error));
}

int OutputExitStatus(int status) {
  if (PipeClosed()) return kClosedPipeStatus;
  if (OutputFailed() && status == 0) return 1;
  return status;
}

}  // namespace trelvik::cli
