#pragma once
// Where one of the desktop program's own files (HTML.INI, the preview files)
// really lies. The name is looked up in its directory without following
// anything; a symbolic link there is followed only when it belongs to the
// user running the program or to the owner of the file it leads to (every
// link of a chain). A link that someone else put into a shared start
// directory, pointing at a third user's file, is thereby never read or
// written through: the program would otherwise hand that file's content to
// the link's owner or overwrite it with its own.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace trelvik::app {

// A file descriptor that is closed when it goes out of scope.
class OwnFd {
 public:
  OwnFd() = default;
  explicit OwnFd(int fd) : fd_(fd) {}
  ~OwnFd() { reset(); }
  OwnFd(OwnFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OwnFd& operator=(OwnFd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  OwnFd(const OwnFd&) = delete;
  OwnFd& operator=(const OwnFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; the error of close, or 0.
  int reset() {
    int error = 0;
    if (fd_ >= 0 && ::close(fd_) != 0) error = errno;
    fd_ = -1;
    return error;
  }

 private:
  int fd_ = -1;
};

enum class OwnFileStatus {
  Done,           // found (read, written)
  Missing,        // nothing at the name, or a trusted link that leads nowhere
  UntrustedLink,  // a link on the way belongs neither to the user nor to the
                  // owner of its target: nothing was read or written
  Failed,         // `error` holds the errno
};

struct OwnFileResult {
  OwnFileStatus status = OwnFileStatus::Done;
  int error = 0;

  bool done() const { return status == OwnFileStatus::Done; }
  explicit operator bool() const { return done(); }
};

// The file behind a name: its directory, opened, and its name in there.
struct OwnFilePlace {
  OwnFd directory;       // the directory that holds the file (or would)
  std::string name;      // its name in `directory`, no slash
  bool exists = false;   // a file (of any kind) stands at the name
  struct stat info {};   // its status, when it exists (not followed)
  bool viaLink = false;  // reached through at least one symbolic link
};

// Looks `path` up under the rule above. `path` is "<directory>/<name>"; the
// directory part is taken as it is (it is the program's start directory).
// Returns Done with `place` filled; Missing with `place` filled for creating
// the file (at the name itself, or at the missing target of a chain of the
// user's own links: a link of someone else that leads nowhere has no target
// owner to vouch for it and is UntrustedLink); UntrustedLink; or Failed
// (ELOOP for a chain of more than 40 links, EISDIR for a name or link that
// names a directory, ENOENT for a link into a folder that does not exist).
OwnFileResult FindOwnFile(const std::string& path, OwnFilePlace& place);

}  // namespace trelvik::app
