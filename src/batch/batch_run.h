#pragma once
// The per-file frame that every operation runs: selection test, then for each
// selected entry the existence check, backup, loading, the operation's step
// with its check points and gauge values, review and write-back. Qt-free;
// the front end is reached only through BatchFrontend.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_frontend.h"
#include "batch/deferred_commits.h"
#include "batch/done_files.h"
#include "batch/locked_page.h"
#include "batch/messages.h"
#include "batch/text_file.h"
#include "transform/options.h"
#include "transform/result_tap.h"
#include "transform/step_host.h"

namespace trelvik {

class EarlyWrite;

enum class Operation {
  Umlauts,      // BitBtn5Click
  Restructure,  // Button1Click (mode 3 hands over to Spaces: OperationToRun)
  Spaces,       // BitBtn6Click
  Comments,     // BitBtn4Click
  Utf8,         // "Nach UTF-8 umwandeln" of the file list's context menu
};

// The file list as the frame reads it: count, selection, directory and names
// are read afresh for every entry, since the list stays usable during a run.
class EntryList {
 public:
  virtual ~EntryList() = default;
  virtual std::size_t count() = 0;
  virtual bool isSelected(std::size_t index) = 0;
  virtual std::string directory() = 0;
  virtual std::string fileName(std::size_t index) = 0;
};

// How one file ended.
enum class FileOutcome {
  Written,          // WriteOriginal or WriteModified was written back
  NotWritten,       // review chose nothing (WriteNothing)
  Missing,          // "existiert nicht!"
  BackupDeclined,   // backup failed and the user said No
  Left,             // skip or abort at a check point
  Abandoned,        // the step's own fatal finding (over-long tag, not readable)
  Refused,          // not touched: a planted link, no regular file, locked by
                    // another run, not a text, not enough memory, bad path,
                    // a directory replaced during the run, an unfinished
                    // rewrite, an owner who would lose access
  LoadFailed,       // reading failed: ends the desktop program's run
  SaveFailed,       // writing failed: ends the desktop program's run
  WrittenOnlyHere,  // written without backup under one of several hard links
  Staged,           // written but not yet in place: see deferCommits()
};

enum class RunEnd { NothingSelected, Cancelled, Completed, Aborted, Failed };

struct RunSummary {
  RunEnd end = RunEnd::Completed;
  std::size_t written = 0, notWritten = 0, missing = 0, left = 0, abandoned = 0, refused = 0,
              failed = 0;
  // Of `written`: the files whose chosen text was their own bytes as read.
  std::size_t unchanged = 0;
};

// Counts how one file ended into a run's summary.
void Tally(RunSummary& summary, FileOutcome outcome);

class BatchRun {
 public:
  BatchRun(Operation operation, BatchFrontend& frontend);

  // The whole click: preamble (DOCTYPE warning), selection test, loop.
  RunSummary run(EntryList& entries);

  // One file, without the selection test and the loop (used by run() and by
  // the parallel command-line driver, one BatchRun per worker). Does not
  // reset AbortState: the caller's loop does that per entry.
  FileOutcome processFile(const PageRef& page);
  FileOutcome processFile(const std::string& path) { return processFile(PageRef{path}); }

  // One text that is not a file on disk (standard input): the frame from the
  // progress display on, without existence check and backup. The chosen text
  // is put into `output` instead of being written (Written); it stays empty
  // when nothing is to be written (the chosen text is moved there: `save`
  // is its last use). `name` stands for the file in messages.
  FileOutcome processBuffer(const std::string& name, std::string bytes, std::string& output);

  // Many files: instead of making each file durable on its own, the new
  // files are staged and put in place in batches of `batchSize` with a few
  // syncs (see DeferredCommits). processFile() then returns Staged for a
  // file whose text waits, and `committed` is called with its final outcome
  // (Written, SaveFailed or BackupDeclined) once it is in place. Files with
  // several hard links are still done one by one. With `batchesInFlight`,
  // a full batch is put in place on a thread of its own while the next
  // files are processed, up to that many batches at a time; `committed` is
  // still called on the caller's thread, from a later processFile() or
  // flushCommits().
  void deferCommits(std::size_t batchSize,
                    std::function<void(const std::string& path, FileOutcome outcome)> committed,
                    std::size_t batchesInFlight = 0);
  // Puts everything staged in place now (at the end of a run, before
  // waiting for another run's lock).
  void flushCommits();

  // The record of files done, shared by the workers of one command line
  // (by default each BatchRun keeps its own).
  void shareDoneFiles(DoneFiles& done) { done_ = &done; }

  // AbortState: set by the front end's skip and abort commands.
  void setAbortState(AbortState value) { abortState_.store(value); }
  AbortState abortState() const { return abortState_.load(); }

  // Whether the file that processFile() wrote last got its own text back
  // (a run's summary counts it as unchanged).
  bool lastFileKeptItsText() const { return wroteOwnText_; }

 private:
  FileOutcome processPage(Operation operation, const PageRef& ref);
  FileOutcome processLockedPage(Operation operation, const std::string& path, LockedPage& page);
  // The refusal message of a page that could not be opened.
  FileOutcome refuseOpen(const std::string& path, const PageOpenResult& result);
  // The frame of one text from the progress display on: the step and the
  // review. `review.original` holds the text (or `loadError` says why it
  // could not be read); on return with Written, `chosen` points to the text
  // to write and `choice` says which. `page` is the locked file that
  // restructuring reads again, or null to read the text from memory. The
  // steps that can hand their result over while they build it give it to
  // `tap`, where there is one. Without `originalNeeded` a step may build
  // its result in the original's buffer; the original is then gone unless
  // the text stayed as it was.
  FileOutcome runFrame(Operation operation, const LockedPage* page, int loadError,
                       FileReview& review, std::string*& chosen, ResultChoice& choice,
                       ResultTap* tap, bool originalNeeded);
  // The end of a write: fileWritten, or the message of its failure.
  FileOutcome finishWrite(const std::string& path, ResultChoice choice, int error);
  // Puts a page's new text (or, with `text` null, only its backup) in the
  // queue of DeferredCommits, continuing what `early` wrote of it where it
  // can. Returns Staged, or the outcome of a failure.
  FileOutcome stage(const std::string& path, LockedPage& page, bool backup, const std::string* text,
                    EarlyWrite* early = nullptr);
  // Records the page's file, as it stands now, as written by this run.
  void rememberDone(const LockedPage& page);
  void rememberDone(const struct stat& st) { done_->add(st); }
  // The messages and records of a page that was put in place (or failed).
  void reportCommit(const CommitResult& result);

  Operation operation_;
  BatchFrontend& frontend_;
  std::atomic<AbortState> abortState_{AbortState::GoOn};
  // A failed load or save ends run(); processFile() goes on with the next.
  AfterFailure afterFailure_ = AfterFailure::RunGoesOn;
  DeferredCommits deferred_;
  std::size_t batchSize_ = 0;        // 0: every file is put in place at once
  std::size_t batchesInFlight_ = 0;  // put in place while the next batch is prepared
  FileOutcome lastCommitted_ = FileOutcome::Written;  // of the last text put in place
  std::function<void(const std::string&, FileOutcome)> committed_;
  SharedDir lastDirectory_;  // of the last page opened, offered to the next
  DoneFiles ownDone_;
  DoneFiles* done_ = &ownDone_;
  // Whether the text that the last file's frame wrote was the file's own.
  bool wroteOwnText_ = false;
};

// The operation that a click runs: the restructuring button in mode 3 (spaces
// only) hands over to space removal; everything else runs as clicked. The
// one place of that hand-over, read once when a run starts.
Operation OperationToRun(Operation clicked, RestructureMode mode);

// Builds CurrentFilePath: directory, a separator unless it ends in one, name.
std::string JoinEntryPath(const std::string& directory, const std::string& name);

}  // namespace trelvik
