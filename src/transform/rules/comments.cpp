// Comment and DOCTYPE removal. Every "<!" opens a comment that ends with the
// first "-->" from the opener on, except a kept server-side include ("<!--#")
// and a kept declaration ("<!DOCTYPE", any case); a declaration that is to go
// ends with its first ">". An opener without its end marker stays, with a
// message, and the scan goes on two characters behind it.
//
// The scan runs in one forward pass: the result grows in an output buffer,
// and what follows the scan position is always an untouched stretch of the
// input, so a search for an end marker that failed once fails from every
// later position too and is not repeated.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "transform/gauge.h"
#include "transform/memory_advice.h"
#include "transform/messages.h"
#include "transform/operations.h"

namespace trelvik {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The gauge rises from kStepStartGauge to kGaugeComplete with the share of
// the text that lies in front of the scan.
constexpr double kGaugeSpan = kGaugeComplete - kStepStartGauge;

bool IsDoctype(std::string_view in, std::size_t q) {
  static constexpr char kDoctype[] = "<!DOCTYPE";
  if (in.size() - q < 9) return false;
  for (std::size_t i = 2; i < 9; ++i) {
    char c = in[q + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kDoctype[i]) return false;
  }
  return true;
}

// The next "<!" at or after `from`.
std::size_t FindOpener(std::string_view in, std::size_t from) {
  const char* const begin = in.data();
  const char* const end = begin + in.size();
  const char* p = begin + from;
  while (p < end) {
    const char* lt =
        static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
    if (lt == nullptr || lt + 1 >= end) return kNone;
    if (lt[1] == '!') return static_cast<std::size_t>(lt - begin);
    p = lt + 1;
  }
  return kNone;
}

// Finds an end marker in the input, remembering the position from which it
// is known to be missing.
class EndMarkerSearch {
 public:
  explicit EndMarkerSearch(std::string_view marker) : marker_(marker) {}
  std::size_t find(std::string_view in, std::size_t from) {
    if (from >= missingFrom_) return kNone;
    std::size_t at = in.find(marker_, from);
    if (at == kNone) missingFrom_ = from;
    return at;
  }

 private:
  std::string_view marker_;
  std::size_t missingFrom_ = kNone;
};

// Where the result goes: a text of its own, read where the input lies ...
class NewText {
 public:
  explicit NewText(std::size_t room) { ReserveLarge(text_, room); }
  void append(std::string_view in, std::size_t from, std::size_t count) {
    text_.append(in, from, count);
  }
  std::string_view view() const { return text_; }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

// ... or the front of the input's own buffer. The result holds only bytes
// of the input before the search position, so it never reaches a byte
// that is still to be read.
class SameBuffer {
 public:
  explicit SameBuffer(std::string& text) : text_(text) {}
  void append(std::string_view in, std::size_t from, std::size_t count) {
    count = std::min(count, in.size() - from);
    if (from != size_) std::memmove(text_.data() + size_, in.data() + from, count);
    size_ += count;
  }
  std::string_view view() const { return std::string_view(text_.data(), size_); }
  void finish() { text_.resize(size_); }

 private:
  std::string& text_;
  std::size_t size_ = 0;
};

// The scan over `in`, its result going to `out`.
template <class Out>
void RemoveComments(std::string_view in, Out& out, const TransformOptions& options,
                    Progress& progress, std::string_view displayPath, TapFeed& feed) {
  EndMarkerSearch commentEnd("-->");
  EndMarkerSearch declarationEnd(">");

  std::size_t scan = 0;  // input position of the search start; `out` holds the text before it
  auto keep = [&](std::size_t q) {
    out.append(in, scan, q + 2 - scan);
    scan = q + 2;
  };

  for (std::size_t q; (q = FindOpener(in, scan)) != kNone;) {
    if (options.keepSsi && in.compare(q, 5, "<!--#") == 0) {
      keep(q);
      continue;
    }
    const bool doctype = IsDoctype(in, q);
    if (doctype && !options.removeDoctype) {
      keep(q);
      continue;
    }
    const bool declaration = doctype;  // here only when it is to be removed
    const std::size_t c = declaration ? declarationEnd.find(in, q) : commentEnd.find(in, q);
    if (c == kNone) {
      progress.showMessage(declaration ? UnclosedDeclarationMessage(displayPath)
                                       : UnclosedCommentMessage(displayPath));
      keep(q);
      continue;
    }
    out.append(in, scan, q - scan);
    scan = c + (declaration ? 1 : 3);
    // Only behind a removal: a text that stays as it is is never written.
    feed.grew(out.view());

    progress.pump();
    const std::size_t position = out.view().size();
    const std::size_t length = position + (in.size() - scan);
    // An emptied text counts as complete.
    progress.setGauge(length == 0
                          ? kGaugeComplete
                          : kStepStartGauge +
                                static_cast<int>(kGaugeSpan * static_cast<double>(position) /
                                                 static_cast<double>(length)));
  }
  out.append(in, scan, kNone);
}

}  // namespace

StepOutcome CommentsStep(std::string& modified, const TransformOptions& options, Progress& progress,
                         std::string_view displayPath) {
  return CommentsStepTapped(modified, options, progress, displayPath, nullptr);
}

StepOutcome CommentsStepTapped(std::string& text, const TransformOptions& options,
                               Progress& progress, std::string_view displayPath, ResultTap* tap) {
  TapFeed feed(tap);
  SameBuffer out(text);
  RemoveComments(std::string_view(text), out, options, progress, displayPath, feed);
  out.finish();
  // The caret of the modified text goes to its start: the front end shows
  // the text from its beginning.
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

StepOutcome CommentsStepFrom(std::string_view in, std::string& modified,
                             const TransformOptions& options, Progress& progress,
                             std::string_view displayPath, ResultTap* tap) {
  TapFeed feed(tap);
  NewText out(in.size());
  RemoveComments(in, out, options, progress, displayPath, feed);
  modified = out.take();
  // The caret of the modified text goes to its start: the front end shows
  // the text from its beginning.
  return progress.checkPoint() ? StepOutcome::Left : StepOutcome::Done;
}

}  // namespace trelvik
