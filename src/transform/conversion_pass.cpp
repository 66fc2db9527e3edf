#include "transform/conversion_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "transform/gauge.h"
#include "transform/memory_advice.h"

namespace trelvik {
namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// Bytes that skipPlain looks at one by one before it searches with vectors.
constexpr std::size_t kLookFirst = 8;

// The gauge rises from kStepStartGauge by this much over the file's length.
constexpr int kGaugeSpan = 70;

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool IsPreOpener(std::string_view tagText) {
  return tagText.size() == 4 && tagText[0] == '<' && Lower(tagText[1]) == 'p' &&
         Lower(tagText[2]) == 'r' && Lower(tagText[3]) == 'e';
}

// The set of a stop table, listed for the vector search (at most eight
// bytes: '<', CR, LF, NUL, '>', tab, blank, '-').
detail::StopFilter StopFilterOf(const bool (&stops)[256]) {
  detail::StopFilter filter{};
  filter.inSet = stops;
  for (int c = 0; c < 256; ++c)
    if (stops[c]) filter.bytes[filter.count++] = static_cast<char>(c);
  return filter;
}

}  // namespace

std::uint64_t IndentedOutputLimit(long long fileLength) {
  constexpr std::uint64_t kBeyondTwice = std::uint64_t{12} << 20;
  const std::uint64_t twice = fileLength > 0 ? 2 * static_cast<std::uint64_t>(fileLength) : 0;
  return twice + kBeyondTwice;
}

ConversionPass::ConversionPass(const TransformOptions& options, std::string& out,
                               long long fileLength, Progress& progress, std::uint64_t outputLimit)
    : options_(options),
      out_(out),
      progress_(progress),
      length_(fileLength),
      outputLimit_(outputLimit != 0 ? outputLimit : IndentedOutputLimit(fileLength)),
      indentation_(options_.lineBreak()),
      indentTags_(options.mode == RestructureMode::Indent),
      trackComment_(options.protectPre && !options.protectComments),
      filters_(detail::BestFilters()) {
  tagText_.reserve(256);
  // Bytes that the text and tag states cannot pass through unchanged.
  for (unsigned char c : {'<', '\r', '\n', '\0'}) textStops_[c] = tagStops_[c] = true;
  tagStops_[static_cast<unsigned char>('>')] = true;
  // The comment closer is recognised at its ">", looking back.
  if (trackComment_) textStops_[static_cast<unsigned char>('>')] = true;
  if (options_.removeTabs)
    textStops_[static_cast<unsigned char>('\t')] = tagStops_[static_cast<unsigned char>('\t')] =
        true;
  if (options_.removeBlanks)
    textStops_[static_cast<unsigned char>(' ')] = tagStops_[static_cast<unsigned char>(' ')] = true;
  std::memcpy(tagStartStops_, tagStops_, sizeof tagStops_);
  tagStartStops_[static_cast<unsigned char>('-')] = true;
  if (options_.protectPre) tagStartStops_[static_cast<unsigned char>(' ')] = true;
  textFilter_ = StopFilterOf(textStops_);
  tagFilter_ = StopFilterOf(tagStops_);
  tagStartFilter_ = StopFilterOf(tagStartStops_);
}

int ConversionPass::gaugeAt(std::uint64_t count) const {
  if (length_ <= 0) return kStepStartGauge;
  return kStepStartGauge +
         static_cast<int>(static_cast<double>(count) / static_cast<double>(length_) * kGaugeSpan);
}

// The gauge is monotone in the count: find the first count at which it shows
// another value, so that the bulk code emits exactly the values that a
// per-character update would pass through.
std::uint64_t ConversionPass::nextGaugeChange(std::uint64_t count) const {
  if (length_ <= 0) return kNever;
  const int g = gaugeAt(count);
  const double guess = std::ceil(static_cast<double>(g + 1 - kStepStartGauge) *
                                 static_cast<double>(length_) / kGaugeSpan);
  std::uint64_t next =
      guess > static_cast<double>(count) ? static_cast<std::uint64_t>(guess) : count + 1;
  while (next > count + 1 && gaugeAt(next - 1) > g) --next;
  while (gaugeAt(next) <= g) ++next;
  return next;
}

ConversionPass::Status ConversionPass::feed(std::string_view block) {
  if (status_ != Status::Running || block.empty()) return status_;
  blockBegin_ = block.data();
  blockIndex_ = count_;
  const char* p = block.data();
  const char* const end = p + block.size();
  while (p < end) {
    // The character at p has been read: AbortState decides whether it is used.
    if (progress_.abortRequested()) {
      status_ = Status::Left;
      break;
    }
    progress_.pump();
    const std::uint64_t number = indexOf(p) + 1;  // the character count once p is taken
    if (number >= nextGaugeAt_) {
      progress_.setGauge(gaugeAt(number));
      nextGaugeAt_ = nextGaugeChange(number);
    }
    // Up to the next gauge change no host is called, so AbortState stays as
    // it is; if the calls above set it, only this one character goes on.
    const char* segmentEnd = end;
    if (nextGaugeAt_ - number < static_cast<std::uint64_t>(end - p))
      segmentEnd = p + (nextGaugeAt_ - number);
    if (progress_.abortRequested()) segmentEnd = p + 1;
    p = run(p, segmentEnd);
    if (status_ != Status::Running) break;
  }
  count_ = indexOf(p);
  keepHistory(block);
  return status_;
}

ConversionPass::Status ConversionPass::finish() {
  if (status_ == Status::Running) status_ = Status::Done;
  return status_;
}

void ConversionPass::keepHistory(std::string_view block) {
  std::size_t take = block.size() < 5 ? block.size() : 5;
  for (std::size_t i = block.size() - take; i < block.size(); ++i) {
    std::memmove(history_ + 1, history_, 4);
    history_[0] = static_cast<unsigned char>(block[i]);
  }
}

unsigned char ConversionPass::back(const char* p, int k) const {
  std::ptrdiff_t inBlock = p - blockBegin_;
  if (inBlock >= k) return static_cast<unsigned char>(p[-k]);
  return history_[k - inBlock - 1];
}

const char* ConversionPass::run(const char* p, const char* end) {
  while (p < end) {
    switch (mode_) {
      case Mode::Text:
        p = skipText(p, end);
        break;
      case Mode::Tag:
        p = skipTag(p, end);
        if (status_ != Status::Running) return p;
        break;
      case Mode::ProtectedComment:
        p = scanProtectedComment(p, end);
        continue;
      case Mode::Pre:
        p = scanPre(p, end);
        continue;
    }
    if (p == end) break;
    step(p++);
    if (status_ != Status::Running) return p;
  }
  return p;
}

// Text: bytes that no rule touches are written as they stand. After a blank
// (or an anchor's opening tag) with the blank rules on, the next character
// changes state and takes the per-character rules.
const char* ConversionPass::skipText(const char* p, const char* end) {
  if (options_.removeBlanks && lastWasBlank_ && !afterAnchorOpen_) return skipDropped(p, end);
  if (options_.removeBlanks && (lastWasBlank_ || afterAnchorOpen_)) return p;
  const char* q = skipPlain(p, end, textFilter_, true);
  out_.append(p, static_cast<std::size_t>(q - p));
  return q;
}

// Tag: ordinary bytes are collected in bulk. While the tag text is short
// enough to become a comment or PRE opener, "-" (and the blank) stop the
// bulk copy so that the opener rules see them.
const char* ConversionPass::skipTag(const char* p, const char* end) {
  if (options_.removeBlanks && lastWasBlank_) return skipDropped(p, end);
  const bool mayOpen = tagText_.size() <= 4;
  const char* q =
      skipPlain(p, end, mayOpen ? tagStartFilter_ : tagFilter_, !(mayOpen && options_.protectPre));
  const std::size_t n = static_cast<std::size_t>(q - p);
  const std::size_t room = kTagTextLimit - tagText_.size();
  if (n >= room) {
    tagText_.append(p, room);
    status_ = Status::Abandoned;
    return p + room;
  }
  tagText_.append(p, n);
  return q;
}

// The first byte at or after p that the per-character rules must see. With
// the blank rules on, a single blank between two ordinary bytes changes
// nothing (it is written and the next byte clears the blank state), so it
// is passed over as well, unless `blankPairs` is false (a blank may complete
// a PRE opener).
const char* ConversionPass::skipPlain(const char* p, const char* end,
                                      const detail::StopFilter& stops, bool blankPairs) const {
  if (p >= end) return p;
  detail::StopFilter filter = stops;
  filter.blankPairs = options_.removeBlanks && blankPairs;
  // The filter reads the byte after each position it tests: the last byte
  // has none and is tested here (a blank there stops, as there is no pair).
  const std::size_t last = static_cast<std::size_t>(end - p) - 1;
  // Stops come every few bytes in markup: the first bytes are looked at
  // one by one before the vector search is set up.
  const std::size_t near = last < kLookFirst ? last : kLookFirst;
  for (std::size_t i = 0; i < near; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (filter.inSet[c] &&
        !(filter.blankPairs && c == ' ' && !filter.inSet[static_cast<unsigned char>(p[i + 1])]))
      return p + i;
  }
  const std::size_t at = near + filters_.stop(p + near, 0, last - near, filter);
  if (at < last) return p + at;
  return filter.inSet[static_cast<unsigned char>(p[last])] ? end - 1 : end;
}

// With the blank rules on and a blank just taken (in a tag, or in the text
// outside the state after an anchor's opening tag), further blanks, line
// breaks and (when they go) tabs are dropped and change no state. Such a run
// is passed over in bulk; the byte behind it takes the rules.
const char* ConversionPass::skipDropped(const char* p, const char* end) const {
  for (; p < end; ++p) {
    const char c = *p;
    if (c != ' ' && c != '\r' && c != '\n' && !(c == '\t' && options_.removeTabs)) break;
  }
  return p;
}

// A protected comment is written unchanged up to the ">" of its closer, which
// counts only when all three characters of "-->" were read after the opener.
const char* ConversionPass::scanProtectedComment(const char* p, const char* end) {
  const char* q = p;
  while (q < end) {
    const char* gt =
        static_cast<const char*>(std::memchr(q, '>', static_cast<std::size_t>(end - q)));
    if (gt == nullptr) break;
    if (indexOf(gt) >= commentStart_ + 2 && back(gt, 1) == '-' && back(gt, 2) == '-') {
      appendWithoutNul(p, gt + 1);
      inComment_ = false;
      mode_ = Mode::Text;
      return gt + 1;
    }
    q = gt + 1;
  }
  appendWithoutNul(p, end);
  return end;
}

// A protected PRE element is written unchanged up to the ">" of "</PRE>" (any
// case), counted only when all six characters were read after the opener.
const char* ConversionPass::scanPre(const char* p, const char* end) {
  const char* q = p;
  while (q < end) {
    const char* gt =
        static_cast<const char*>(std::memchr(q, '>', static_cast<std::size_t>(end - q)));
    if (gt == nullptr) break;
    if (indexOf(gt) >= preStart_ + 5 && Lower(back(gt, 1)) == 'e' && Lower(back(gt, 2)) == 'r' &&
        Lower(back(gt, 3)) == 'p' && back(gt, 4) == '/' && back(gt, 5) == '<') {
      appendWithoutNul(p, gt + 1);
      mode_ = Mode::Text;
      return gt + 1;
    }
    q = gt + 1;
  }
  appendWithoutNul(p, end);
  return end;
}

// A NUL byte is read like any character but adds nothing to the text.
void ConversionPass::appendWithoutNul(const char* p, const char* end) {
  while (p < end) {
    const char* nul =
        static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
    const char* stop = nul ? nul : end;
    out_.append(p, static_cast<std::size_t>(stop - p));
    p = nul ? nul + 1 : end;
  }
}

void ConversionPass::appendToTag(char c) {
  tagText_.push_back(c);
  if (tagText_.size() >= kTagTextLimit) status_ = Status::Abandoned;
}

void ConversionPass::step(const char* p) {
  const char c = *p;
  // Comment opener: "<!-" collected and another "-".
  if (mode_ == Mode::Tag && c == '-' && tagText_ == "<!-") {
    out_ += tagText_;
    inComment_ = true;
    commentStart_ = indexOf(p);
    mode_ = Mode::Text;
    if (options_.protectComments) {
      mode_ = Mode::ProtectedComment;
      out_ += c;
      return;
    }
  }
  // PRE opener: "<PRE" (any case) followed by ">" or a blank.
  if (options_.protectPre && !inComment_ && mode_ == Mode::Tag && (c == '>' || c == ' ') &&
      IsPreOpener(tagText_)) {
    out_ += tagText_;
    preStart_ = indexOf(p);
    mode_ = Mode::Pre;
    out_ += c;
    return;
  }
  // Comment closer of an unprotected comment: the comment state ends, the
  // character goes on as usual.
  if (inComment_ && c == '>' && indexOf(p) >= commentStart_ + 2 && back(p, 1) == '-' &&
      back(p, 2) == '-')
    inComment_ = false;

  const bool inTag = mode_ == Mode::Tag;
  if (options_.removeTabs && c == '\t') return;
  if (options_.removeBlanks) {
    if (c != ' ' && afterAnchorOpen_ && !inTag) afterAnchorOpen_ = false;
    if (c == ' ' && afterAnchorOpen_ && !inTag) return;
    if (c == ' ' && lastWasBlank_) return;
    if (c == ' ')
      lastWasBlank_ = true;
    else if (c != '\r' && c != '\n')
      lastWasBlank_ = false;
  }
  if (c == '\r') return;
  if (c == '\n') {
    // A line break becomes a blank, unless a blank came just before.
    if (lastWasBlank_) return;
    if (inTag)
      appendToTag(' ');
    else
      out_ += ' ';
    return;
  }
  if (c == '<') {
    // A "<" always starts a new tag; an unfinished one is dropped.
    tagText_.clear();
    mode_ = Mode::Tag;
  }
  if (mode_ != Mode::Tag) {
    if (c != '\0') out_ += c;
  } else if (c != '>') {
    if (c != '\0') appendToTag(c);
  } else {
    appendToTag('>');
    if (status_ != Status::Abandoned) completeTag();
  }
}

void ConversionPass::completeTag() {
  if (tagText_[1] == '/')
    afterAnchorOpen_ = false;
  else if (tagText_[1] == 'A' || tagText_[1] == 'a')
    afterAnchorOpen_ = true;
  if (indentTags_) {
    // Given up before the text outgrows the room set aside for it.
    const std::uint64_t indent = indentation_.indentWidth();
    if (out_.size() + indent + tagText_.size() + 2 > outputLimit_) {
      status_ = Status::TooLarge;
      return;
    }
    indentation_.beforeTag(tagText_, out_);
  }
  out_ += tagText_;
  mode_ = Mode::Text;
}

ConversionPass::Status RunConversionPass(ByteSource& file, std::string& out,
                                         const TransformOptions& options, Progress& progress,
                                         std::size_t blockSize) {
  CharReader reader(blockSize);
  ConversionPass pass(options, out, file.size(), progress);
  // The pass never makes the text longer, except by the indentation of mode 2:
  // room for the whole text up front saves copying it while it grows.
  if (file.size() > 0) {
    const auto size = static_cast<std::size_t>(file.size());
    ReserveLarge(out,
                 out.size() + (options.mode == RestructureMode::Indent ? size + size / 2 : size));
  }
  for (;;) {
    std::string_view block = reader.ReadBlock(file);
    if (block.empty()) return pass.finish();
    if (pass.feed(block) != ConversionPass::Status::Running) return pass.status();
  }
}

}  // namespace trelvik
