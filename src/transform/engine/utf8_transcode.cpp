#include "transform/engine/utf8_transcode.h"

#include "transform/engine/utf8_sequence.h"
#include "transform/memory_advice.h"
#include "transform/simd/ascii_run.h"
#include "transform/simd/cp1252_to_utf8.h"
#include "transform/simd/vector_width.h"

namespace trelvik::detail {
namespace {

// The input is re-encoded a stretch of this many bytes at a time: the
// string is grown by the stretch's longest result (its bytes are set to
// zero by the growth), written, and cut to what was written, so the zeroed
// bytes are still in the cache when they are overwritten.
constexpr std::size_t kStretch = 32 * 1024;

// Appends the re-encoded text: from code page 1252 each byte above 0x7F
// becomes its UTF-8 form, else the bytes are copied.
void Encode(std::string_view in, bool fromCp1252, VectorWidth width, std::string& out) {
  if (!fromCp1252) {
    out.append(in);
    return;
  }
  for (std::size_t p = 0; p < in.size(); p += kStretch) {
    const std::string_view stretch = in.substr(p, kStretch);
    const std::size_t at = out.size();
    out.resize(at + stretch.size() + 2 * CountHighBytes(stretch, width) + kCp1252EncodeSlack);
    const char* end = EncodeCp1252AsUtf8(stretch, out.data() + at, width);
    out.resize(static_cast<std::size_t>(end - out.data()));
  }
}

}  // namespace

bool IsStrictUtf8(std::string_view bytes) {
  for (std::size_t p = AsciiRunEnd(bytes, 0); p < bytes.size();) {
    char32_t cp;
    const std::size_t len = Utf8SequenceAt(bytes, p, cp);
    if (len == 0) return false;
    p = AsciiRunEnd(bytes, p + len);
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t Cp1252CodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252HighControls[byte - 0x80];
  return byte;
}

std::string TranscodeToUtf8(std::string_view in, bool fromCp1252,
                            const std::vector<TextEdit>& edits, std::string_view prefix) {
  const VectorWidth width = BestVectorWidth();
  // Room for the longest result (and the encoding's slack behind it); only
  // the bytes written touch memory.
  std::size_t room = prefix.size() + in.size() + kCp1252EncodeSlack;
  if (fromCp1252) room += 2 * CountHighBytes(in, width);
  for (const TextEdit& edit : edits) room += edit.text.size();
  std::string out;
  ReserveLarge(out, room);
  out.append(prefix);
  std::size_t from = 0;
  for (const TextEdit& edit : edits) {
    Encode(in.substr(from, edit.pos - from), fromCp1252, width, out);
    out.append(edit.text);
    from = edit.pos + edit.length;
  }
  Encode(in.substr(from), fromCp1252, width, out);
  return out;
}

}  // namespace trelvik::detail
