#pragma once
// The one interface through which the batch frame talks to its front end: the
// desktop program implements it with its progress and result dialogs, the
// command-line program with standard error, the tests with a recorder.

#include <chrono>
#include <string>

#include "batch/messages.h"
#include "transform/message.h"
#include "transform/options.h"

namespace trelvik {

// ResultChoice: what is written back for the file in hand.
enum class ResultChoice : int { WriteNothing = 0, WriteOriginal = 1, WriteModified = 2 };

// The two texts of the file in hand, as the review shows them. The front end
// may replace either text with an edited version (already converted back to
// the file's encoding and line-break style); the frame then writes that.
struct FileReview {
  std::string path;                              // CurrentFilePath
  std::string original;                          // RichEdit1: the file's bytes
  std::string modified;                          // RichEdit2: the operation's result
  TextEncoding encoding = TextEncoding::Cp1252;  // resolved encoding of the file
  EolStyle eol = EolStyle::Lf;                   // the file's own line-break style
  // The UTF-8 conversion's result is UTF-8, whatever the file's encoding.
  bool resultInUtf8 = false;
  // The encoding of `modified`.
  TextEncoding resultEncoding() const { return resultInUtf8 ? TextEncoding::Utf8 : encoding; }
};

// The moments of the calls, for one run (BatchRun::run):
//   click:        transformOptions() (mode 3 hands over; DOCTYPE option), for
//                 comment removal with removeDoctype confirm(DoctypeWarning),
//                 then showMessage(NothingSelected) when nothing is selected
//   per file:     showMessage(FileMissing) and the file ends, or
//                 backupEnabled(); on a failed copy backupFailed()
//                 progressOpened(path)                 gauge 0
//                 processEvents() at every check point, setGauge() for 2, 4, 6
//                 (10, 20, 30 for umlauts); loading failure: progressClosed(),
//                 showMessage(LoadFailed) and the run ends
//                 transformOptions()                   the step begins
//                 the step: setGauge(), processEvents(), showMessage()
//                 setGauge(100), five times pause(100 ms) + processEvents(),
//                 one more check point, progressClosed()
//                 previewEnabled(); when on review() returns ResultChoice
//                 the write-back; fileWritten(path, choice), or on failure
//                 showMessage(SaveFailed) and the run ends
//   a file left at a check point (skip, abort) or by its step gets
//   progressClosed() and nothing else.
//   end:          runEnded(), once per run() however it ended.
class BatchFrontend {
 public:
  virtual ~BatchFrontend() = default;

  // The options as the front end shows them at this moment. Read when a
  // file's step begins (transform options), before its backup (backup) and
  // after its step (preview).
  virtual TransformOptions transformOptions() = 0;
  virtual bool backupEnabled() = 0;   // CheckBox9
  virtual bool previewEnabled() = 0;  // CheckBox3

  // Messages. showMessage waits for OK; confirm returns true for Yes / OK and
  // false for No / Cancel.
  virtual void showMessage(const Message& message) = 0;
  virtual bool confirm(const Message& message) = 0;

  // The backup copy failed with `error`: may the file be processed without
  // one? The desktop program asks the question of BackupFailedMessage.
  virtual bool backupFailed(const std::string& path, const std::string& backupPath, int error);

  // The progress display of one file: opened with the path (gauge 0), fed
  // gauge values, closed when the file's work ends (or it is left).
  virtual void progressOpened(const std::string& path) = 0;
  virtual void setGauge(int value) = 0;
  virtual void progressClosed() = 0;

  // Let the front end process pending user input; it may call
  // BatchRun::setAbortState from here.
  virtual void processEvents() = 0;
  // One of the five pauses at 100 %. The desktop program sleeps; the
  // command-line program returns at once.
  virtual void pause(std::chrono::milliseconds duration) { (void)duration; }

  // The review with preview on: returns the ResultChoice. May replace the
  // texts in `review` by edited ones. It should show its own errors; an
  // exception that escapes it counts as WriteNothing.
  virtual ResultChoice review(FileReview& review) = 0;
  // Whether review() always leaves the texts in FileReview as they are: the
  // run then need not take a fingerprint of the original before it.
  virtual bool reviewKeepsTexts() { return false; }
  // Whether every result that differs from the original is written as the
  // step left it (the review neither edits it nor asks): the run may then
  // write it to its temporary while the step still builds it.
  virtual bool writesChangedResult() { return false; }

  // A file was written back (WriteOriginal or WriteModified), or left
  // unwritten (WriteNothing).
  virtual void fileWritten(const std::string& path, ResultChoice resultChoice) {
    (void)path, (void)resultChoice;
  }

  // The run is over, however it ended (the desktop program resets its cursor).
  virtual void runEnded() {}
};

inline bool BatchFrontend::backupFailed(const std::string& path, const std::string& backupPath,
                                        int error) {
  return confirm(BackupFailedMessage(path, backupPath, error));
}

}  // namespace trelvik
