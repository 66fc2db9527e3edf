#pragma once
// Real accounts of this machine for tests of what one user can do to
// another: a group and users in it, made with groupadd/useradd when the test
// runs as root and removed again with userdel/groupdel when it ends. Names
// carry the process id, so that runs side by side do not meet. Without root
// (or without the tools) `ready()` is false and the test skips.

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace trelvik::testing {

struct TestUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;  // the user's own group
};

class TestAccounts {
 public:
  // A group `<prefix><pid>g` and one user `<prefix><pid><letter>` per letter
  // of `letters`, each with a group of its own; those among `members` (by
  // default all) are in the shared group too.
  TestAccounts(const std::string& prefix, const std::string& letters,
               const std::string& members = "*") {
    if (::geteuid() != 0) return;
    const std::string stem = prefix + std::to_string(::getpid());
    group_ = stem + "g";
    if (!Run("groupadd " + group_)) return;
    groupMade_ = true;
    const group* shared = ::getgrnam(group_.c_str());
    if (shared == nullptr) return;
    sharedGid_ = shared->gr_gid;
    for (char letter : letters) {
      TestUser user;
      user.name = stem + letter;
      const bool member = members == "*" || members.find(letter) != std::string::npos;
      if (!Run("useradd --no-create-home --user-group --shell /usr/sbin/nologin " +
               (member ? "--groups " + group_ + " " : std::string()) + user.name))
        return;
      made_.push_back(user.name);
      const passwd* entry = ::getpwnam(user.name.c_str());
      if (entry == nullptr) return;
      user.uid = entry->pw_uid;
      user.gid = entry->pw_gid;
      users_.push_back(user);
    }
    ready_ = true;
  }
  ~TestAccounts() {
    for (const std::string& name : made_) Run("userdel " + name);
    if (groupMade_) Run("groupdel " + group_);
  }
  TestAccounts(const TestAccounts&) = delete;
  TestAccounts& operator=(const TestAccounts&) = delete;

  bool ready() const { return ready_; }
  // Why the test cannot run, for its skip message.
  static const char* notReadyReason() {
    return "needs root and useradd/groupadd to make the other users of the test";
  }
  const TestUser& user(std::size_t index) const { return users_.at(index); }
  gid_t sharedGid() const { return sharedGid_; }

 private:
  // The user database takes one writer at a time: test programs that run
  // side by side try again.
  static bool Run(const std::string& command) {
    for (int attempt = 0; attempt < 30; ++attempt) {
      if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
      ::usleep(100000);
    }
    return false;
  }

  std::string group_;
  bool groupMade_ = false;
  gid_t sharedGid_ = 0;
  std::vector<std::string> made_;
  std::vector<TestUser> users_;
  bool ready_ = false;
};

// Runs `body` in a child process as `user` (with `sharedGid` among its
// groups); returns the body's result, or 120 when the
// ids could not be taken, 128 + the signal when the child was killed.
inline int RunAs(const TestUser& user, gid_t sharedGid, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {user.gid, sharedGid};
    if (::setgroups(2, groups) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
      ::_exit(120);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The supplementary groups of `user` as the user database lists them.
inline std::vector<gid_t> GroupsOf(const TestUser& user) {
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(user.name.c_str(), user.gid, groups.data(), &count) < 0) return {user.gid};
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

// Becomes `user` with the groups the user database gives it, for good (in a
// child process, before exec or any work of its own).
inline bool BecomeUser(const TestUser& user) {
  const std::vector<gid_t> groups = GroupsOf(user);
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(user.gid) == 0 &&
         ::setuid(user.uid) == 0;
}

// While it lives, this process acts as `user` (effective ids and groups,
// the shared group among them), as the desktop program's tests need, whose
// windows cannot move into a child process. Needs root; restores root.
class ActAs {
 public:
  ActAs(const TestUser& user, gid_t sharedGid) : groups_(::getgroups(0, nullptr)) {
    if (::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) std::abort();
    const gid_t groups[] = {user.gid, sharedGid};
    if (::setgroups(2, groups) != 0 || ::setegid(user.gid) != 0 || ::seteuid(user.uid) != 0)
      std::abort();
  }
  ~ActAs() {
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0)
      std::abort();
  }
  ActAs(const ActAs&) = delete;
  ActAs& operator=(const ActAs&) = delete;

 private:
  std::vector<gid_t> groups_;  // root's own, put back at the end
};

}  // namespace trelvik::testing
