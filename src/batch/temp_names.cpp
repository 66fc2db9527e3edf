#include "batch/temp_names.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

#include "batch/unique_fd.h"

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

bool ProcessRuns(long pid) {
  if (pid <= 0) return true;  // not ours to judge
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string NewTempName() {
  static std::atomic<std::uint64_t> counter{std::random_device{}()};
  char text[96];
  std::snprintf(text, sizeof text, ".trelvik.%s.%ld.%016llx.tmp", HostTag().c_str(),
                static_cast<long>(::getpid()),
                static_cast<unsigned long long>(counter.fetch_add(0x9E3779B97F4A7C15ull)));
  return text;
}

bool IsStaleTempName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  // <host>.<pid>.<random>
  std::size_t dot1 = name.find('.');
  if (dot1 == std::string_view::npos || name.substr(0, dot1) != HostTag()) return false;
  std::string_view rest = name.substr(dot1 + 1);
  std::size_t dot2 = rest.find('.');
  if (dot2 == std::string_view::npos) return false;
  long pid = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot2, pid);
  if (ec != std::errc() || end != rest.data() + dot2) return false;
  if (pid == static_cast<long>(::getpid())) return false;
  return !ProcessRuns(pid);
}

void RemoveStaleTemps(const std::string& directory) {
  static std::mutex mutex;
  static std::set<std::string> cleaned;
  {
    std::lock_guard lock(mutex);
    if (!cleaned.insert(directory).second) return;
  }
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') continue;
    if (IsStaleTempName(entry->d_name)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace trelvik
