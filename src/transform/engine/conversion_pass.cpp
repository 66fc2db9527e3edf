#include "transform/engine/conversion_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "transform/gauge.h"
#include "transform/memory_advice.h"

namespace trelvik {
namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// The gauge rises from kStepStartGauge by this much over the file's length.
constexpr int kGaugeSpan = 70;

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool IsPreOpener(std::string_view tagText) {
  return tagText.size() == 4 && tagText[0] == '<' && Lower(tagText[1]) == 'p' &&
         Lower(tagText[2]) == 'r' && Lower(tagText[3]) == 'e';
}

// The set of a stop table, listed for the vector comparison (at most eight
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
      trackComment_(options.protectPre && !options.protectComments) {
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
  const detail::ByteFilters& filters = detail::BestFilters();
  const bool blanks = options_.removeBlanks;
  textScan_ = StopScan(StopFilterOf(textStops_), filters, blanks);
  tagScan_ = StopScan(StopFilterOf(tagStops_), filters, blanks);
  tagStartScan_ = StopScan(StopFilterOf(tagStartStops_), filters, blanks && !options_.protectPre);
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
  blockEnd_ = block.data() + block.size();
  blockIndex_ = count_;
  // A block may lie where the last one lay.
  textScan_.forget();
  tagScan_.forget();
  tagStartScan_.forget();
  const char* p = block.data();
  const char* const end = blockEnd_;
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

// The ">" at `gt` ends "-->", all three read after the comment's opener.
bool ConversionPass::closesComment(const char* gt) const {
  return indexOf(gt) >= commentStart_ + 2 && back(gt, 1) == '-' && back(gt, 2) == '-';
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
        if (p < end && *p == '<') {
          p = takeTag(p, end);
          if (status_ != Status::Running) return p;
          continue;
        }
        if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') {
          takeLineBreak();
          p += 2;
          continue;
        }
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
  const char* q = textScan_.next(p, end, blockEnd_);
  out_.append(p, static_cast<std::size_t>(q - p));
  return q;
}

// Tag: ordinary bytes are collected in bulk. While the tag text is short
// enough to become a comment or PRE opener, "-" (and the blank) stop the
// bulk copy so that the opener rules see them.
const char* ConversionPass::skipTag(const char* p, const char* end) {
  if (options_.removeBlanks && lastWasBlank_) return skipDropped(p, end);
  const bool mayOpen = tagText_.size() <= 4;
  const char* q = (mayOpen ? tagStartScan_ : tagScan_).next(p, end, blockEnd_);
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

// A tag from its "<" in the text state. Most tags hold no byte that the
// per-character rules must see between "<" and ">": such a tag is completed
// where it lies in the block, without collecting it first. At the first byte
// that needs the rules (or the end of the block), the tag text so far is
// handed to them, in the state that taking it byte by byte would have left.
const char* ConversionPass::takeTag(const char* lt, const char* end) {
  // What "<" does in the text state: the blank and anchor states end.
  if (options_.removeBlanks) {
    afterAnchorOpen_ = false;
    lastWasBlank_ = false;
  }
  // The text before a stop found here stays below kTagTextLimit, ">" included.
  const char* const bound =
      end - lt > static_cast<std::ptrdiff_t>(kTagTextLimit) - 1 ? lt + (kTagTextLimit - 1) : end;
  const char* q = lt + 1;
  for (;;) {
    const bool mayOpen = q - lt <= 4;
    q = (mayOpen ? tagStartScan_ : tagScan_).next(q, bound, blockEnd_);
    if (q == bound) break;
    const std::string_view text(lt, static_cast<std::size_t>(q - lt));
    // A "-" that does not complete "<!--", and a blank that is not taken by
    // the blank rules and does not complete a PRE opener, stay in the tag.
    if (*q == '-' && text != "<!-") {
      ++q;
      continue;
    }
    if (*q == ' ' && !options_.removeBlanks && !IsPreOpener(text)) {
      ++q;
      continue;
    }
    if (*q != '>' || (options_.protectPre && IsPreOpener(text))) break;
    // The ">" of an ordinary tag.
    if (inComment_ && closesComment(q)) inComment_ = false;
    completeTag(std::string_view(lt, static_cast<std::size_t>(q + 1 - lt)));
    return q + 1;
  }
  tagText_.assign(lt, q);
  mode_ = Mode::Tag;
  return q;
}

// CR LF in the text state, as the per-character rules take the two: the
// state after an anchor's opening tag ends, and the line break becomes a
// blank unless a blank came just before.
void ConversionPass::takeLineBreak() {
  if (options_.removeBlanks) afterAnchorOpen_ = false;
  if (!lastWasBlank_) out_ += ' ';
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
    if (closesComment(gt)) {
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
  if (inComment_ && c == '>' && closesComment(p)) inComment_ = false;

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
    if (status_ != Status::Abandoned) completeTag(tagText_);
  }
}

void ConversionPass::completeTag(std::string_view tag) {
  if (tag[1] == '/')
    afterAnchorOpen_ = false;
  else if (tag[1] == 'A' || tag[1] == 'a')
    afterAnchorOpen_ = true;
  if (indentTags_) {
    // Given up before the text outgrows the room set aside for it.
    const std::uint64_t indent = indentation_.indentWidth();
    if (out_.size() + indent + tag.size() + 2 > outputLimit_) {
      status_ = Status::TooLarge;
      return;
    }
    indentation_.beforeTag(tag, out_);
  }
  out_ += tag;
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
