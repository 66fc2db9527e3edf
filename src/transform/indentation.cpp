/*
 * Indents tags by two spaces per nesting level. beforeTag puts a line break and the current indent
 * in front of each tag. It lowers the level before a closing tag, and raises it after any other
 * tag unless KeepsIndentLevel matches that tag.
 */
#include "transform/indentation.h"

#include <array>

namespace trelvik {
namespace {

constexpr std::array<std::string_view, 3> kEqual = {"<BR>", "<ISINDEX>", "<WBR>"};
constexpr std::array<std::string_view, 13> kPrefix = {
    "<!",    "<HR",    "<INPUT",     "<AREA",    "<BASE",   "<IMG",   "<LINK",
    "<META", "<PARAM", "<PLAINTEXT", "<BGSOUND", "<FRAME ", "<OBJECT"};

char Capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` made capital begins with `capitalPrefix`.
bool StartsCapital(std::string_view text, std::string_view capitalPrefix) {
  if (text.size() < capitalPrefix.size()) return false;
  for (std::size_t i = 0; i < capitalPrefix.size(); ++i)
    if (Capital(text[i]) != capitalPrefix[i]) return false;
  return true;
}

}  // namespace

// kEqual names must match the whole tag text, so "<BR>" keeps the level but "<BR CLEAR=ALL>"
// raises it. kPrefix names need only match the start. Both comparisons ignore letter case in the
// tag.
bool KeepsIndentLevel(std::string_view tagText) {
  for (std::string_view tag : kEqual)
    if (tagText.size() == tag.size() && StartsCapital(tagText, tag)) return true;
  for (std::string_view prefix : kPrefix)
    if (StartsCapital(tagText, prefix)) return true;
  return false;
}

void Indentation::indent(std::string& out) const {
  if (level_ > 0) out.append(static_cast<std::size_t>(level_) * 2, ' ');
}

void Indentation::beforeTag(std::string_view tagText, std::string& out) {
  if (tagText.size() > 1 && tagText[1] == '/') {
    // A closing tag stands at the level of its opener, always on a new line.
    --level_;
    out += lineBreak_;
    indent(out);
    return;
  }
  // The first tag written to an empty output gets no leading line break.
  if (!out.empty()) out += lineBreak_;
  indent(out);
  if (!KeepsIndentLevel(tagText)) ++level_;
}

}  // namespace trelvik
