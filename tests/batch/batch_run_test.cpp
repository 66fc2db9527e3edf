// The per-file frame over real files in temporary directories, with a
// recording front end in the place of the dialogs.
#include "batch/batch_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "batch/recording_frontend.h"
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
using testing::WriteFile;

constexpr std::string_view kUmlautPage = testing::kPage;  // cp1252
constexpr std::string_view kUmlautDone = testing::kDone;

struct Fixture {
  TempDir dir;
  RecordingFrontend frontend;
  VectorEntryList list;

  Fixture() {
    list.dir = dir.path();
    frontend.backup = false;
  }
  std::string add(const std::string& name, std::string_view bytes, bool selected = true) {
    list.names.push_back(name);
    list.selected.push_back(selected);
    return dir.write(name, bytes);
  }
  RunSummary run(Operation op) {
    BatchRun batch(op, frontend);
    frontend.attach(batch);
    return batch.run(list);
  }
  std::vector<MessageId> messageIds() const {
    std::vector<MessageId> ids;
    for (const Message& m : frontend.messages) ids.push_back(m.id);
    return ids;
  }
};

TEST(BatchRun, NothingSelectedOnlySaysSo) {
  Fixture f;
  f.frontend.backup = true;
  std::string a = f.add("a.htm", kUmlautPage, false);
  RunSummary s = f.run(Operation::Umlauts);
  EXPECT_EQ(s.end, RunEnd::NothingSelected);
  ASSERT_EQ(f.frontend.messages.size(), 1u);
  EXPECT_EQ(f.frontend.messages[0].text, "Sie haben noch keine Datei(en) ausgewählt!");
  EXPECT_EQ(ReadAll(a), kUmlautPage);
  EXPECT_FALSE(std::filesystem::exists(a + ".kesto_backup"));
  EXPECT_TRUE(f.frontend.gauges.empty());
}

TEST(BatchRun, WithoutPreviewEverySelectedFileIsWritten) {
  Fixture f;
  std::string a = f.add("a.htm", kUmlautPage);
  std::string skipped = f.add("b.htm", kUmlautPage, false);
  std::string c = f.add("c.htm", kUmlautPage);
  RunSummary s = f.run(Operation::Umlauts);
  EXPECT_EQ(s.end, RunEnd::Completed);
  EXPECT_EQ(s.written, 2u);
  EXPECT_EQ(ReadAll(a), kUmlautDone);
  EXPECT_EQ(ReadAll(skipped), kUmlautPage);
  EXPECT_EQ(ReadAll(c), kUmlautDone);
  EXPECT_TRUE(f.frontend.messages.empty());
  EXPECT_EQ(f.frontend.runsEnded, 1);
}

// The summary tells a file written back with its own bytes from one whose
// text changed, with and without the review, whichever text is chosen.
TEST(BatchRun, SummaryCountsFilesWrittenWithTheirOwnText) {
  struct Case {
    const char* name;
    bool preview;
    ResultChoice choice;
    bool editOriginal;
    std::size_t unchanged;    // of the two files: one with umlauts, one without
    bool keepsTexts = false;  // the review says it never edits
  };
  const Case cases[] = {
      {"without review", false, ResultChoice::WriteModified, false, 1},
      {"modified taken", true, ResultChoice::WriteModified, false, 1},
      {"original taken", true, ResultChoice::WriteOriginal, false, 2},
      {"edited original taken", true, ResultChoice::WriteOriginal, true, 0},
      {"modified taken, texts kept", true, ResultChoice::WriteModified, false, 1, true},
      {"original taken, texts kept", true, ResultChoice::WriteOriginal, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.add("a.htm", kUmlautPage);
    f.add("b.htm", "<p>nichts zu tun</p>");
    f.frontend.preview = c.preview;
    f.frontend.choice = c.choice;
    f.frontend.keepsTexts = c.keepsTexts;
    if (c.editOriginal) f.frontend.edit = [](FileReview& r) { r.original += "<!-- neu -->"; };
    RunSummary s = f.run(Operation::Umlauts);
    EXPECT_EQ(s.written, 2u);
    EXPECT_EQ(s.unchanged, c.unchanged);
  }
}

TEST(BatchRun, MissingFileIsReportedAndTheRunGoesOn) {
  Fixture f;
  f.list.names.push_back("gone.htm");
  f.list.selected.push_back(true);
  std::string b = f.add("b.htm", kUmlautPage);
  RunSummary s = f.run(Operation::Umlauts);
  ASSERT_EQ(f.frontend.messages.size(), 1u);
  EXPECT_EQ(f.frontend.messages[0].text,
            "Die Datei\n\n" + f.dir.file("gone.htm") + "\n\nexistiert nicht!");
  EXPECT_EQ(s.missing, 1u);
  EXPECT_EQ(ReadAll(b), kUmlautDone);
}

TEST(BatchRun, FileDeletedDuringTheRunIsMissingAtItsTurn) {
  Fixture f;
  std::string a = f.add("a.htm", kUmlautPage);
  std::string b = f.add("b.htm", kUmlautPage);
  std::string c = f.add("c.htm", kUmlautPage);
  f.frontend.onGauge = [&](const std::string& path, int gauge) {
    if (path == a && gauge == 50) std::filesystem::remove(b);
  };
  RunSummary s = f.run(Operation::Umlauts);
  EXPECT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::FileMissing});
  EXPECT_EQ(s.written, 2u);
  EXPECT_EQ(ReadAll(c), kUmlautDone);
}

TEST(BatchRun, BackupIsReplacedWithTheFileAsItWasBeforeTheRun) {
  Fixture f;
  f.frontend.backup = true;
  std::string a = f.add("a.htm", kUmlautPage);
  f.dir.write("a.htm.kesto_backup", "an old backup");
  f.run(Operation::Umlauts);
  EXPECT_EQ(ReadAll(a + ".kesto_backup"), kUmlautPage);
  EXPECT_EQ(ReadAll(a), kUmlautDone);
}

TEST(BatchRun, FailedBackupAsksAndNoSkipsTheFile) {
  for (bool yes : {false, true}) {
    Fixture f;
    f.frontend.backup = true;
    f.frontend.answers[MessageId::BackupFailed] = yes;
    std::string a = f.add("a.htm", kUmlautPage);
    std::string b = f.add("b.htm", kUmlautPage);
    // A directory in the place of the backup makes the copy fail.
    std::filesystem::create_directory(a + ".kesto_backup");
    RunSummary s = f.run(Operation::Umlauts);
    ASSERT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::BackupFailed});
    EXPECT_EQ(f.frontend.messages[0].kind, MessageKind::Question);
    EXPECT_NE(f.frontend.messages[0].text.find("Backup-Datei:\n" + a + ".kesto_backup"),
              std::string::npos);
    EXPECT_EQ(ReadAll(a), yes ? kUmlautDone : kUmlautPage) << yes;
    EXPECT_EQ(ReadAll(b), kUmlautDone);
    EXPECT_EQ(s.left, yes ? 0u : 1u);
  }
}

TEST(BatchRun, ReviewChoiceDecidesWhatIsWritten) {
  struct Case {
    ResultChoice choice;
    bool editOriginal;
    std::string expected;
  } cases[] = {
      {ResultChoice::WriteModified, false, std::string(kUmlautDone)},
      {ResultChoice::WriteOriginal, false, std::string(kUmlautPage)},
      {ResultChoice::WriteOriginal, true, "edited in the review"},
      {ResultChoice::WriteNothing, false, std::string(kUmlautPage)},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.frontend.preview = true;
    f.frontend.choice = c.choice;
    if (c.editOriginal)
      f.frontend.edit = [](FileReview& r) { r.original = "edited in the review"; };
    std::string a = f.add("a.htm", kUmlautPage);
    std::string b = f.add("b.htm", kUmlautPage);
    RunSummary s = f.run(Operation::Umlauts);
    EXPECT_EQ(ReadAll(a), c.expected) << static_cast<int>(c.choice);
    EXPECT_EQ(f.frontend.reviews.size(), 2u);  // the run goes on after either choice
    EXPECT_EQ(f.frontend.reviews[0].original, kUmlautPage);
    EXPECT_EQ(f.frontend.reviews[0].modified, kUmlautDone);
    EXPECT_EQ(s.notWritten, c.choice == ResultChoice::WriteNothing ? 2u : 0u);
  }
}

TEST(BatchRun, UnchangedRoundTripIsByteExact) {
  Fixture f;
  f.frontend.preview = true;
  f.frontend.choice = ResultChoice::WriteOriginal;
  std::string bytes = "\xEF\xBB\xBF<p>a\r\nb\nc\rd\0e</p>\r\n\r\n"s;
  std::string a = f.add("a.htm", bytes);
  for (Operation op :
       {Operation::Umlauts, Operation::Spaces, Operation::Comments, Operation::Restructure})
    f.run(op);
  EXPECT_EQ(ReadAll(a), bytes);
}

// Where the user presses skip or abort, per operation: the file in hand is
// never written; skip goes on with the next file, abort ends the run.
TEST(BatchRun, SkipAndAbortAtEveryCheckPointOfTheFrame) {
  struct Case {
    Operation op;
    int gauge;  // -1: during the pauses at 100 %
    int pause;
  } cases[] = {
      {Operation::Umlauts, 0, 0},      {Operation::Umlauts, 10, 0},
      {Operation::Umlauts, 20, 0},     {Operation::Umlauts, 30, 0},
      {Operation::Umlauts, 60, 0},     {Operation::Umlauts, -1, 1},
      {Operation::Umlauts, -1, 5},     {Operation::Spaces, 2, 0},
      {Operation::Spaces, 4, 0},       {Operation::Spaces, 6, 0},
      {Operation::Comments, 6, 0},     {Operation::Comments, -1, 3},
      {Operation::Restructure, 4, 0},  {Operation::Restructure, 6, 0},
      {Operation::Restructure, -1, 5},
  };
  const std::string page =
      "<p>  Gr\xFC\xDF"
      "e <!-- x --> </p>\r\n<b> x </b>";
  for (const Case& c : cases) {
    for (AbortState state : {AbortState::SkipFile, AbortState::AbortRun}) {
      Fixture f;
      std::string a = f.add("a.htm", page);
      std::string b = f.add("b.htm", page);
      f.frontend.pressFile = "a.htm";
      f.frontend.pressGauge = c.gauge;
      f.frontend.pressPause = c.pause;
      f.frontend.pressState = state;
      RunSummary s = f.run(c.op);
      SCOPED_TRACE(::testing::Message()
                   << "op " << static_cast<int>(c.op) << " gauge " << c.gauge << " pause "
                   << c.pause << " state " << static_cast<int>(state));
      EXPECT_EQ(ReadAll(a), page);
      EXPECT_EQ(s.left, 1u);
      EXPECT_EQ(ReadAll(b) != page, state == AbortState::SkipFile);
      EXPECT_EQ(s.end, state == AbortState::SkipFile ? RunEnd::Completed : RunEnd::Aborted);
    }
  }
}

TEST(BatchRun, GaugeValuesOfEachOperation) {
  const std::string page =
      "<p> Gr\xFC\xDF"
      "e <!-- a --> x <!-- b --> </p>\r\n<b>y</b>\r\n";
  for (Operation op :
       {Operation::Umlauts, Operation::Spaces, Operation::Comments, Operation::Restructure}) {
    Fixture f;
    std::string a = f.add("a.htm", page);
    f.run(op);
    std::vector<int> g = f.frontend.gauges[a];
    SCOPED_TRACE(static_cast<int>(op));
    ASSERT_GE(g.size(), 5u);
    std::vector<int> head(g.begin(), g.begin() + 4);
    if (op == Operation::Umlauts) {
      EXPECT_EQ(g, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    } else {
      EXPECT_EQ(head, (std::vector<int>{0, 2, 4, 6}));
    }
    EXPECT_EQ(g.back(), 100);
    EXPECT_TRUE(std::is_sorted(g.begin(), g.end()));
    EXPECT_EQ(std::adjacent_find(g.begin(), g.end()), g.end());  // only changes are shown
    // Five pauses of 100 ms at 100 %, then the progress display closes.
    auto closeAt = std::find(f.frontend.log.begin(), f.frontend.log.end(), "close");
    ASSERT_GE(closeAt - f.frontend.log.begin(), 5);
    for (auto it = closeAt - 5; it != closeAt; ++it) EXPECT_EQ(*it, "pause 100");
  }
}

TEST(BatchRun, LoadFailureEndsTheRun) {
  Fixture f;
  std::string a = f.add("a.htm", kUmlautPage);
  // A directory among the entries cannot be loaded (an unreadable file does the same).
  std::filesystem::create_directory(f.dir.file("b.htm"));
  f.list.names.push_back("b.htm");
  f.list.selected.push_back(true);
  std::string c = f.add("c.htm", kUmlautPage);
  RunSummary s = f.run(Operation::Umlauts);
  EXPECT_EQ(s.end, RunEnd::Failed);
  ASSERT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::LoadFailed});
  EXPECT_NE(f.frontend.messages[0].text.find(f.dir.file("b.htm")), std::string::npos);
  EXPECT_EQ(ReadAll(a), kUmlautDone);  // written before the failure
  EXPECT_EQ(ReadAll(c), kUmlautPage);  // never reached
  EXPECT_EQ(f.frontend.runsEnded, 1);
}

TEST(BatchRun, UnreadableFileEndsTheRunAndStaysAsItWas) {
  Fixture f;
  ::chmod(f.dir.path().c_str(), 0777);
  std::string a = f.add("a.htm", kUmlautPage);
  std::string c = f.add("c.htm", kUmlautPage);
  ::chmod(a.c_str(), 0200);
  ::chmod(c.c_str(), 0666);
  RunSummary s;
  {
    testing::ActAsNobody nobody;
    s = f.run(Operation::Umlauts);
  }
  EXPECT_EQ(s.end, RunEnd::Failed);
  EXPECT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::LoadFailed});
  ::chmod(a.c_str(), 0600);
  EXPECT_EQ(ReadAll(a), kUmlautPage);
  EXPECT_EQ(ReadAll(c), kUmlautPage);
}

TEST(BatchRun, SaveFailureLeavesTheOriginalIntactAndEndsTheRun) {
  Fixture f;
  std::string a = f.add("a.htm", kUmlautPage);
  std::string b = f.add("b.htm", kUmlautPage);
  RunSummary s;
  {
    FileSizeLimit limit(4);  // every new text fails after 4 bytes
    s = f.run(Operation::Umlauts);
  }
  EXPECT_EQ(s.end, RunEnd::Failed);
  ASSERT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::SaveFailed});
  EXPECT_NE(f.frontend.messages[0].text.find("Die Datei ist zu groß."), std::string::npos);
  EXPECT_EQ(ReadAll(a), kUmlautPage);
  EXPECT_EQ(ReadAll(b), kUmlautPage);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}), 2);
}

// A full disk (here a file-size limit) with backups on: one message for the
// file, which says that the page stayed as it was; no second, contradicting
// message about its backup, and no backup made for a page that was not
// written.
TEST(BatchRun, AFailedSaveWithBackupIsOneMessage) {
  Fixture f;
  f.frontend.backup = true;
  std::string a = f.add("a.htm", kUmlautPage);
  RunSummary s;
  {
    FileSizeLimit limit(4);
    s = f.run(Operation::Umlauts);
  }
  EXPECT_EQ(s.end, RunEnd::Failed);
  ASSERT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::SaveFailed});
  EXPECT_NE(f.frontend.messages[0].text.find("Die Datei blieb unverändert"), std::string::npos);
  EXPECT_EQ(ReadAll(a), kUmlautPage);
  EXPECT_FALSE(std::filesystem::exists(a + ".kesto_backup"));
}

// The question after a failed backup names the reason where it is known.
TEST(BatchRun, TheBackupQuestionNamesItsReason) {
  Fixture f;
  f.frontend.backup = true;
  f.add("a.htm", kUmlautPage);
  std::filesystem::create_directory(f.dir.file("a.htm.kesto_backup"));
  f.run(Operation::Umlauts);
  ASSERT_FALSE(f.frontend.messages.empty());
  const Message& question = f.frontend.messages[0];
  EXPECT_EQ(question.id, MessageId::BackupFailed);
  EXPECT_EQ(question.text.find("<unbekannt>"), std::string::npos) << question.text;
  EXPECT_NE(question.text.find("Der Pfad bezeichnet ein Verzeichnis, keine Datei."),
            std::string::npos)
      << question.text;
}

TEST(BatchRun, ReadOnlyDirectoryIsASaveFailure) {
  Fixture f;
  ::chmod(f.dir.path().c_str(), 0777);
  std::filesystem::create_directory(f.dir.file("ro"));
  std::string a = f.dir.write("ro/a.htm", kUmlautPage);
  ::chmod(a.c_str(), 0666);
  testing::ActAsNobody nobody;
  f.list.dir = f.dir.file("ro");
  f.list.names = {"a.htm"};
  f.list.selected = {true};
  f.frontend.backup = true;
  ::chmod(f.dir.file("ro").c_str(), 0555);
  RunSummary s = f.run(Operation::Umlauts);
  // The backup fails first (answered No): nothing is touched.
  EXPECT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::BackupFailed});
  EXPECT_EQ(s.left, 1u);
  f.frontend.backup = false;
  f.frontend.messages.clear();
  s = f.run(Operation::Umlauts);
  EXPECT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::SaveFailed});
  EXPECT_EQ(ReadAll(a), kUmlautPage);
}

TEST(BatchRun, SymbolicLinkAndPermissionsSurviveTheWriteBack) {
  Fixture f;
  std::string target = f.dir.write("target.htm", kUmlautPage);
  ::chmod(target.c_str(), 0604);
  ASSERT_EQ(::symlink("target.htm", f.dir.file("link.htm").c_str()), 0);
  f.list.names = {"link.htm"};
  f.list.selected = {true};
  f.run(Operation::Umlauts);
  EXPECT_TRUE(std::filesystem::is_symlink(f.dir.file("link.htm")));
  EXPECT_EQ(ReadAll(target), kUmlautDone);
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(BatchRun, EncodingIsResolvedPerFile) {
  struct Case {
    std::string bytes;
    TextEncoding option;
    std::string expected;
    TextEncoding resolved;
  } cases[] = {
      {"Gr\xFC\xDF"
       "e",
       TextEncoding::Auto, "Gr&uuml;&szlig;e", TextEncoding::Cp1252},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       TextEncoding::Auto, "Gr&uuml;&szlig;e", TextEncoding::Utf8},
      {"\xEF\xBB\xBFGr\xC3\xBC"
       "e",
       TextEncoding::Auto, "\xEF\xBB\xBFGr&uuml;e", TextEncoding::Utf8},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       TextEncoding::Cp1252,
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       TextEncoding::Cp1252},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.frontend.preview = true;
    f.frontend.options.encoding = c.option;
    std::string a = f.add("a.htm", c.bytes);
    f.run(Operation::Umlauts);
    EXPECT_EQ(ReadAll(a), c.expected);
    ASSERT_EQ(f.frontend.reviews.size(), 1u);
    EXPECT_EQ(f.frontend.reviews[0].encoding, c.resolved);
  }
}

TEST(BatchRun, IndentWritesTheFilesOwnLineBreak) {
  struct Case {
    std::string bytes;
    EolStyle option;
    bool crlf;
  } cases[] = {
      {"<html>\r\n<body><p>x</p></body></html>", EolStyle::Auto, true},
      {"<html>\n<body><p>x</p></body></html>", EolStyle::Auto, false},
      {"<html><body><p>x</p></body></html>", EolStyle::Auto, false},
      {"<html>\n<body><p>x</p></body></html>", EolStyle::CrLf, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.frontend.options.mode = RestructureMode::Indent;
    f.frontend.options.eol = c.option;
    std::string a = f.add("a.htm", c.bytes);
    f.run(Operation::Restructure);
    std::string out = ReadAll(a);
    SCOPED_TRACE(c.bytes);
    EXPECT_NE(out.find('\n'), std::string::npos);
    std::size_t lone = 0, pairs = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i] == '\n') (i > 0 && out[i - 1] == '\r' ? pairs : lone)++;
    EXPECT_EQ(lone == 0, c.crlf);
    EXPECT_EQ(pairs == 0, !c.crlf);
  }
}

TEST(BatchRun, RestructuringThatCannotReopenTheFileSkipsIt) {
  // The file goes away, or another file takes its name, between loading and
  // the step's own reading: the step reads neither the other file nor the
  // old one, and the name keeps what stands there.
  for (bool replaced : {false, true}) {
    Fixture f;
    std::string a = f.add("a.htm", "<p> a </p>");
    std::string b = f.add("b.htm", "<p>\r\nb</p>");
    f.frontend.onGauge = [&](const std::string& path, int gauge) {
      if (path != a || gauge != 6) return;
      if (replaced) {
        WriteFile(a + ".new", "<p> neu </p>");
        std::filesystem::rename(a + ".new", a);
      } else {
        std::filesystem::remove(a);
      }
    };
    RunSummary s = f.run(Operation::Restructure);
    ASSERT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::OpenFailed}) << replaced;
    const std::string& text = f.frontend.messages[0].text;
    EXPECT_NE(text.find(a), std::string::npos);
    if (replaced) {
      EXPECT_NE(text.find("Unter dem Namen steht inzwischen eine andere Datei."), std::string::npos)
          << text;
      EXPECT_EQ(ReadAll(a), "<p> neu </p>");
    } else {
      EXPECT_FALSE(std::filesystem::exists(a));  // not re-created
    }
    EXPECT_EQ(s.abandoned, 1u);
    EXPECT_EQ(ReadAll(b), "<p> b</p>");
  }
}

// Another program (an editor that does not know the lock) saves a new file
// under the page's name while the page is being processed: the new file is
// never overwritten, with or without a backup, and the run says why.
TEST(BatchRun, AFileSavedOverThePageMeanwhileIsNeverOverwritten) {
  for (bool backup : {false, true}) {
    Fixture f;
    f.frontend.backup = backup;
    const std::string a = f.add("a.htm", kUmlautPage);
    f.frontend.onGauge = [&](const std::string& path, int gauge) {
      if (path != a || gauge != 40) return;
      WriteFile(a + ".new", "vom Editor");
      std::filesystem::rename(a + ".new", a);
    };
    RunSummary s = f.run(Operation::Umlauts);
    ASSERT_EQ(f.messageIds(), std::vector<MessageId>{MessageId::SaveFailed}) << backup;
    EXPECT_NE(
        f.frontend.messages[0].text.find("Unter dem Namen steht inzwischen eine andere Datei."),
        std::string::npos)
        << f.frontend.messages[0].text;
    EXPECT_EQ(ReadAll(a), "vom Editor");
    // The backup holds the text the run had loaded: nothing is lost.
    if (backup) {
      EXPECT_EQ(ReadAll(a + ".kesto_backup"), kUmlautPage);
    }
    EXPECT_EQ(s.written, 0u);
  }
}

// Pages put in place in batches, each batch after the last (the desktop
// program's way with larger batches) or while the next ones are prepared,
// one or two batches in flight (the command line's): every staged page gets
// exactly one outcome, in the order of staging; a page that another program changed after it was
// read keeps that program's text and gets no backup, and the others are written with their backups.
TEST(BatchRun, BatchedCommitsGiveEveryPageOneOutcomeInOrder) {
  for (std::size_t inFlight : {0, 1, 2}) {
    TempDir dir;
    RecordingFrontend frontend;
    frontend.backup = true;
    BatchRun batch(Operation::Umlauts, frontend);
    frontend.attach(batch);
    std::vector<std::pair<std::string, FileOutcome>> committed;
    batch.deferCommits(
        5,
        [&](const std::string& path, FileOutcome outcome) {
          committed.emplace_back(path, outcome);
        },
        inFlight);
    std::vector<std::string> pages;
    for (int i = 0; i < 17; ++i) {
      pages.push_back(dir.write("p" + std::to_string(i) + ".htm", kUmlautPage));
      EXPECT_EQ(batch.processFile(PageRef{pages.back()}), FileOutcome::Staged) << i;
      // An editor appends to page 1 after its text was read; with batches
      // of five, page 1 is still waiting for its batch.
      if (i == 1) std::ofstream(pages[1], std::ios::app) << "<p>vom Editor</p>";
    }
    batch.flushCommits();
    ASSERT_EQ(committed.size(), pages.size()) << inFlight;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE(std::to_string(i) + " with " + std::to_string(inFlight) + " in flight");
      EXPECT_EQ(committed[i].first, pages[i]);
      if (i == 1) {
        EXPECT_EQ(committed[i].second, FileOutcome::SaveFailed);
        EXPECT_EQ(ReadAll(pages[i]), std::string(kUmlautPage) + "<p>vom Editor</p>");
        EXPECT_FALSE(std::filesystem::exists(pages[i] + ".kesto_backup"));
      } else {
        EXPECT_EQ(committed[i].second, FileOutcome::Written);
        EXPECT_EQ(ReadAll(pages[i]), kUmlautDone);
        EXPECT_EQ(ReadAll(pages[i] + ".kesto_backup"), kUmlautPage);
      }
    }
    // Nothing but the pages and their backups is left in the directory.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
      ++entries;
    EXPECT_EQ(entries, 2 * pages.size() - 1);
  }
}

TEST(BatchRun, DoctypeWarningComesFirstAndCancelEndsTheClick) {
  for (bool ok : {false, true}) {
    Fixture f;
    f.frontend.options.removeDoctype = true;
    f.frontend.answers[MessageId::DoctypeWarning] = ok;
    std::string a = f.add("a.htm", "<!DOCTYPE html><p><!-- x -->y</p>", false);
    RunSummary s = f.run(Operation::Comments);
    ASSERT_FALSE(f.frontend.messages.empty());
    EXPECT_EQ(f.frontend.messages[0].id, MessageId::DoctypeWarning);
    EXPECT_EQ(f.frontend.messages[0].title, "Hinweis");
    // Cancel: nothing else, not even the selection test's message.
    EXPECT_EQ(f.frontend.messages.size(), ok ? 2u : 1u);
    EXPECT_EQ(s.end, ok ? RunEnd::NothingSelected : RunEnd::Cancelled);
    f.list.selected = {true};
    f.frontend.messages.clear();
    f.run(Operation::Comments);
    EXPECT_EQ(ReadAll(a), ok ? "<p>y</p>" : "<!DOCTYPE html><p><!-- x -->y</p>");
  }
}

TEST(BatchRun, RestructuringInMode3IsSpaceRemoval) {
  Fixture f;
  f.frontend.options.mode = RestructureMode::SpacesOnly;
  std::string a = f.add("a.htm", "<p>a  b</p>\r\n<p>c</p>");
  f.run(Operation::Restructure);
  EXPECT_EQ(ReadAll(a), "<p>a b</p>\r\n<p>c</p>");  // line breaks stay
}

// Bad input: each operation gets through it without a crash; a file either
// comes out processed or, when its step abandons it, stays as it was.
TEST(BatchRun, BadInputsAreHandled) {
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
  const std::vector<std::string> inputs = {
      "",
      std::string(10000, 'a'),
      std::string(20000, ' '),
      "a\0b\0<p>\0</p>"s,
      "<!-- unclosed at the start " + std::string(30000, 'x'),
      "<" + std::string(20000, 't') + ">",
      "\xC3\x28 invalid \xFF utf-8 \xE4",
      "mixed\rline\nbreaks\r\nhere",
      binary,
  };
  for (Operation op :
       {Operation::Umlauts, Operation::Spaces, Operation::Comments, Operation::Restructure}) {
    Fixture f;
    // Code page 1252 given: any bytes are a text, NUL bytes included.
    f.frontend.options.encoding = TextEncoding::Cp1252;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < inputs.size(); ++i)
      paths.push_back(f.add("f" + std::to_string(i) + ".htm", inputs[i]));
    RunSummary s = f.run(op);
    SCOPED_TRACE(static_cast<int>(op));
    EXPECT_EQ(s.end, RunEnd::Completed);
    EXPECT_EQ(s.written + s.abandoned, inputs.size());
    for (const Message& m : f.frontend.messages)
      EXPECT_TRUE(m.id == MessageId::TagTooLong || m.id == MessageId::UnclosedComment ||
                  m.id == MessageId::UnclosedDeclaration || m.id == MessageId::ResultTooLarge)
          << m.text;
    EXPECT_EQ(ReadAll(paths[0]), "");
    if (op == Operation::Restructure) {
      // The 20,000-character tag abandons its file, which stays unchanged.
      EXPECT_EQ(ReadAll(paths[5]), inputs[5]);
      EXPECT_GE(s.abandoned, 1u);
    }
  }
}

TEST(BatchRun, StandardInputGoesThroughTheSameFrame) {
  RecordingFrontend frontend;
  frontend.backup = true;
  BatchRun batch(Operation::Umlauts, frontend);
  std::string out;
  EXPECT_EQ(batch.processBuffer("-", std::string(kUmlautPage), out), FileOutcome::Written);
  EXPECT_EQ(out, kUmlautDone);
  EXPECT_EQ(frontend.gauges["-"].back(), 100);

  BatchRun restructure(Operation::Restructure, frontend);
  std::string tooLong = "<" + std::string(15000, 'x');
  EXPECT_EQ(restructure.processBuffer("-", tooLong, out), FileOutcome::Abandoned);
  EXPECT_TRUE(out.empty());
  ASSERT_FALSE(frontend.messages.empty());
  EXPECT_TRUE(frontend.messages.back().text.ends_with("Dateiname:\n-"));
}

TEST(BatchRun, EntryPathHasOneSeparator) {
  EXPECT_EQ(JoinEntryPath("/w/site", "a.htm"), "/w/site/a.htm");
  EXPECT_EQ(JoinEntryPath("/", "a.htm"), "/a.htm");
  EXPECT_EQ(JoinEntryPath("/w/site/", "a.htm"), "/w/site/a.htm");
}

}  // namespace
}  // namespace trelvik
