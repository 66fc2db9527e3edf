/*
 * Writes each input byte above 0x7F as its form, in one of two ways. AppendForms grows a string
 * one stretch at a time. ResultInPlace moves the input to the back of its own buffer so the result
 * can build from the front. start() must succeed before put() or putForms().
 */
#include "transform/engine/form_writing.h"

#include <cstring>

namespace trelvik::detail {

void AppendForms(std::string_view in, const HighByteForms& forms, VectorWidth width,
                 std::string& out, TapFeed& feed) {
  const std::size_t most = MaxFormGrowth(forms);
  for (std::size_t p = 0; p < in.size(); p += kFormStretch) {
    const std::string_view stretch = in.substr(p, kFormStretch);
    const std::size_t at = out.size();
    // The quick bound, where the buffer holds it; else the exact growth.
    std::size_t room = most * CountHighBytes(stretch, width);
    // If the quick bound would exceed capacity and force a reallocation, the exact count is taken
    // so the new buffer is no larger than needed.
    if (at + stretch.size() + room + kHighByteFormSlack > out.capacity())
      room = FormGrowth(stretch, forms, width);
    out.resize(at + stretch.size() + room + kHighByteFormSlack);
    const char* end = EncodeHighBytes(stretch, out.data() + at, forms, width);
    // Drops the slack and any unused room, keeping only the bytes the encoder wrote.
    out.resize(static_cast<std::size_t>(end - out.data()));
    feed.grew(out);
  }
}

bool ResultInPlace::start(std::size_t growth) {
  const std::size_t shift = growth + kEncoderReach;
  if (size_ + shift > text_.capacity()) return false;
  text_.resize(size_ + shift);
  // Source and destination overlap whenever shift is smaller than size_, so memmove is required.
  std::memmove(text_.data() + shift, text_.data(), size_);
  shift_ = shift;
  return true;
}

void ResultInPlace::put(std::string_view bytes) {
  if (bytes.empty()) return;  // (an empty view may have no address)
  std::memmove(text_.data() + built_, bytes.data(), bytes.size());
  built_ += bytes.size();
}

void ResultInPlace::putForms(std::string_view stretch, const HighByteForms& forms,
                             VectorWidth width) {
  char* const base = text_.data();
  // The encoder returns its end pointer, so built_ becomes that pointer's offset from the buffer's
  // front.
  built_ = static_cast<std::size_t>(EncodeHighBytes(stretch, base + built_, forms, width) - base);
}

}  // namespace trelvik::detail
