#pragma once
// Where a pass of the guarded replacement builds its result once it makes
// its first replacement: in the front of the text's own buffer, or in a
// second buffer.
//
// In the text's buffer the result must never overtake the unread input.
// When the replacement is not longer than the search text, the text can only
// shrink (result + pending + unread input <= the text's length). A growing
// pass that continues behind its replacements first moves the unread input
// to the end of the buffer, when the buffer has room to spare and the text
// is small or very large (see pass_output.cpp), and the result grows from
// the front towards it: no second buffer is touched (no page faults, no
// second copy of the text in memory) while the growth fits.
// Once it has used up the room, the result so far goes to the second buffer
// and the rest of the pass continues there, reading the input where it lies.
// Any other growing pass builds its result in the second buffer, and so
// does a pass whose input is not the text's buffer (a text the step only
// reads): the result then replaces the text when the pass ends.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace trelvik::detail {

class PassOutput {
 public:
  // `input` is what the pass reads: the content of `text` itself, or a text
  // the pass must not write to. The result ends in `text`; `second` is the
  // buffer it may use instead.
  PassOutput(std::string_view input, std::string& text, std::string& second)
      : input_(input), text_(text), second_(second), inTextBuffer_(input.data() == text.data()) {}

  // Starts the result with the first `frozenSize` bytes of the input.
  // Returns the input of the rest of the pass: the same bytes at the same
  // positions, possibly moved to the end of the text's buffer.
  std::string_view start(std::size_t frozenSize, bool grows, bool continuing);

  // The next `count` bytes of the result are about to be appended while the
  // unread input begins at `unread`: makes sure they do not overwrite it.
  void makeRoom(std::size_t count, const char* unread) {
    if (displaced_ && data_ + size_ + count > unread) leaveTextBuffer();
  }

  void append(const char* bytes, std::size_t count) {
    if (!data_) {
      second_.append(bytes, count);
      return;
    }
    if (bytes != data_ + size_) copyForward(data_ + size_, bytes, count);
    size_ += count;
  }
  void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
  std::size_t size() const { return data_ ? size_ : second_.size(); }
  std::string_view view() const {
    return data_ ? std::string_view(data_, size_) : std::string_view(second_);
  }

  // The result is complete: it becomes the text.
  void finish();

 private:
  // memmove, with the short pieces between nearby matches (most of them in
  // a dense pass) copied inline: the result lies in front of its source, so
  // a forward copy is safe.
  static void copyForward(char* to, const char* from, std::size_t count) {
    if (count <= kInlineMove) {
      for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
      return;
    }
    std::memmove(to, from, count);
  }
  static constexpr std::size_t kInlineMove = 16;

  bool displaceInput(std::size_t frozenSize);
  void leaveTextBuffer();
  void startSecond(std::string_view prefix);

  std::string_view input_;
  std::string& text_;
  std::string& second_;
  const bool inTextBuffer_;  // the input is the text's own buffer
  std::size_t inputSize_ = 0;
  char* data_ = nullptr;  // the text's buffer, when the result is built there
  std::size_t size_ = 0;
  bool displaced_ = false;  // the unread input lies behind the result in the text's buffer
};

}  // namespace trelvik::detail
