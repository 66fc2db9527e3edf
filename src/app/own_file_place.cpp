#include "app/own_file_place.h"

#include <fcntl.h>

#include <utility>
#include <vector>

namespace trelvik::app {
namespace {

// As many links in a row as the kernel follows itself.
constexpr std::size_t kMaxLinks = 40;

OwnFileResult Failed(int error) { return {OwnFileStatus::Failed, error}; }

// "a/b/c" -> {"a/b", "c"}, "c" -> {"", "c"}, "/c" -> {"/", "c"}, "a/" -> {"a", ""}.
std::pair<std::string, std::string> SplitLastName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string(), path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// An empty last name (a trailing slash), "." and ".." name directories.
bool NamesADirectory(const std::string& name) {
  return name.empty() || name == "." || name == "..";
}

// The directory `path` relative to `at` ("" is `at` itself). A directory
// that may be written but not listed is opened as a bare path: files can be
// made in it, it only cannot be synced.
OwnFd OpenDirectory(int at, const std::string& path, int& error) {
  const char* name = path.empty() ? "." : path.c_str();
  int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  error = fd < 0 ? errno : 0;
  return OwnFd(fd);
}

// The text of the link `name` in `dir`, or an empty text with `error` set.
std::string ReadLinkAt(int dir, const std::string& name, int& error) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dir, name.c_str(), text.data(), text.size());
    if (n < 0) {
      error = errno;
      return {};
    }
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      error = text.empty() ? ENOENT : 0;
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// The rule: every link of the chain belongs to the user or to the owner of
// the file at its end. Without such a file only the user's own links count.
bool LinksTrusted(const std::vector<uid_t>& linkOwners, const OwnFilePlace& place) {
  const uid_t me = ::geteuid();
  for (uid_t owner : linkOwners)
    if (owner != me && !(place.exists && owner == place.info.st_uid)) return false;
  return true;
}

}  // namespace

OwnFileResult FindOwnFile(const std::string& path, OwnFilePlace& place) {
  auto [directory, name] = SplitLastName(path);
  if (NamesADirectory(name)) return Failed(EISDIR);
  int error = 0;
  place.directory = OpenDirectory(AT_FDCWD, directory, error);
  if (!place.directory.valid()) return Failed(error);
  place.name = std::move(name);
  place.exists = false;
  std::vector<uid_t> linkOwners;
  for (;;) {
    if (::fstatat(place.directory.get(), place.name.c_str(), &place.info, AT_SYMLINK_NOFOLLOW) !=
        0) {
      if (errno != ENOENT) return Failed(errno);
      break;
    }
    if (!S_ISLNK(place.info.st_mode)) {
      place.exists = true;
      break;
    }
    if (linkOwners.size() >= kMaxLinks) return Failed(ELOOP);
    linkOwners.push_back(place.info.st_uid);
    const std::string text = ReadLinkAt(place.directory.get(), place.name, error);
    if (error != 0) return Failed(error);
    auto [linkDirectory, linkName] = SplitLastName(text);
    if (NamesADirectory(linkName)) return Failed(EISDIR);
    if (!linkDirectory.empty()) {
      OwnFd next = OpenDirectory(place.directory.get(), linkDirectory, error);
      if (!next.valid()) {
        // A link into a folder that is not there: as trusted as a link that
        // leads nowhere, and never followed further.
        place.viaLink = true;
        if (!LinksTrusted(linkOwners, place)) return {OwnFileStatus::UntrustedLink, 0};
        return Failed(error);
      }
      place.directory = std::move(next);
    }
    place.name = std::move(linkName);
  }
  place.viaLink = !linkOwners.empty();
  if (!LinksTrusted(linkOwners, place)) return {OwnFileStatus::UntrustedLink, 0};
  return {place.exists ? OwnFileStatus::Done : OwnFileStatus::Missing, 0};
}

}  // namespace trelvik::app
