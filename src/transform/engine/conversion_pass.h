#pragma once
// The conversion pass of restructuring (modes 1 and 2): rebuilds the text of
// a file from its bytes, following tags, comments and PRE elements. Line
// breaks become at most one blank, carriage returns go, and on request tabs,
// surplus blanks and the blanks behind an anchor's opening tag go too; in
// mode 2 every completed tag gets a line break and indentation in front.
//
// The pass is a state machine fed block by block: feeding a file whole or in
// blocks of any size gives the same text, gauge values and outcome. Inside a
// block it skips from one byte that matters to the next and appends the
// unchanged stretches in bulk.

#include <cstdint>
#include <string>
#include <string_view>

#include "transform/byte_source.h"
#include "transform/engine/char_reader.h"
#include "transform/engine/indentation.h"
#include "transform/options.h"
#include "transform/progress.h"
#include "transform/simd/byte_filters.h"
#include "transform/simd/stop_scan.h"

namespace trelvik {

// A tag text that reaches this many characters abandons the file.
inline constexpr std::size_t kTagTextLimit = 14999;

// The size at which an indented text is given up: the indentation grows with
// every unclosed tag, so its total is quadratic in their number, and a few
// hundred thousand of them in a small file would exhaust the memory. Twice
// the file plus 12 MiB: with the original beside it, a run stays within
// three times the file plus 30 MiB (a small file's text may grow by
// doubling, holding two buffers for a moment).
std::uint64_t IndentedOutputLimit(long long fileLength);

class ConversionPass {
 public:
  enum class Status {
    Running,    // more input may come
    Done,       // the whole file has been taken
    Left,       // AbortState was set when the next character was read
    Abandoned,  // a tag text reached kTagTextLimit characters
    TooLarge,   // the indentation made the text longer than IndentedOutputLimit()
  };

  // Appends to `out` (the modified text, empty on entry). `fileLength` is the
  // length taken when the file was opened (drives the gauge; 0 or less keeps
  // it at 6). `outputLimit` 0 means IndentedOutputLimit(fileLength).
  ConversionPass(const TransformOptions& options, std::string& out, long long fileLength,
                 Progress& progress, std::uint64_t outputLimit = 0);
  // The stop search refers to the pass's own tables.
  ConversionPass(const ConversionPass&) = delete;
  ConversionPass& operator=(const ConversionPass&) = delete;

  // Processes the next block of the file. Once the status is not Running,
  // further blocks are ignored.
  Status feed(std::string_view block);
  // The file has ended: Running becomes Done.
  Status finish();
  Status status() const { return status_; }
  // Characters taken from the file so far.
  std::uint64_t count() const { return count_; }

 private:
  enum class Mode : std::uint8_t { Text, Tag, ProtectedComment, Pre };

  // Processes [p, end) with no call to the host; returns where it stopped
  // (end, or behind the character that abandoned the file).
  const char* run(const char* p, const char* end);
  const char* skipText(const char* p, const char* end);
  const char* skipTag(const char* p, const char* end);
  const char* takeTag(const char* lt, const char* end);
  void takeLineBreak();
  const char* skipDropped(const char* p, const char* end) const;
  const char* scanProtectedComment(const char* p, const char* end);
  const char* scanPre(const char* p, const char* end);
  // The per-character rules for one character in the text or tag state.
  void step(const char* p);
  void completeTag(std::string_view tag);
  void appendToTag(char c);
  void appendWithoutNul(const char* p, const char* end);

  // The byte k (1..5) positions before p, from the block or the bytes kept
  // from earlier blocks.
  unsigned char back(const char* p, int k) const;
  bool closesComment(const char* gt) const;
  std::uint64_t indexOf(const char* p) const {
    return blockIndex_ + static_cast<std::uint64_t>(p - blockBegin_);
  }
  void keepHistory(std::string_view block);

  int gaugeAt(std::uint64_t count) const;
  std::uint64_t nextGaugeChange(std::uint64_t count) const;

  const TransformOptions options_;
  std::string& out_;
  Progress& progress_;
  long long length_;
  std::uint64_t outputLimit_;
  Indentation indentation_;
  bool indentTags_;
  bool trackComment_;  // the comment state matters in the text state too

  Status status_ = Status::Running;
  Mode mode_ = Mode::Text;
  bool inComment_ = false;
  bool lastWasBlank_ = false;
  bool afterAnchorOpen_ = false;
  std::string tagText_;
  std::uint64_t commentStart_ = 0;  // index of the first character in the comment window
  std::uint64_t preStart_ = 0;      // index of the first character in the PRE window

  std::uint64_t count_ = 0;
  std::uint64_t nextGaugeAt_ = 1;
  const char* blockBegin_ = nullptr;
  const char* blockEnd_ = nullptr;
  std::uint64_t blockIndex_ = 0;
  unsigned char history_[5] = {};  // history_[0] is the byte just before the block

  bool textStops_[256] = {};
  bool tagStops_[256] = {};
  bool tagStartStops_[256] = {};  // while the tag text may still become an opener
  // The searches for those sets. With the blank rules on, a single blank
  // between two ordinary bytes changes nothing (it is written and the next
  // byte clears the blank state), so it is passed over as well, except
  // while a blank may complete a PRE opener.
  StopScan textScan_;
  StopScan tagScan_;
  StopScan tagStartScan_;
};

// Runs the pass over `file`, read through a CharReader with blocks of
// `blockSize` bytes (a failed read counts as the end). The file length for
// the gauge is the source's size.
ConversionPass::Status RunConversionPass(ByteSource& file, std::string& out,
                                         const TransformOptions& options, Progress& progress,
                                         std::size_t blockSize = CharReader::kDefaultBlockSize);

}  // namespace trelvik
