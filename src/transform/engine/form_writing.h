#pragma once
// A result written with each byte above 0x7F of its input as a form of its
// own (see simd/high_byte_forms.h), a stretch of the input at a time, the
// front of the result going to a tap after each stretch: appended to a
// string, or built in the front of the input's own buffer.

#include <cstddef>
#include <string>
#include <string_view>

#include "transform/result_tap.h"
#include "transform/simd/high_byte_forms.h"
#include "transform/simd/vector_width.h"

namespace trelvik::detail {

// The stretches lie at multiples of this many bytes of the input.
inline constexpr std::size_t kFormStretch = 32 * 1024;

// Appends `in` to `out` with every byte from 0x80 on as its form. The string
// grows by room for each stretch's result (zeroed by the growth while it is
// in the cache), the encoder writes over it, and it is cut to what was
// written. The room is the stretch's bytes above 0x7F counted, each at the
// forms' longest, where `out`'s buffer holds that; else the stretch's exact
// growth. `out` stays in its buffer when that has room for the result and
// kHighByteFormSlack more bytes.
void AppendForms(std::string_view in, const HighByteForms& forms, VectorWidth width,
                 std::string& out, TapFeed& feed);

// The result built in the front of the input's own buffer: the input moves
// to the end of the buffer, behind room for what the result may grow by
// and for the encoder's reach, and the result grows from the front. It
// lies at most the growth behind the input's own place, so it never reaches
// a byte still to be read. No second buffer is touched.
class ResultInPlace {
 public:
  explicit ResultInPlace(std::string& text) : text_(text), size_(text.size()) {}

  // Moves the input; returns false, leaving it alone, when its buffer has
  // no room for `growth` (the most the result may be longer than the input
  // at any place) and the reach.
  bool start(std::size_t growth);
  // The input at its new place.
  std::string_view input() const { return std::string_view(text_.data() + shift_, size_); }
  // Appends bytes of the input (at its new place) or of elsewhere.
  void put(std::string_view bytes);
  // Appends a stretch of the input with every byte from 0x80 on as its form.
  void putForms(std::string_view stretch, const HighByteForms& forms, VectorWidth width);
  std::string_view built() const { return std::string_view(text_.data(), built_); }
  // The result becomes the text.
  void finish() { text_.resize(built_); }

 private:
  // The encoder writes at most this many bytes behind what it has written
  // (its block stores and the slack of a form).
  static constexpr std::size_t kEncoderReach = 128;

  std::string& text_;
  std::size_t size_;
  std::size_t shift_ = 0;
  std::size_t built_ = 0;
};

}  // namespace trelvik::detail
