// Words and the search of ReviewDocument.
#include "gui/review_document.h"

namespace trelvik::gui {

namespace {

// Case folding of the letters of code page 1252 (byte by byte).
unsigned char FoldCp1252(unsigned char b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return b + 0x20;
  switch (b) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return b;
  }
}

// Case folding of ASCII and the Latin-1 letters in UTF-8 (C3 80 .. C3 9E).
// `previous` is the byte before `bytes`.
void FoldUtf8(std::string& bytes, unsigned char previous) {
  for (char& ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 'A' && b <= 'Z') {
      ch = static_cast<char>(b + 0x20);
    } else if (previous == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97) {
      ch = static_cast<char>(b + 0x20);
    }
    previous = b;
  }
}

}  // namespace

// ---- words ----

bool ReviewDocument::isWordByte(std::size_t pos) const {
  if (pos >= text_.size()) return false;
  const unsigned char b = text_.at(pos);
  if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_')
    return true;
  if (encoding_ == TextEncoding::Utf8) return b >= 0x80;
  return FoldCp1252(b) != b || (b >= 0xDF && b != 0xF7) || b == 0x9A || b == 0x9C || b == 0x9E;
}

std::size_t ReviewDocument::nextWordStart(std::size_t pos) const {
  // Over the rest of this word, then over what separates it from the next.
  while (pos < text_.size() && isWordByte(pos)) ++pos;
  while (pos < text_.size() && !isWordByte(pos)) ++pos;
  return pos;
}

std::size_t ReviewDocument::previousWordStart(std::size_t pos) const {
  while (pos > 0 && !isWordByte(pos - 1)) --pos;
  while (pos > 0 && isWordByte(pos - 1)) --pos;
  return pos;
}

ByteRange ReviewDocument::wordAt(std::size_t pos) const {
  const std::size_t line = text_.lineOf(pos);
  std::size_t start = pos;
  std::size_t end = pos;
  while (start > text_.lineStart(line) && isWordByte(start - 1)) --start;
  while (end < text_.lineEnd(line) && isWordByte(end)) ++end;
  return {start, end};
}

// ---- search ----

void ReviewDocument::fold(std::string& bytes, std::size_t at, bool matchCase) const {
  if (matchCase) return;
  if (encoding_ == TextEncoding::Utf8) {
    FoldUtf8(bytes, at > 0 ? text_.at(at - 1) : 0);
  } else {
    for (char& ch : bytes) ch = static_cast<char>(FoldCp1252(static_cast<unsigned char>(ch)));
  }
}

bool ReviewDocument::isWholeWord(std::size_t pos, std::size_t length) const {
  return (pos == 0 || !isWordByte(pos - 1)) && !isWordByte(pos + length);
}

std::size_t ReviewDocument::find(const QString& needleText, std::size_t from, bool matchCase,
                                 bool wholeWord) const {
  std::string needle = encode(needleText);
  if (needle.empty() || needle.size() > text_.size()) return kNpos;
  fold(needle, 0, matchCase);
  // Each block reaches the needle's length less one byte into the next, so
  // that a match across the border is found; it counts in the block where
  // it starts.
  for (std::size_t start = from; start < text_.size(); start += kFindBlock) {
    std::string block = text_.slice(start, kFindBlock + needle.size() - 1);
    fold(block, start, matchCase);
    for (std::size_t at = block.find(needle); at != kNpos && at < kFindBlock;
         at = block.find(needle, at + 1)) {
      if (!wholeWord || isWholeWord(start + at, needle.size())) return start + at;
    }
  }
  return kNpos;
}

std::size_t ReviewDocument::findBackward(const QString& needleText, std::size_t before,
                                         bool matchCase, bool wholeWord) const {
  std::string needle = encode(needleText);
  before = std::min(before, text_.size());
  if (needle.empty() || needle.size() > before) return kNpos;
  fold(needle, 0, matchCase);
  // Blocks from `before` back to the start; each holds the starts of
  // kFindBlock candidates and the bytes that their matches take.
  const std::size_t overlap = needle.size() - 1;
  for (std::size_t end = before;;) {
    const std::size_t start = end > kFindBlock + overlap ? end - kFindBlock - overlap : 0;
    std::string block = text_.slice(start, end - start);
    fold(block, start, matchCase);
    for (std::size_t at = block.rfind(needle); at != kNpos;
         at = at == 0 ? kNpos : block.rfind(needle, at - 1)) {
      if (!wholeWord || isWholeWord(start + at, needle.size())) return start + at;
    }
    if (start == 0) return kNpos;
    end = start + overlap;
  }
}

}  // namespace trelvik::gui
