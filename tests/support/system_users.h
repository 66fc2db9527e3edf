#pragma once
// Real accounts of this machine for tests that play its other users: a
// colleague in a shared group, an attacker who owns a corner of a tree that
// the superuser processes. They are made with useradd/groupadd the first
// time a test asks (only the superuser can), so that the user database
// knows them as it knows real people, and kept for later test runs.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace trelvik::testing {

struct SystemUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;  // primary group
};

namespace detail {

// Runs an account tool; the user database is locked by one writer at a
// time, so a test run that makes accounts in parallel tries again.
inline void RunAccountTool(const std::string& command) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace detail

// The group `name`, made when missing; nullopt where that is impossible.
inline std::optional<gid_t> SystemGroup(const std::string& name) {
  if (const group* g = ::getgrnam(name.c_str())) return g->gr_gid;
  if (::geteuid() != 0) return std::nullopt;
  detail::RunAccountTool("groupadd " + name);
  if (const group* g = ::getgrnam(name.c_str())) return g->gr_gid;
  return std::nullopt;
}

// The account `name` with its own primary group and the further `groups`,
// made when missing (the further groups are added when it exists).
inline std::optional<SystemUser> SystemAccount(const std::string& name,
                                               const std::vector<std::string>& groups = {}) {
  if (::geteuid() != 0) return std::nullopt;
  for (const std::string& g : groups)
    if (!SystemGroup(g)) return std::nullopt;
  if (!::getpwnam(name.c_str()))
    detail::RunAccountTool("useradd -M -U -s /usr/sbin/nologin " + name);
  for (const std::string& g : groups) detail::RunAccountTool("usermod -a -G " + g + " " + name);
  const passwd* p = ::getpwnam(name.c_str());
  if (!p) return std::nullopt;
  return SystemUser{name, p->pw_uid, p->pw_gid};
}

// The supplementary groups of `user` as the user database lists them.
inline std::vector<gid_t> GroupsOf(const SystemUser& user) {
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(user.name.c_str(), user.gid, groups.data(), &count) < 0) return {user.gid};
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

// Becomes `user` in a child process (before exec or any work of its own).
inline bool BecomeUser(const SystemUser& user) {
  const std::vector<gid_t> groups = GroupsOf(user);
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(user.gid) == 0 &&
         ::setuid(user.uid) == 0;
}

}  // namespace trelvik::testing
