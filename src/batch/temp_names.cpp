#include "batch/temp_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <utility>

#include "batch/dir_handle.h"

namespace trelvik {
namespace {

constexpr std::string_view kPrefix = ".trelvik.";
constexpr std::string_view kSuffix = ".tmp";

// Eight hex digits for this host, so that a directory shared over the network
// is cleaned only of the temporaries of processes this host can see.
const std::string& HostTag() {
  static const std::string tag = [] {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char* p = host; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", h);
    return std::string(text);
  }();
  return tag;
}

// This process's id, asked for once per process: a child made by fork()
// asks again (the handler forgets it there).
long OwnPid() {
  static std::atomic<long> pid{0};
  static const bool forgottenInChildren =
      ::pthread_atfork(nullptr, nullptr, [] { pid.store(0, std::memory_order_relaxed); }) == 0;
  if (!forgottenInChildren) return static_cast<long>(::getpid());
  long known = pid.load(std::memory_order_relaxed);
  if (known == 0) {
    known = static_cast<long>(::getpid());
    pid.store(known, std::memory_order_relaxed);
  }
  return known;
}

bool ProcessRuns(long pid) {
  if (pid <= 0) return true;  // not ours to judge
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The parts of a temporary's name: <host>.<pid>.<inode>.<random>.
struct TempNameParts {
  std::string_view host;
  long pid = 0;
  unsigned long long ino = 0;
};

bool NextField(std::string_view& rest, std::string_view& field) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  field = rest.substr(0, dot);
  rest.remove_prefix(dot + 1);
  return true;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value, int base) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool SplitTempName(std::string_view name, TempNameParts& parts) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  std::string_view pid, ino;
  return NextField(name, parts.host) && NextField(name, pid) && NextField(name, ino) &&
         ParseNumber(pid, parts.pid, 10) && ParseNumber(ino, parts.ino, 16) &&
         name.find('.') == std::string_view::npos && !name.empty();
}

}  // namespace

std::string NewTempName(ino_t ino) {
  static std::atomic<std::uint64_t> counter{std::random_device{}()};
  char text[128];
  std::snprintf(text, sizeof text, ".trelvik.%s.%ld.%llx.%016llx.tmp", HostTag().c_str(), OwnPid(),
                static_cast<unsigned long long>(ino),
                static_cast<unsigned long long>(counter.fetch_add(0x9E3779B97F4A7C15ull)));
  return text;
}

bool IsStaleTempName(std::string_view name) {
  TempNameParts parts;
  if (!SplitTempName(name, parts) || parts.host != HostTag()) return false;
  if (parts.pid == OwnPid()) return false;
  return !ProcessRuns(parts.pid);
}

bool IsProvablyStaleTemp(const DirHandle& dir, std::string_view name) {
  TempNameParts parts;
  if (!IsStaleTempName(name) || !SplitTempName(name, parts)) return false;
  struct stat st;
  const std::string entry(name);
  if (::fstatat(dir.fd(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const uid_t me = ::geteuid();
  return S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         static_cast<unsigned long long>(st.st_ino) == parts.ino && (me == 0 || st.st_uid == me);
}

void RemoveStaleTemps(const DirHandle& dir) {
  static std::mutex mutex;
  // By path and identity: a directory removed and another made later may
  // get the same inode number.
  static std::set<std::pair<FileId, std::string>> cleaned;
  // The pages of a directory come one after the other: the last directory
  // of this thread is known without a look at the set.
  thread_local std::pair<FileId, std::string> last;
  if (last.first == IdOf(dir.status()) && last.second == dir.path()) return;
  last = {IdOf(dir.status()), dir.path()};
  {
    std::lock_guard lock(mutex);
    if (!cleaned.insert(last).second) return;
  }
  const int fd = ::fcntl(dir.fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return;
  DIR* stream = ::fdopendir(fd);
  if (stream) ::rewinddir(stream);  // the offset is shared with the original
  if (!stream) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(stream)) {
    if (entry->d_name[0] != '.') continue;
    if (IsProvablyStaleTemp(dir, entry->d_name)) ::unlinkat(dir.fd(), entry->d_name, 0);
  }
  ::closedir(stream);
}

}  // namespace trelvik
