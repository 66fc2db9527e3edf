// A page's new text written to its temporary while the step builds it: the
// file gets exactly the step's result, a page left during its step keeps
// its text and leaves nothing behind, a failed write loses nothing, and
// early bytes that are not the front of the chosen text are never used.

#include "batch/early_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "batch/batch_run.h"
#include "batch/recording_frontend.h"
#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

using testing::FileSizeLimit;
using testing::ReadAll;
using testing::RecordingFrontend;
using testing::TempDir;
using testing::VectorEntryList;

// About `megabytes` MB of cp1252 text with umlauts and comments on every
// line: several strides of hand-over for both operations.
std::string LargePage(std::size_t megabytes) {
  std::string page = "<html><head><title>Gro\xDF</title></head><body>\n";
  for (int line = 0; page.size() < (megabytes << 20); ++line)
    page += "<p>Zeile " + std::to_string(line) +
            ": Gr\xFC\xDF"
            "e an \xC4rzte und \xD6"
            "fen<!-- Notiz " +
            std::to_string(line) + " --> und so weiter</p>\n";
  return page + "</body></html>\n";
}

// What the step makes of `page` in memory.
std::string StepResult(Operation operation, const std::string& page) {
  testing::RecordingHost host;
  Progress progress(host);
  TransformOptions options;
  options.encoding = TextEncoding::Cp1252;
  std::string result;
  if (operation == Operation::Umlauts)
    UmlautStepFrom(page, result, options, progress);
  else
    CommentsStepFrom(page, result, options, progress, "x");
  return result;
}

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

struct PageRun {
  TempDir dir;
  RecordingFrontend frontend;
  VectorEntryList list;
  std::string path;

  explicit PageRun(const std::string& page) {
    list.dir = dir.path();
    list.names = {"seite.htm"};
    list.selected = {true};
    path = dir.write("seite.htm", page);
    frontend.writesAsBuilt = true;
  }
  RunSummary run(Operation operation) {
    BatchRun batch(operation, frontend);
    frontend.attach(batch);
    return batch.run(list);
  }
};

TEST(EarlyWrite, TheFileGetsExactlyTheStepsResult) {
  const std::string page = LargePage(9);
  for (const Operation operation : {Operation::Umlauts, Operation::Comments}) {
    SCOPED_TRACE(operation == Operation::Umlauts ? "umlauts" : "comments");
    PageRun r(page);
    const RunSummary summary = r.run(operation);
    EXPECT_EQ(summary.written, 1u);
    const std::string written = ReadAll(r.path);
    EXPECT_TRUE(written == StepResult(operation, page)) << "sizes " << written.size();
    EXPECT_TRUE(ReadAll(r.path + ".kesto_backup") == page);
    EXPECT_EQ(Names(r.dir.path()), (std::set<std::string>{"seite.htm", "seite.htm.kesto_backup"}));
  }
}

// Comment removal sets its gauge while it builds: skip and abort meet it
// after several strides were written.
TEST(EarlyWrite, APageLeftDuringItsStepKeepsItsText) {
  const std::string page = LargePage(9);
  for (const AbortState press : {AbortState::SkipFile, AbortState::AbortRun}) {
    PageRun r(page);
    r.frontend.backup = false;
    r.frontend.pressFile = "seite.htm";
    r.frontend.pressGauge = 80;
    r.frontend.pressState = press;
    const RunSummary summary = r.run(Operation::Comments);
    EXPECT_EQ(summary.written, 0u);
    EXPECT_TRUE(ReadAll(r.path) == page);
    EXPECT_EQ(Names(r.dir.path()), (std::set<std::string>{"seite.htm"}));
  }
}

// The file system takes 3 MB of the 9 MB result: the early write fails
// within the step, the write after it fails again and names the failure.
TEST(EarlyWrite, AFailedWriteLosesNothing) {
  const std::string page = LargePage(9);
  PageRun r(page);
  r.frontend.backup = false;
  RunSummary summary;
  {
    FileSizeLimit limit(3 << 20);
    summary = r.run(Operation::Umlauts);
  }
  EXPECT_EQ(summary.written, 0u);
  EXPECT_EQ(summary.end, RunEnd::Failed);
  ASSERT_EQ(r.frontend.messages.size(), 1u);
  EXPECT_EQ(r.frontend.messages[0].id, MessageId::SaveFailed);
  EXPECT_TRUE(ReadAll(r.path) == page);
  EXPECT_EQ(Names(r.dir.path()), (std::set<std::string>{"seite.htm"}));
}

// The size of a page large enough for hand-overs.
constexpr std::size_t kLargePage = std::size_t{64} << 20;

TEST(EarlyWrite, EarlyBytesAreUsedOnlyAsTheFrontOfTheChosenText) {
  const TempDir dir;
  const std::string path = dir.write("seite.htm", "alt");
  const std::string text = std::string(5000, 'a') + std::string(5000, 'b');
  struct Case {
    const char* name;
    std::string chosen;
    bool used;
  };
  const Case cases[] = {
      {"the text handed over, grown", text + "cc", true},
      {"exactly the text handed over", text, true},
      {"another text of the same size", std::string(10000, 'x'), false},
      {"a text shorter than what was written", text.substr(0, 9000), false},
  };
  // Nothing handed over: the temporary takes the whole text.
  {
    LockedPage page;
    ASSERT_EQ(page.open(PageRef{path}).problem, PageProblem::None);
    EarlyWrite early;
    early.start(page, kLargePage);
    NewFile staged;
    int error = -1;
    ASSERT_TRUE(early.finish("kurz", staged, error));
    EXPECT_EQ(error, 0);
    ASSERT_EQ(staged.commit("kurz.htm"), 0);
    EXPECT_EQ(ReadAll(dir.file("kurz.htm")), "kurz");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockedPage page;
    ASSERT_EQ(page.open(PageRef{path}).problem, PageProblem::None);
    std::string read;
    ASSERT_EQ(page.read(read), 0);
    EarlyWrite early;
    early.start(page, kLargePage);
    ASSERT_NE(early.tap(), nullptr);
    early.tap()->take(std::string_view(text).substr(0, 4000));
    early.tap()->take(text);
    NewFile staged;
    int error = -1;
    EXPECT_EQ(early.finish(c.chosen, staged, error), c.used);
    if (!c.used) continue;
    EXPECT_EQ(error, 0);
    ASSERT_EQ(staged.commit("neu.htm"), 0);
    EXPECT_EQ(ReadAll(dir.file("neu.htm")), c.chosen);
  }
}

}  // namespace
}  // namespace trelvik
