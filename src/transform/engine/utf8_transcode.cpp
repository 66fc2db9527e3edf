#include "transform/engine/utf8_transcode.h"

#include <algorithm>

#include "transform/engine/form_writing.h"
#include "transform/engine/utf8_sequence.h"
#include "transform/memory_advice.h"
#include "transform/simd/ascii_run.h"
#include "transform/simd/cp1252_to_utf8.h"
#include "transform/simd/vector_width.h"

namespace trelvik::detail {
namespace {

// Appends [from, to) of the input: re-encoded from code page 1252 (each
// byte above 0x7F becomes its UTF-8 form), or copied in pieces, so that a tap
// gets the front while the rest follows.
void Encode(std::string_view in, std::size_t from, std::size_t to, bool fromCp1252,
            VectorWidth width, std::string& out, TapFeed& feed) {
  if (fromCp1252) {
    AppendForms(in.substr(from, to - from), Cp1252Utf8Forms(), width, out, feed);
    return;
  }
  for (std::size_t p = from; p < to; p += kFormStretch) {
    out.append(in.substr(p, std::min(kFormStretch, to - p)));
    feed.grew(out);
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
                            const std::vector<TextEdit>& edits, std::string_view prefix,
                            ResultTap* tap) {
  TapFeed feed(tap);
  const VectorWidth width = BestVectorWidth();
  // Room for the longest result (and the encoding's slack behind it); only
  // the bytes written touch memory. Bytes that are copied are not counted.
  std::size_t room = prefix.size() + in.size() + (fromCp1252 ? 2 * CountHighBytes(in, width) : 0) +
                     kHighByteFormSlack;
  for (const TextEdit& edit : edits) room += edit.text.size();
  std::string out;
  ReserveLarge(out, room);
  out.append(prefix);
  std::size_t from = 0;
  for (const TextEdit& edit : edits) {
    Encode(in, from, edit.pos, fromCp1252, width, out, feed);
    out.append(edit.text);
    from = edit.pos + edit.length;
  }
  Encode(in, from, in.size(), fromCp1252, width, out, feed);
  return out;
}

bool TranscodeToUtf8InPlace(std::string& text, bool fromCp1252, const std::vector<TextEdit>& edits,
                            std::string_view prefix, ResultTap* tap) {
  const VectorWidth width = BestVectorWidth();
  // What the result may have grown by at any place: the prefix, the edits
  // that lengthen, two bytes for each byte above 0x7F.
  std::size_t growth = prefix.size() + (fromCp1252 ? 2 * CountHighBytes(text, width) : 0);
  for (const TextEdit& edit : edits)
    if (edit.text.size() > edit.length) growth += edit.text.size() - edit.length;
  ResultInPlace result(text);
  if (!result.start(growth)) return false;
  TapFeed feed(tap);
  const std::string_view in = result.input();
  auto encode = [&](std::size_t from, std::size_t to) {
    for (std::size_t p = from, next; p < to; p = next) {
      next = std::min(to, (p / kFormStretch + 1) * kFormStretch);
      const std::string_view stretch = in.substr(p, next - p);
      if (fromCp1252)
        result.putForms(stretch, Cp1252Utf8Forms(), width);
      else
        result.put(stretch);
      feed.grew(result.built());
    }
  };
  result.put(prefix);
  std::size_t from = 0;
  for (const TextEdit& edit : edits) {
    encode(from, edit.pos);
    result.put(edit.text);
    from = edit.pos + edit.length;
  }
  encode(from, in.size());
  result.finish();
  return true;
}

}  // namespace trelvik::detail
