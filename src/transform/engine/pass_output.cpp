#include "transform/engine/pass_output.h"

#include <cstring>

#include "transform/memory_advice.h"

namespace trelvik::detail {
namespace {

// A growing pass builds its result in the text's own buffer when the spare
// room there is at least this share of the text plus a few bytes; with less
// it would soon run out and the move of the text would be wasted.
constexpr std::size_t kLeastSpareShare = 256;
constexpr std::size_t kLeastSpare = 16;

// Moving the input costs a second copy of the text. A small text moves
// within the cache and spares a second buffer for each of many small files;
// a very large one keeps memory within three times the file. In between, a
// second buffer (backed by huge pages) costs less than the move.
constexpr std::size_t kSecondBufferFrom = std::size_t{1} << 20;
constexpr std::size_t kSecondBufferUpTo = std::size_t{128} << 20;

}  // namespace

std::string_view PassOutput::start(std::size_t frozenSize, bool grows, bool continuing) {
  inputSize_ = input_.size();
  if (!inTextBuffer_) {
    startSecond(input_.substr(0, frozenSize));
    return input_;
  }
  if (!grows) {
    data_ = text_.data();
    size_ = frozenSize;
    return text_;
  }
  if (continuing && displaceInput(frozenSize))
    return std::string_view(text_.data() + (text_.size() - inputSize_), inputSize_);
  startSecond(std::string_view(text_).substr(0, frozenSize));
  return text_;
}

// Moves the unread input to the end of the text's buffer, when it has room
// to spare; the result grows from the front towards it.
bool PassOutput::displaceInput(std::size_t frozenSize) {
  const std::size_t length = inputSize_;
  const std::size_t capacity = text_.capacity();
  if (capacity - length < length / kLeastSpareShare + kLeastSpare) return false;
  if (length >= kSecondBufferFrom && length < kSecondBufferUpTo) return false;
  text_.resize(capacity);  // within the capacity: the buffer stays where it is
  char* const data = text_.data();
  const std::size_t shift = capacity - length;
  std::memmove(data + frozenSize + shift, data + frozenSize, length - frozenSize);
  data_ = data;
  size_ = frozenSize;
  displaced_ = true;
  return true;
}

// The growth has used up the spare room: the result so far goes to the
// second buffer, and the rest of the result is built there.
void PassOutput::leaveTextBuffer() {
  displaced_ = false;
  const std::string_view done(data_, size_);
  data_ = nullptr;
  size_ = 0;
  startSecond(done);
}

void PassOutput::startSecond(std::string_view prefix) {
  // Room for some growth, so that the passes of a step can swap two
  // buffers without reallocating; a buffer that already holds the text
  // and a little more is kept (it still grows by itself if need be).
  const std::size_t enough = inputSize_ + inputSize_ / 64 + 64;
  if (second_.capacity() < enough) {
    second_.clear();
    ReserveLarge(second_, inputSize_ + inputSize_ / 8 + 64);
  }
  second_.assign(prefix.data(), prefix.size());
}

void PassOutput::finish() {
  if (data_)
    text_.resize(size_);
  else
    text_.swap(second_);
}

}  // namespace trelvik::detail
