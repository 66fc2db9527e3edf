#include "transform/engine/indentation.h"

#include <array>
#include <cstdint>

namespace trelvik {
namespace {

constexpr std::array<std::string_view, 3> kEqual = {"<BR>", "<ISINDEX>", "<WBR>"};
constexpr std::array<std::string_view, 13> kPrefix = {
    "<!",    "<HR",    "<INPUT",     "<AREA",    "<BASE",   "<IMG",   "<LINK",
    "<META", "<PARAM", "<PLAINTEXT", "<BGSOUND", "<FRAME ", "<OBJECT"};

char Capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Per second character, which names of the tables begin with it: bit i for
// kEqual[i], bit kEqual.size() + i for kPrefix[i]. Most tags are told apart
// by that character alone.
constexpr std::array<std::uint16_t, 256> kNamesBySecond = [] {
  static_assert(kEqual.size() + kPrefix.size() <= 16);
  std::array<std::uint16_t, 256> names{};
  for (std::size_t i = 0; i < kEqual.size(); ++i)
    names[static_cast<unsigned char>(kEqual[i][1])] |= static_cast<std::uint16_t>(1u << i);
  for (std::size_t i = 0; i < kPrefix.size(); ++i)
    names[static_cast<unsigned char>(kPrefix[i][1])] |=
        static_cast<std::uint16_t>(1u << (kEqual.size() + i));
  return names;
}();

// `text` made capital begins with `capitalPrefix`.
bool StartsCapital(std::string_view text, std::string_view capitalPrefix) {
  if (text.size() < capitalPrefix.size()) return false;
  for (std::size_t i = 0; i < capitalPrefix.size(); ++i)
    if (Capital(text[i]) != capitalPrefix[i]) return false;
  return true;
}

}  // namespace

bool KeepsIndentLevel(std::string_view tagText) {
  // Every name in the tables begins with '<'.
  if (tagText.size() < 2 || tagText[0] != '<') return false;
  for (unsigned names = kNamesBySecond[static_cast<unsigned char>(Capital(tagText[1]))]; names != 0;
       names &= names - 1) {
    const auto i = static_cast<std::size_t>(__builtin_ctz(names));
    if (i < kEqual.size()) {
      if (tagText.size() == kEqual[i].size() && StartsCapital(tagText, kEqual[i])) return true;
    } else if (StartsCapital(tagText, kPrefix[i - kEqual.size()])) {
      return true;
    }
  }
  return false;
}

// The line break and the blanks of the current level in one piece: the
// line break followed by the blanks of the deepest level so far, of which
// the front is taken.
void Indentation::breakAndIndent(std::string& out, bool lineBreak) {
  const std::size_t width = indentWidth();
  const std::size_t from = lineBreak ? 0 : lineBreak_.size();
  if (width > kPieceWidth) {
    out.append(lineBreak_.substr(from));
    out.append(width, ' ');
    return;
  }
  if (piece_.size() < lineBreak_.size() + width) {
    piece_.assign(lineBreak_);
    piece_.append(width, ' ');
  }
  out.append(piece_.data() + from, lineBreak_.size() - from + width);
}

void Indentation::beforeTag(std::string_view tagText, std::string& out) {
  if (tagText.size() > 1 && tagText[1] == '/') {
    // A closing tag stands at the level of its opener, always on a new line.
    --level_;
    breakAndIndent(out, true);
    return;
  }
  breakAndIndent(out, !out.empty());
  if (!KeepsIndentLevel(tagText)) ++level_;
}

}  // namespace trelvik
