#pragma once
// Structuring and indentation (restructuring mode 2): before each completed
// tag, a line break and two blanks per open element; the level follows the
// opening and closing tags.

#include <string>
#include <string_view>

namespace trelvik {

// Whether a tag leaves the indentation level as it is (<BR>, <IMG ...>, <!...>
// and their kin), tested on its text with a..z made capital.
bool KeepsIndentLevel(std::string_view tagText);

class Indentation {
 public:
  explicit Indentation(std::string_view lineBreak) : lineBreak_(lineBreak) {}

  // Writes the line break and indentation that go in front of the completed
  // tag `tagText` ("<...>") and adjusts the level.
  void beforeTag(std::string_view tagText, std::string& out);

  // The most that beforeTag() writes now, line break aside: the blanks of
  // the current level.
  std::size_t indentWidth() const { return level_ > 0 ? static_cast<std::size_t>(level_) * 2 : 0; }

 private:
  void breakAndIndent(std::string& out, bool lineBreak);

  // Levels deeper than this append their blanks without the piece.
  static constexpr std::size_t kPieceWidth = 4096;

  std::string_view lineBreak_;
  std::string piece_;    // the line break, then the blanks of the deepest level so far
  long long level_ = 0;  // no bound either way; at or below 0 nothing is indented
};

}  // namespace trelvik
