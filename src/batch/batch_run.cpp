#include "batch/batch_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <exception>
#include <functional>
#include <new>
#include <string_view>

#include "batch/early_write.h"
#include "batch/inode_rewrite.h"
#include "batch/messages.h"
#include "batch/text_encoding.h"
#include "batch/write_way.h"
#include "transform/byte_source.h"
#include "transform/file_source.h"
#include "transform/gauge.h"
#include "transform/messages.h"
#include "transform/operations.h"
#include "transform/progress.h"

namespace trelvik {
namespace {

using namespace std::chrono_literals;

// The frame's own gauge values around a file's step. Umlaut correction shows
// three tenths once the file is loaded, its step going on from the last;
// the other operations show one value before and one after loading, and
// their steps begin at kStepStartGauge.
constexpr int kUmlautGaugesBeforeStep[] = {10, 20, 30};
constexpr int kGaugeBeforeLoad = 2;
constexpr int kGaugeAfterLoad = 4;
// At kGaugeComplete the progress display stays up for a few short pauses,
// in which skip and abort still count.
constexpr int kPausesAtComplete = 5;
constexpr auto kPauseAtComplete = 100ms;

// The step host that the operations see: gauge, events and messages go to the
// front end, AbortState is the run's own.
class FrontendHost final : public StepHost {
 public:
  FrontendHost(BatchFrontend& frontend, const std::atomic<AbortState>& abortState)
      : frontend_(frontend), abortState_(abortState) {}
  void setGauge(int value) override { frontend_.setGauge(value); }
  void processEvents() override { frontend_.processEvents(); }
  AbortState abortState() const override { return abortState_.load(); }
  const std::atomic<AbortState>* abortFlag() const override { return &abortState_; }
  void showMessage(const Message& message) override { frontend_.showMessage(message); }

 private:
  BatchFrontend& frontend_;
  const std::atomic<AbortState>& abortState_;
};

// A step that builds its result in the original's own buffer, where the
// original is not needed afterwards: no second buffer of the text's size is
// touched. `step(text, changed)` tells whether a byte changed; a text that
// stayed as it was is the original again, for the review to compare.
template <class Step>
StepOutcome InOriginalsBuffer(FileReview& review, Step step) {
  review.modified = std::move(review.original);
  review.original = std::string();
  bool changed = true;
  const StepOutcome outcome = step(review.modified, changed);
  if (!changed) review.original = review.modified;
  return outcome;
}

// Restructuring's own reading of the file: the locked file again, through
// its own descriptor (so it is the very file whose text was loaded, and no
// name swapped meanwhile is opened), or the loaded bytes when there is no
// file.
StepOutcome RunRestructure(const LockedPage* page, const FileReview& review,
                           const TransformOptions& options, Progress& progress,
                           std::string& modified, BatchFrontend& frontend) {
  TransformOptions opts = options;
  // A switch to mode 3 during the run acts like mode 1: only mode 2 indents.
  if (opts.mode == RestructureMode::SpacesOnly) opts.mode = RestructureMode::RemoveLineBreaks;
  if (!page) {
    MemorySource source(review.original);
    return RestructureStep(source, modified, opts, progress, review.path);
  }
  // The file is read again only while its name still leads to it: a file
  // that was deleted or replaced meanwhile is skipped, as one that can no
  // longer be opened.
  if (int error = page->nameStillLeadsHere()) {
    frontend.showMessage(OpenFailedMessage(review.path, error));
    return StepOutcome::Abandoned;
  }
  FileSource source(page->fd());
  return RestructureStep(source, modified, opts, progress, review.path);
}

}  // namespace

void Tally(RunSummary& summary, FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Written:
      ++summary.written;
      break;
    case FileOutcome::NotWritten:
      ++summary.notWritten;
      break;
    case FileOutcome::Missing:
      ++summary.missing;
      break;
    case FileOutcome::BackupDeclined:
    case FileOutcome::Left:
      ++summary.left;
      break;
    case FileOutcome::Abandoned:
      ++summary.abandoned;
      break;
    case FileOutcome::WrittenOnlyHere:
    case FileOutcome::Staged:
      ++summary.written;
      break;
    case FileOutcome::Refused:
      ++summary.refused;
      break;
    case FileOutcome::LoadFailed:
    case FileOutcome::SaveFailed:
      ++summary.failed;
      break;
  }
}

BatchRun::BatchRun(Operation operation, BatchFrontend& frontend)
    : operation_(operation), frontend_(frontend) {}

Operation OperationToRun(Operation clicked, RestructureMode mode) {
  if (clicked == Operation::Restructure && mode == RestructureMode::SpacesOnly)
    return Operation::Spaces;
  return clicked;
}

std::string JoinEntryPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

RunSummary BatchRun::run(EntryList& entries) {
  RunSummary summary;
  // The mode is asked for only where it matters: the restructuring button.
  Operation operation = operation_;
  if (operation == Operation::Restructure)
    operation = OperationToRun(operation, frontend_.transformOptions().mode);

  // Preamble: the DOCTYPE warning comes before anything else, even the
  // selection test; Cancel ends the click without another word.
  if (operation == Operation::Comments && frontend_.transformOptions().removeDoctype &&
      !frontend_.confirm(DoctypeWarningMessage())) {
    summary.end = RunEnd::Cancelled;
    frontend_.runEnded();
    return summary;
  }

  bool anySelected = false;
  for (std::size_t i = 0, n = entries.count(); i < n && !anySelected; ++i)
    anySelected = entries.isSelected(i);
  if (!anySelected) {
    frontend_.showMessage(NothingSelectedMessage());
    summary.end = RunEnd::NothingSelected;
    frontend_.runEnded();
    return summary;
  }

  abortState_.store(AbortState::GoOn);
  afterFailure_ = AfterFailure::RunEnds;
  // Each file is put in place at its end, one by one, the way the command
  // line does it in batches: its backup is made then (the old file itself
  // when the page is replaced, a copy when it is not), so that nothing is
  // copied or synced before the progress display shows.
  FileOutcome committed = FileOutcome::Written;
  const std::size_t callerBatch = batchSize_;
  auto callerCommitted = std::move(committed_);
  deferCommits(1, [&](const std::string&, FileOutcome outcome) { committed = outcome; });
  // The list stays usable during a run: count, selection, directory and
  // names are read afresh for every entry.
  for (std::size_t i = 0; i < entries.count() && abortState_.load() != AbortState::AbortRun; ++i) {
    abortState_.store(AbortState::GoOn);
    if (!entries.isSelected(i)) continue;
    std::string path = JoinEntryPath(entries.directory(), entries.fileName(i));
    FileOutcome outcome = processPage(operation, PageRef{path});
    // Put in place before processFileAs() returned: its final outcome.
    if (outcome == FileOutcome::Staged) outcome = committed;
    Tally(summary, outcome);
    if (outcome == FileOutcome::Written && wroteOwnText_) ++summary.unchanged;
    if (outcome == FileOutcome::LoadFailed || outcome == FileOutcome::SaveFailed) {
      summary.end = RunEnd::Failed;
      break;
    }
  }
  afterFailure_ = AfterFailure::RunGoesOn;
  deferCommits(callerBatch, std::move(callerCommitted));
  if (summary.end != RunEnd::Failed && abortState_.load() == AbortState::AbortRun)
    summary.end = RunEnd::Aborted;
  frontend_.runEnded();
  return summary;
}

FileOutcome BatchRun::processFile(const PageRef& page) { return processPage(operation_, page); }

// One file's way, top to bottom: open and lock, look, read, choose how the
// new text will be written, check that its backup can be made, run the step
// and the review, then write the chosen text the chosen way.
FileOutcome BatchRun::processPage(Operation operation, const PageRef& ref) {
  // The page stays locked from before its backup until its new text is in
  // place, so that two runs over the same file act one after the other.
  LockedPage page;
  page.offerDirectory(std::move(lastDirectory_));
  PageOpenResult opened = page.open(ref, [&] {
    flushCommits();  // never wait for a lock while holding others
    frontend_.processEvents();
    return abortState_.load() != AbortState::AbortRun;
  });
  if (opened.problem != PageProblem::None) return refuseOpen(ref.path, opened);
  // The next page is often in the same directory (that a walk vouched for).
  if (ref.directory) lastDirectory_ = page.entryDir();
  try {
    return processLockedPage(operation, ref.path, page);
  } catch (const std::bad_alloc&) {
    frontend_.showMessage(OutOfMemoryMessage(ref.path));
    return FileOutcome::Refused;
  }
}

FileOutcome BatchRun::processLockedPage(Operation operation, const std::string& path,
                                        LockedPage& page) {
  // Another name of a file this run has written, and a page whose rewrite
  // in place was interrupted (its backup holds the good text), are left.
  if (done_->contains(page.status())) {
    frontend_.showMessage(AlreadyDoneMessage(path));
    return FileOutcome::NotWritten;
  }
  if (HasUnfinishedMarker(*page.entryDir(), page.entryName())) {
    frontend_.showMessage(UnfinishedRewriteMessage(path));
    return FileOutcome::Refused;
  }

  FileReview review;
  review.path = path;
  const int readError = page.read(review.original);
  if (readError == 0 && frontend_.transformOptions().encoding == TextEncoding::Auto) {
    std::string_view reason = NotATextReason(review.original);
    if (!reason.empty()) {
      frontend_.showMessage(NotATextMessage(path, reason));
      return FileOutcome::Refused;
    }
  }

  const bool backupWanted = frontend_.backupEnabled();
  WriteWay way = ChooseWriteWay(page, backupWanted);
  bool backup = false;
  if (backupWanted && way != WriteWay::Refused) {
    int error = BackupPlaceError(page);
    if (error != 0 && !frontend_.backupFailed(path, BackupPathFor(path), error))
      return FileOutcome::BackupDeclined;
    backup = error == 0;
    if (!backup) way = ChooseWriteWay(page, false);
  }
  if (way == WriteWay::Refused) {
    frontend_.showMessage(OwnerWouldLoseAccessMessage(path));
    return FileOutcome::Refused;
  }
  // A rewrite in place needs the old text to put back should a write fail.
  const std::string original = way == WriteWay::ThroughInode ? review.original : std::string();

  // A page replaced by name gets its new text written while the step
  // builds it, where every changed result is written as built.
  EarlyWrite early;
  if (way == WriteWay::ReplaceByName && readError == 0 && frontend_.writesChangedResult())
    early.start(page, review.original.size());

  std::string* chosen = nullptr;
  ResultChoice choice = ResultChoice::WriteNothing;
  // Where every changed result is written as built, the original is not
  // needed once the step has run: the step may use its buffer (a text it
  // did not change is given back as the original, for the review to
  // compare).
  const bool originalNeeded = !early.tap();
  FileOutcome outcome =
      runFrame(operation, &page, readError, review, chosen, choice, early.tap(), originalNeeded);
  // A page that keeps its text (nothing chosen, skipped, abandoned) still
  // gets its backup.
  if (outcome != FileOutcome::Written) chosen = nullptr;

  switch (way) {
    case WriteWay::ReplaceByName:
      if (!chosen && !backup) return outcome;
      // A page that keeps its text still gets its backup, a copy.
      if (FileOutcome staged =
              stage(path, page, backup, chosen, chosen == &review.modified ? &early : nullptr);
          staged != FileOutcome::Staged || !chosen)
        return chosen ? staged : outcome;
      frontend_.fileWritten(path, choice);
      // Without batches it is in place already: its final outcome.
      return batchSize_ > 0 ? FileOutcome::Staged : lastCommitted_;
    case WriteWay::ThroughInode: {
      if (backup) {
        if (int error = BackupLockedPage(page)) {
          frontend_.showMessage(BackupFailedNotice(path, BackupPathFor(path), error));
          return FileOutcome::BackupDeclined;
        }
      }
      if (!chosen) return outcome;
      const int error = RewriteThroughInode(page, *chosen, original);
      if (error == 0) rememberDone(page);
      return finishWrite(path, choice, error);
    }
    case WriteWay::ThisNameOnly: {
      if (!chosen) return outcome;
      const int error = ReplaceLockedPage(page, *chosen);
      if (error == 0) rememberDone(page);
      if (FileOutcome written = finishWrite(path, choice, error); written != FileOutcome::Written)
        return written;
      frontend_.showMessage(OtherNamesKeepOldMessage(path, page.status().st_nlink - 1));
      return FileOutcome::WrittenOnlyHere;
    }
    case WriteWay::Refused:
      break;
  }
  return FileOutcome::Refused;
}

FileOutcome BatchRun::stage(const std::string& path, LockedPage& page, bool backup,
                            const std::string* text, EarlyWrite* early) {
  StagedPage staged;
  staged.backup = backup;
  if (text) {
    staged.hasText = true;
    // A new text that cannot even be written beside the page leaves the
    // page and its backup as they are: one message.
    int error = 0;
    if (!early || !early->finish(*text, staged.text, error))
      error = StageReplacement(page, *text, staged.text);
    if (error != 0) return finishWrite(path, ResultChoice::WriteNothing, error);
  }
  staged.path = path;
  staged.page = std::move(page);
  deferred_.add(std::move(staged));
  if (deferred_.size() >= batchSize_) {
    // At once without batches; a full batch goes to the disk while the
    // next one is prepared, where the caller allows it.
    if (batchesInFlight_ > 0)
      deferred_.flushInBackground([&](const CommitResult& r) { reportCommit(r); },
                                  batchesInFlight_);
    else
      flushCommits();
  }
  return FileOutcome::Staged;
}

FileOutcome BatchRun::finishWrite(const std::string& path, ResultChoice choice, int error) {
  if (error != 0) {
    frontend_.showMessage(SaveFailedMessage(path, error, afterFailure_));
    return FileOutcome::SaveFailed;
  }
  frontend_.fileWritten(path, choice);
  return FileOutcome::Written;
}

FileOutcome BatchRun::refuseOpen(const std::string& path, const PageOpenResult& result) {
  switch (result.problem) {
    case PageProblem::None:
      break;
    case PageProblem::Missing:
      frontend_.showMessage(FileMissingMessage(path));
      return FileOutcome::Missing;
    case PageProblem::UntrustedLink:
      frontend_.showMessage(UntrustedLinkMessage(path));
      return FileOutcome::Refused;
    case PageProblem::NotRegular:
      frontend_.showMessage(NotRegularFileMessage(path));
      return FileOutcome::Refused;
    case PageProblem::Busy:
      frontend_.showMessage(FileBusyMessage(path));
      return FileOutcome::Refused;
    case PageProblem::Replaced:
      frontend_.showMessage(PageReplacedMessage(path));
      return FileOutcome::Refused;
    case PageProblem::Failed:
      switch (result.error) {
        case ENOENT:
        case ENOTDIR:
          frontend_.showMessage(FileMissingMessage(path));
          return FileOutcome::Missing;
        case ENAMETOOLONG:
          frontend_.showMessage(PathTooLongMessage(path));
          return FileOutcome::Refused;
        case ELOOP:
          frontend_.showMessage(LinkLoopMessage(path));
          return FileOutcome::Refused;
        default:
          frontend_.showMessage(LoadFailedMessage(path, result.error, afterFailure_));
          return FileOutcome::LoadFailed;
      }
  }
  return FileOutcome::Refused;
}

void BatchRun::rememberDone(const LockedPage& page) {
  struct stat now;
  if (::fstatat(page.pageDir()->fd(), page.pageName().c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0)
    done_->add(now);
}

void BatchRun::deferCommits(std::size_t batchSize,
                            std::function<void(const std::string&, FileOutcome)> committed,
                            std::size_t batchesInFlight) {
  batchSize_ = batchSize;
  committed_ = std::move(committed);
  batchesInFlight_ = batchesInFlight;
}

void BatchRun::flushCommits() {
  if (deferred_.empty()) return;
  deferred_.flush([&](const CommitResult& r) { reportCommit(r); });
}

void BatchRun::reportCommit(const CommitResult& r) {
  FileOutcome outcome = FileOutcome::Written;
  if (r.backupError != 0) {
    // Too late to ask: the page stays as it was.
    frontend_.showMessage(BackupFailedNotice(r.path, BackupPathFor(r.path), r.backupError));
    outcome = FileOutcome::BackupDeclined;
  } else if (r.textError != 0) {
    frontend_.showMessage(SaveFailedMessage(r.path, r.textError, afterFailure_));
    outcome = FileOutcome::SaveFailed;
  }
  if (outcome == FileOutcome::Written && r.hadText && r.doneKnown) rememberDone(r.done);
  if (r.hadText) lastCommitted_ = outcome;
  if (r.hadText && committed_) committed_(r.path, outcome);
}

FileOutcome BatchRun::processBuffer(const std::string& name, std::string bytes,
                                    std::string& output) {
  output.clear();
  FileReview review;
  review.path = name;
  review.original = std::move(bytes);
  std::string* chosen = nullptr;
  ResultChoice choice = ResultChoice::WriteNothing;
  FileOutcome outcome = runFrame(operation_, nullptr, 0, review, chosen, choice, nullptr, true);
  if (outcome != FileOutcome::Written) return outcome;
  output = std::move(*chosen);  // the last use of the text
  return finishWrite(name, choice, 0);
}

FileOutcome BatchRun::runFrame(Operation operation, const LockedPage* page, int loadError,
                               FileReview& review, std::string*& chosen, ResultChoice& choice,
                               ResultTap* tap, bool originalNeeded) {
  const std::string& path = review.path;
  FrontendHost host(frontend_, abortState_);
  Progress progress(host);
  wroteOwnText_ = false;

  // ResultChoice starts at WriteNothing; the progress display opens at gauge 0.
  frontend_.progressOpened(path);
  // Out of memory inside the work closes the progress display on the way out.
  struct ProgressGuard {
    BatchFrontend& frontend;
    bool open = true;
    ~ProgressGuard() {
      if (open && std::uncaught_exceptions() > 0) frontend.progressClosed();
    }
  } progressGuard{frontend_};
  progress.assumeGauge(0);
  auto leave = [&](FileOutcome outcome) {
    frontend_.progressClosed();
    return outcome;
  };
  // The text was read when the page was opened; a failure is told where
  // the loading would be.
  auto loadOriginal = [&]() {
    if (loadError != 0) {
      frontend_.progressClosed();
      frontend_.showMessage(LoadFailedMessage(path, loadError, afterFailure_));
      return false;
    }
    return true;
  };
  if (progress.checkPoint()) return leave(FileOutcome::Left);

  if (operation == Operation::Umlauts) {
    if (!loadOriginal()) return FileOutcome::LoadFailed;
    for (int gauge : kUmlautGaugesBeforeStep) {
      if (progress.checkPoint()) return leave(FileOutcome::Left);
      progress.setGauge(gauge);
    }
  } else {
    if (progress.checkPoint()) return leave(FileOutcome::Left);
    progress.setGauge(kGaugeBeforeLoad);
    if (!loadOriginal()) return FileOutcome::LoadFailed;
    if (progress.checkPoint()) return leave(FileOutcome::Left);
    progress.setGauge(kGaugeAfterLoad);
    if (progress.checkPoint()) return leave(FileOutcome::Left);
    progress.setGauge(kStepStartGauge);
  }

  // The options hold for the whole step of this file.
  TransformOptions options = frontend_.transformOptions();
  const TextEncoding requestedEncoding = options.encoding;
  options.encoding = ResolveEncoding(options.encoding, review.original);
  options.eol = ResolveEol(options.eol, review.original);
  review.encoding = options.encoding;
  review.eol = DetectEol(review.original);

  const std::size_t readSize = review.original.size();
  StepOutcome outcome = StepOutcome::Done;
  switch (operation) {
    // Restructuring rebuilds the text from the file; the others edit the
    // original as a new text, read where it lies instead of copied first.
    case Operation::Umlauts:
      if (originalNeeded) {
        outcome = UmlautStepFrom(review.original, review.modified, options, progress, tap);
        break;
      }
      // A replacement always lengthens the text.
      outcome = InOriginalsBuffer(review, [&](std::string& text, bool& changed) {
        const StepOutcome done = UmlautStepTapped(text, options, progress, tap);
        changed = text.size() != readSize;
        return done;
      });
      break;
    case Operation::Spaces:
      outcome = SpacesStepFrom(review.original, review.modified, options, progress);
      break;
    case Operation::Comments:
      if (originalNeeded) {
        outcome = CommentsStepFrom(review.original, review.modified, options, progress, path, tap);
        break;
      }
      // A removal always shortens the text.
      outcome = InOriginalsBuffer(review, [&](std::string& text, bool& changed) {
        const StepOutcome done = CommentsStepTapped(text, options, progress, path, tap);
        changed = text.size() != readSize;
        return done;
      });
      break;
    case Operation::Restructure:
      outcome = RunRestructure(page, review, options, progress, review.modified, frontend_);
      break;
    case Operation::Utf8: {
      // The conversion decides the text's encoding itself, from what was
      // asked for; its result is UTF-8 whatever the original was.
      TransformOptions asked = options;
      asked.encoding = requestedEncoding;
      if (originalNeeded)
        outcome = Utf8StepFrom(review.original, review.modified, asked, progress, path, tap);
      else
        outcome = InOriginalsBuffer(review, [&](std::string& text, bool& changed) {
          return Utf8StepTapped(text, asked, progress, path, tap, changed);
        });
      review.resultInUtf8 = true;
      break;
    }
  }
  if (outcome == StepOutcome::Left) return leave(FileOutcome::Left);
  if (outcome == StepOutcome::Abandoned) return leave(FileOutcome::Abandoned);

  progress.setGauge(kGaugeComplete);
  for (int i = 0; i < kPausesAtComplete; ++i) {
    frontend_.pause(kPauseAtComplete);
    frontend_.processEvents();
  }
  if (progress.checkPoint()) return leave(FileOutcome::Left);
  frontend_.progressClosed();
  progressGuard.open = false;

  // From here on the file is always completed.
  ResultChoice resultChoice = ResultChoice::WriteModified;
  // The review may hand back edited texts: what was read is remembered by
  // its size and hash, to tell a run's summary whether the file changed.
  const bool previewOn = frontend_.previewEnabled();
  const bool fingerprint = previewOn && !frontend_.reviewKeepsTexts();
  const std::size_t readHash = fingerprint ? std::hash<std::string_view>{}(review.original) : 0;
  if (previewOn) {
    try {
      resultChoice = frontend_.review(review);
    } catch (...) {
      resultChoice = ResultChoice::WriteNothing;  // a failed review writes nothing
    }
  }
  choice = resultChoice;
  if (resultChoice == ResultChoice::WriteOriginal || resultChoice == ResultChoice::WriteModified) {
    chosen = resultChoice == ResultChoice::WriteOriginal ? &review.original : &review.modified;
    wroteOwnText_ = chosen->size() == readSize &&
                    (fingerprint ? std::hash<std::string_view>{}(*chosen) == readHash
                                 : *chosen == review.original);
    // The other text is not needed any more: its memory goes back before
    // the write, which needs as much again for the file's new pages.
    std::string().swap(resultChoice == ResultChoice::WriteOriginal ? review.modified
                                                                   : review.original);
    return FileOutcome::Written;
  }
  frontend_.fileWritten(path, ResultChoice::WriteNothing);
  return FileOutcome::NotWritten;
}

}  // namespace trelvik
