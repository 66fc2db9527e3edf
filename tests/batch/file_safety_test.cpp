// What the file layer does with the odd things people's folders hold: links
// and FIFOs planted at the backup's name, links to the page owned by someone
// else, pages locked by another run, hard links, attributes and ACLs, files
// that are no text, and the temporaries of runs that died.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "batch/batch_run.h"
#include "batch/locked_page.h"
#include "batch/recording_frontend.h"
#include "batch/restore_page.h"
#include "batch/temp_names.h"
#include "batch/text_file.h"
#include "batch/tree_walk.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/umlaut_page.h"

namespace trelvik {
namespace {

using namespace std::string_literals;
using testing::FileSizeLimit;
using testing::ReadAll;
using testing::RecordingFrontend;
using testing::RunningAsRoot;
using testing::TempDir;
using testing::VectorEntryList;

using testing::kDone;
using testing::kPage;
// Ids no account of this machine uses; the kernel needs no names for them.
constexpr uid_t kOtherUser = 54321, kThirdUser = 54322;
constexpr gid_t kSharedGroup = 54330, kOwnGroup = 54331;

struct PageRun {
  TempDir dir;
  RecordingFrontend frontend;
  VectorEntryList list;
  PageRun() {
    list.dir = dir.path();
    frontend.backup = true;
  }
  void select(const std::string& name) {
    list.names.push_back(name);
    list.selected.push_back(true);
  }
  RunSummary go(Operation op = Operation::Umlauts) {
    BatchRun batch(op, frontend);
    frontend.attach(batch);
    return batch.run(list);
  }
  std::vector<MessageId> ids() const {
    std::vector<MessageId> ids;
    for (const Message& m : frontend.messages) ids.push_back(m.id);
    return ids;
  }
};

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child process with the given ids; returns its exit code.
int AsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
      ::_exit(120);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whatever stands at the backup's name is replaced by a regular file holding
// the original; a file that a planted link points to stays as it was.
TEST(FileSafety, BackupReplacesWhatStandsAtItsNameByName) {
  struct Case {
    const char* what;
    std::function<void(const std::string& backup, const std::string& victim)> plant;
  };
  const Case cases[] = {
      {"link to another file",
       [](const std::string& b, const std::string& v) {
         ASSERT_EQ(::symlink(v.c_str(), b.c_str()), 0);
       }},
      {"dangling link",
       [](const std::string& b, const std::string& v) {
         ASSERT_EQ(::symlink((v + ".nowhere").c_str(), b.c_str()), 0);
       }},
      {"FIFO",
       [](const std::string& b, const std::string&) { ASSERT_EQ(::mkfifo(b.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageRun run;
    TempDir elsewhere;
    std::string victim = elsewhere.write("passwd", "root:x:0:0\n");
    ::chmod(victim.c_str(), 0600);
    std::string page = run.dir.write("a.htm", kPage);
    c.plant(page + ".kesto_backup", victim);
    run.select("a.htm");
    RunSummary s = run.go();
    EXPECT_EQ(s.written, 1u);
    EXPECT_TRUE(run.frontend.messages.empty());
    EXPECT_EQ(ReadAll(victim), "root:x:0:0\n");
    EXPECT_EQ(StatOf(victim).st_mode & 07777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(victim + ".nowhere"));
    EXPECT_TRUE(S_ISREG(StatOf(page + ".kesto_backup").st_mode));
    EXPECT_EQ(ReadAll(page + ".kesto_backup"), kPage);
    EXPECT_EQ(ReadAll(page), kDone);
  }
}

// The backup is made when the file's work ends: a replaced page's old file
// becomes the backup; a page that stays (nothing chosen in the review, or
// skipped) gets a copy, never a second name of itself.
TEST(FileSafety, BackupIsTheOldFileWhenReplacedAndACopyOtherwise) {
  struct Case {
    const char* what;
    ResultChoice choice;
    AbortState press;  // GoOn, or skip at gauge 50
    bool replaced;
  };
  for (Case c : {Case{"written", ResultChoice::WriteModified, AbortState::GoOn, true},
                 Case{"nothing chosen", ResultChoice::WriteNothing, AbortState::GoOn, false},
                 Case{"skipped", ResultChoice::WriteModified, AbortState::SkipFile, false}}) {
    SCOPED_TRACE(c.what);
    PageRun run;
    std::string page = run.dir.write("a.htm", kPage);
    const ino_t before = StatOf(page).st_ino;
    run.select("a.htm");
    run.frontend.preview = true;
    run.frontend.choice = c.choice;
    if (c.press != AbortState::GoOn) {
      run.frontend.pressFile = "a.htm";
      run.frontend.pressGauge = 50;
      run.frontend.pressState = c.press;
    }
    run.go();
    EXPECT_EQ(ReadAll(page + ".kesto_backup"), kPage);
    EXPECT_EQ(ReadAll(page), c.replaced ? kDone : kPage);
    EXPECT_EQ(StatOf(page + ".kesto_backup").st_ino == before, c.replaced);
    EXPECT_NE(StatOf(page + ".kesto_backup").st_ino, StatOf(page).st_ino);
    EXPECT_EQ(StatOf(page).st_nlink, 1u);
  }
}

TEST(FileSafety, DirectoryAtTheBackupsNameIsABackupFailureWithItsReason) {
  TempDir dir;
  std::string page = dir.write("a.htm", kPage);
  std::filesystem::create_directory(page + ".kesto_backup");
  LockedPage locked;
  ASSERT_EQ(locked.open(page).problem, PageProblem::None);
  EXPECT_EQ(BackupLockedPage(locked), EISDIR);
  EXPECT_EQ(ReadAll(page), kPage);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.htm", "a.htm.kesto_backup"}));
}

// A link to the page is followed only when it belongs to the user running
// the program or to the owner of its target.
TEST(FileSafety, LinkToThePageIsFollowedOnlyWhenTrusted) {
  if (!RunningAsRoot()) GTEST_SKIP() << "links owned by other users need the superuser";
  struct Case {
    uid_t linkOwner, targetOwner;
    bool followed;
  };
  for (Case c : {Case{kOtherUser, 0, false}, Case{0, kOtherUser, true},
                 Case{kOtherUser, kOtherUser, true}}) {
    SCOPED_TRACE(std::to_string(c.linkOwner) + " -> " + std::to_string(c.targetOwner));
    PageRun run;
    TempDir outside;
    std::string target = outside.write("target.htm", kPage);
    ASSERT_EQ(::chown(target.c_str(), c.targetOwner, 0), 0);
    std::string link = run.dir.file("page.htm");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
    run.select("page.htm");
    RunSummary s = run.go();
    if (c.followed) {
      EXPECT_EQ(s.written, 1u);
      EXPECT_EQ(ReadAll(target), kDone);
      EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
      EXPECT_EQ(StatOf(target).st_uid, c.targetOwner);
    } else {
      EXPECT_EQ(run.ids(), std::vector<MessageId>{MessageId::UntrustedLink});
      EXPECT_EQ(s.refused, 1u);
      EXPECT_EQ(ReadAll(target), kPage);
      EXPECT_FALSE(std::filesystem::exists(link + ".kesto_backup"));
    }
  }
}

// Two runs over the same files at once act as if one ran after the other:
// every file gets both edits, and each backup holds what its run found.
TEST(FileSafety, ConcurrentRunsOverTheSameFilesLoseNoEdit) {
  TempDir dir;
  const std::string page =
      "<!-- note --><p>Gr\xFC\xDF"
      "e</p>";
  const std::string bothDone = "<p>Gr&uuml;&szlig;e</p>";
  const std::string umlautsDone = "<!-- note --><p>Gr&uuml;&szlig;e</p>";
  const std::string commentsDone =
      "<p>Gr\xFC\xDF"
      "e</p>";
  constexpr int kFiles = 150;
  VectorEntryList list;
  list.dir = dir.path();
  for (int i = 0; i < kFiles; ++i) {
    list.names.push_back("p" + std::to_string(i) + ".htm");
    list.selected.push_back(true);
    dir.write(list.names.back(), page);
  }
  auto runOne = [&](Operation op) {
    RecordingFrontend frontend;
    BatchRun batch(op, frontend);
    frontend.attach(batch);
    RunSummary s = batch.run(list);
    EXPECT_EQ(s.written, static_cast<std::size_t>(kFiles));
    for (const Message& m : frontend.messages) ADD_FAILURE() << m.text;
  };
  std::thread a(runOne, Operation::Umlauts), b(runOne, Operation::Comments);
  a.join(), b.join();
  for (const std::string& name : list.names) {
    ASSERT_EQ(ReadAll(dir.file(name)), bothDone) << name;
    std::string backup = ReadAll(dir.file(name) + ".kesto_backup");
    // The later run's backup: the earlier run's result.
    EXPECT_TRUE(backup == umlautsDone || backup == commentsDone) << name;
  }
}

TEST(FileSafety, LockedPageIsBusyAfterTheWait) {
  TempDir dir;
  std::string path = dir.write("a.htm", kPage);
  LockedPage holder;
  ASSERT_EQ(holder.open(path).problem, PageProblem::None);
  LockedPage second;
  int waits = 0;
  PageOpenResult r = second.open(
      path, [&] { return ++waits < 3; }, std::chrono::seconds(5));
  EXPECT_EQ(r.problem, PageProblem::Busy);
  EXPECT_EQ(waits, 3);
  holder.close();
  EXPECT_EQ(second.open(path).problem, PageProblem::None);
}

// A page that another run replaced while we waited for its lock is opened
// again under its name: we never work on the old, unlinked file.
TEST(FileSafety, PageReplacedDuringTheWaitIsOpenedAnew) {
  TempDir dir;
  std::string path = dir.write("a.htm", "old");
  LockedPage holder;
  ASSERT_EQ(holder.open(path).problem, PageProblem::None);
  std::string held;
  ASSERT_EQ(holder.read(held), 0);
  std::thread replacer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReplaceLockedPage(holder, "new"), 0);
    holder.close();
  });
  LockedPage waiter;
  ASSERT_EQ(waiter.open(path).problem, PageProblem::None);
  replacer.join();
  std::string bytes;
  ASSERT_EQ(waiter.read(bytes), 0);
  EXPECT_EQ(bytes, "new");
}

TEST(FileSafety, ExtendedAttributesAndAclSurviveTheWriteBack) {
  TempDir dir;
  std::string path = dir.write("a.htm", kPage);
  if (::setxattr(path.c_str(), "user.trelvik.note", "kept", 4, 0) != 0)
    GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
  // An access list: owner rw, user 54321 r, group r, mask r, others nothing.
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  const std::uint32_t version = 2;
  const Entry entries[] = {
      {0x01, 6, ~0u}, {0x02, 4, kOtherUser}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
  std::string acl(reinterpret_cast<const char*>(&version), 4);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  const bool aclSet =
      ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  RecordingFrontend frontend;
  frontend.backup = false;
  BatchRun batch(Operation::Umlauts, frontend);
  frontend.attach(batch);
  ASSERT_EQ(batch.processFile(path), FileOutcome::Written);
  EXPECT_EQ(ReadAll(path), kDone);
  char value[16] = {};
  EXPECT_EQ(::getxattr(path.c_str(), "user.trelvik.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  if (aclSet) {
    std::string back(64, '\0');
    ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", back.data(), back.size());
    ASSERT_GT(n, 0);
    back.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(back, acl);
  }
}

// Someone who may write a colleague's file but cannot give the new file the
// colleague as owner keeps at least the group and the mode; where the group
// cannot be kept, or the colleague (here unknown to the user database, so
// only what everyone may counts) would lose access, the file stays.
TEST(FileSafety, OwnerGroupAndModeAsAMemberOfASharedGroup) {
  if (!RunningAsRoot()) GTEST_SKIP() << "other users' files need the superuser to set up";
  struct Case {
    const char* what;
    mode_t mode;
    std::vector<gid_t> writerGroups;
    bool replaced;
  };
  const Case cases[] = {
      {"member of the file's group, owner would lose access", 0660, {kSharedGroup}, false},
      {"member of the file's group, everyone may read and write", 0666, {kSharedGroup}, true},
      {"not a member, group would be lost", 0676, {kSharedGroup + 7}, false},
      {"not a member, everyone may write anyway", 0666, {kSharedGroup + 7}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    std::string path = dir.write("a.htm", kPage);
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kSharedGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    int result = AsUser(kThirdUser, kOwnGroup, c.writerGroups,
                        [&] { return WriteTextFileSafely(path, "new") == 0 ? 0 : 1; });
    struct stat st = StatOf(path);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    if (c.replaced) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(ReadAll(path), "new");
      if (c.writerGroups.front() == kSharedGroup) {
        EXPECT_EQ(st.st_gid, kSharedGroup);
      }
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(ReadAll(path), kPage);
      EXPECT_EQ(st.st_uid, kOtherUser);
      EXPECT_EQ(st.st_gid, kSharedGroup);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.htm"});
  }
}

TEST(FileSafety, HardLinkedFileIsRewrittenThroughItsInodeOnceBackedUp) {
  PageRun run;
  std::string a = run.dir.write("a.htm", kPage);
  std::string b = run.dir.file("b.htm");
  ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
  run.select("a.htm");
  run.select("b.htm");
  RunSummary s = run.go();
  EXPECT_EQ(ReadAll(a), kDone);
  EXPECT_EQ(ReadAll(b), kDone);
  EXPECT_EQ(StatOf(a).st_ino, StatOf(b).st_ino);  // still one file
  EXPECT_EQ(ReadAll(a + ".kesto_backup"), kPage);
  // The second name is the same file, already done: not converted twice.
  EXPECT_EQ(run.ids(), std::vector<MessageId>{MessageId::AlreadyDone});
  EXPECT_FALSE(std::filesystem::exists(b + ".kesto_backup"));
  EXPECT_EQ(s.written, 1u);
}

TEST(FileSafety, HardLinkedFileWithoutBackupSaysTheOtherNamesKeepTheOldText) {
  PageRun run;
  run.frontend.backup = false;
  std::string a = run.dir.write("a.htm", kPage);
  std::string b = run.dir.file("b.htm");
  ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
  BatchRun batch(Operation::Umlauts, run.frontend);
  run.frontend.attach(batch);
  EXPECT_EQ(batch.processFile(a), FileOutcome::WrittenOnlyHere);
  EXPECT_EQ(ReadAll(a), kDone);
  EXPECT_EQ(ReadAll(b), kPage);
  ASSERT_EQ(run.ids(), std::vector<MessageId>{MessageId::OtherNamesKeepOld});
  EXPECT_NE(run.frontend.messages[0].text.find("einen weiteren Namen"), std::string::npos);
}

// A run that ended between the backup's link and the rename leaves the page
// with its backup as its second name. That name is no other name of the
// page's own: the next run replaces the page by name as usual, with backup
// or without, and each ends with one name.
TEST(FileSafety, ABackupThatIsTheSecondNameOfItsPageIsNoOtherName) {
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "with backup" : "without backup");
    PageRun run;
    run.frontend.backup = backup;
    const std::string a = run.dir.write("a.htm", kPage);
    ASSERT_EQ(::link(a.c_str(), (a + ".kesto_backup").c_str()), 0);
    BatchRun batch(Operation::Umlauts, run.frontend);
    run.frontend.attach(batch);
    EXPECT_EQ(batch.processFile(a), FileOutcome::Written);
    EXPECT_TRUE(run.ids().empty());
    EXPECT_EQ(ReadAll(a), kDone);
    EXPECT_EQ(ReadAll(a + ".kesto_backup"), kPage);
    EXPECT_EQ(StatOf(a).st_nlink, 1u);
    EXPECT_EQ(StatOf(a + ".kesto_backup").st_nlink, 1u);
  }
}

TEST(FileSafety, WhatIsNoTextIsRefusedUntouchedUnlessCodePage1252IsGiven) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // nullptr: processed
  };
  const std::string late = std::string(70000, 'a') + '\0' + "\xE4";
  const Case cases[] = {
      {"UTF-16 LE", "\xFF\xFE<\0p\0>\0"s, "UTF-16"},
      {"UTF-16 BE", "\xFE\xFF\0<\0p\0>"s, "UTF-16"},
      {"UTF-32 LE", "\xFF\xFE\0\0<\0\0\0"s, "UTF-32"},
      {"UTF-32 BE", "\0\0\xFE\xFF\0\0\0<"s, "UTF-32"},
      {"NUL bytes", std::string(1000, '\0'), "Null-Bytes"},
      {"NUL after 64 KiB", late, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageRun run;
    std::string path = run.dir.write("a.htm", c.bytes);
    run.select("a.htm");
    RunSummary s = run.go();
    if (c.reason) {
      ASSERT_EQ(run.ids(), std::vector<MessageId>{MessageId::NotAText});
      EXPECT_NE(run.frontend.messages[0].text.find(c.reason), std::string::npos);
      EXPECT_EQ(s.refused, 1u);
      EXPECT_EQ(ReadAll(path), c.bytes);
      EXPECT_FALSE(std::filesystem::exists(path + ".kesto_backup"));
    } else {
      EXPECT_EQ(s.written, 1u);
    }
    // Code page 1252 given: the bytes are processed by the byte model.
    PageRun given;
    given.frontend.options.encoding = TextEncoding::Cp1252;
    path = given.dir.write("a.htm", c.bytes + "\xE4");
    given.select("a.htm");
    EXPECT_EQ(given.go().written, 1u);
    EXPECT_TRUE(ReadAll(path).ends_with("&auml;"));
  }
}

TEST(FileSafety, SpecialFileAtItsTurnIsRefusedWithoutReading) {
  PageRun run;
  ASSERT_EQ(::mkfifo(run.dir.file("fifo.htm").c_str(), 0644), 0);
  std::string b = run.dir.write("b.htm", kPage);
  run.select("fifo.htm");
  run.select("b.htm");
  RunSummary s = run.go();  // a blocking open or read of the FIFO would hang here
  EXPECT_EQ(run.ids(), std::vector<MessageId>{MessageId::NotRegularFile});
  EXPECT_EQ(s.refused, 1u);
  EXPECT_EQ(ReadAll(b), kDone);
  EXPECT_FALSE(std::filesystem::exists(run.dir.file("fifo.htm.kesto_backup")));
}

TEST(FileSafety, OverlongPathsAndLinkLoopsHaveTheirOwnMessages) {
  PageRun run;
  ASSERT_EQ(::symlink("loop2.htm", run.dir.file("loop1.htm").c_str()), 0);
  ASSERT_EQ(::symlink("loop1.htm", run.dir.file("loop2.htm").c_str()), 0);
  run.select("loop1.htm");
  run.select(std::string(300, 'x') + ".htm");     // a name longer than 255 bytes
  run.select(std::string(5000, 'y') + "/a.htm");  // a path longer than 4096
  run.go();
  EXPECT_EQ(run.ids(), (std::vector<MessageId>{MessageId::LinkLoop, MessageId::PathTooLong,
                                               MessageId::PathTooLong}));
  for (const Message& m : run.frontend.messages)
    EXPECT_EQ(m.text.find("existiert nicht"), std::string::npos);
}

TEST(FileSafety, NothingOfANewTextIsVisibleBeforeItsRename) {
  TempDir dir;
  std::string path = dir.write("a.htm", "old");
  int error = 0;
  {
    FileSizeLimit limit(3);
    error = WriteTextFileSafely(path, "longer new text");
  }
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.htm"});
  SharedDir handle;
  ASSERT_EQ(OpenDirectory(dir.path(), std::nullopt, handle), 0);
  NewFile pending;
  ASSERT_EQ(pending.create(handle), 0);
  ASSERT_EQ(pending.write("half"), 0);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.htm"});
}

// What a walk of `root` finds.
WalkResult Walked(const std::string& root) {
  WalkOptions options;
  SeenPages seen;
  WalkResult walked;
  WalkTree(root, options, seen, walked);
  return walked;
}

// The directory site/sub moves to site/sub.alt, and a link to ../secret
// takes its place.
void SwapForLinkToSecret(const TempDir& dir) {
  std::filesystem::rename(dir.file("site/sub"), dir.file("site/sub.alt"));
  ASSERT_EQ(::symlink("../secret", dir.file("site/sub").c_str()), 0);
}

// A directory that the walk saw and that is a link to elsewhere when its
// page's turn comes is refused by name, for a run and for restore; nothing
// behind the link is read or written.
TEST(FileSafety, ADirectorySwappedForALinkAfterTheWalkIsRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("site/sub"));
  std::filesystem::create_directory(dir.file("secret"));
  dir.write("site/sub/a.htm", kPage);
  dir.write("site/sub/a.htm.kesto_backup", kPage);
  const std::string secret = dir.write("secret/a.htm", "<p>geheim \xE4</p>");
  dir.write("secret/a.htm.kesto_backup", "<p>gepflanzt</p>");
  const WalkResult walked = Walked(dir.file("site"));
  ASSERT_EQ(walked.pages.size(), 1u);
  SwapForLinkToSecret(dir);

  RecordingFrontend frontend;
  frontend.backup = true;
  BatchRun run(Operation::Umlauts, frontend);
  frontend.attach(run);
  EXPECT_EQ(run.processFile(walked.pages[0]), FileOutcome::Refused);
  ASSERT_EQ(frontend.messages.size(), 1u);
  EXPECT_EQ(frontend.messages[0].id, MessageId::PageReplaced);
  DeferredCommits commits;
  const RestoreResult restored = RestorePage(walked.pages[0], false, commits);
  EXPECT_EQ(restored.status, RestoreStatus::Failed);
  EXPECT_EQ(restored.error, kDirectoryReplaced);
  EXPECT_EQ(ReadAll(secret), "<p>geheim \xE4</p>");
  EXPECT_EQ(Entries(dir.file("secret")), (std::vector<std::string>{"a.htm", "a.htm.kesto_backup"}));
}

// Once a page of a directory is open, the run keeps that directory's handle
// for its next pages: a swap of the directory for a link after that leads
// nowhere either; the next page is done in the directory the walk saw.
TEST(FileSafety, ADirectorySwappedBetweenItsPagesKeepsTheRunInTheWalkedOne) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("site/sub"));
  std::filesystem::create_directory(dir.file("secret"));
  dir.write("site/sub/a.htm", kPage);
  dir.write("site/sub/b.htm", kPage);
  const std::string secret = dir.write("secret/b.htm", "<p>geheim \xE4</p>");
  const WalkResult walked = Walked(dir.file("site"));
  ASSERT_EQ(walked.pages.size(), 2u);

  RecordingFrontend frontend;
  frontend.backup = true;
  BatchRun run(Operation::Umlauts, frontend);
  frontend.attach(run);
  EXPECT_EQ(run.processFile(walked.pages[0]), FileOutcome::Written);
  SwapForLinkToSecret(dir);
  EXPECT_EQ(run.processFile(walked.pages[1]), FileOutcome::Written);
  EXPECT_TRUE(frontend.messages.empty());
  EXPECT_EQ(ReadAll(dir.file("site/sub.alt/b.htm")), kDone);
  EXPECT_EQ(ReadAll(dir.file("site/sub.alt/b.htm.kesto_backup")), kPage);
  EXPECT_EQ(ReadAll(secret), "<p>geheim \xE4</p>");
  EXPECT_EQ(Entries(dir.file("secret")), std::vector<std::string>{"b.htm"});
}

// The temporaries that a killed run left under a name are removed by the
// next run in that directory, and only what such a run can have left: a
// plain file of the user's with no other name, whose inode is the one its
// name gives. Those of running processes, a second name of a page, and
// anything else that only looks like one stay.
TEST(FileSafety, OnlyProvablyStaleTemporariesAreRemoved) {
  TempDir dir;
  const std::string page = dir.write("page.htm", kPage);
  std::vector<std::string> leftByDeadRun;  // [0] its own file, [1] a name for the page
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  pid_t child = ::fork();
  if (child == 0) {
    // A dead run's real temporary: its name gives its own inode.
    const std::string own = dir.file("own");
    std::ofstream(own, std::ios::binary) << "left behind";
    struct stat st;
    ::stat(own.c_str(), &st);
    const std::string temp = NewTempName(st.st_ino);
    ::rename(own.c_str(), dir.file(temp).c_str());
    // A name of the dead run's pattern given to the page (a hard link): not
    // the dead run's file alone.
    struct stat pageSt;
    ::stat(page.c_str(), &pageSt);
    const std::string second = NewTempName(pageSt.st_ino);
    if (::link(page.c_str(), dir.file(second).c_str()) != 0) ::_exit(1);
    const std::string names = temp + "\n" + second + "\n";
    if (::write(pipeFds[1], names.data(), names.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  std::string names(256, '\0');
  names.resize(
      static_cast<std::size_t>(std::max<ssize_t>(0, ::read(pipeFds[0], names.data(), 255))));
  ::close(pipeFds[0]);
  std::size_t cut = names.find('\n');
  ASSERT_NE(cut, std::string::npos);
  const std::string deadTemp = names.substr(0, cut);
  const std::string deadLink = names.substr(cut + 1, names.size() - cut - 2);
  // A file of the dead run's name pattern that some other inode holds.
  std::string wrongInode = deadTemp;
  std::size_t inoEnd = 0;  // just past the dot that ends the inode field
  for (int dot = 0; dot < 5; ++dot) inoEnd = wrongInode.find('.', inoEnd) + 1;
  wrongInode.insert(inoEnd - 1, "0");
  dir.write(wrongInode, "someone else's");
  std::string mine = NewTempName(1);  // this process runs
  dir.write(mine, "in work");
  dir.write(".trelvik.unrelated.tmp", "not ours");

  ASSERT_EQ(WriteTextFileSafely(dir.file("a.htm"), "new"), 0);
  std::vector<std::string> expected{
      mine, ".trelvik.unrelated.tmp", deadLink, wrongInode, "a.htm", "page.htm"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(dir.path()), expected);
  EXPECT_EQ(ReadAll(dir.file(deadLink)), kPage);
}

}  // namespace
}  // namespace trelvik
