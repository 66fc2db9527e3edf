#include "gui/editor_text.h"

#include <QList>

#include "batch/text_encoding.h"

namespace trelvik::gui {

namespace {

// The byte of a character in code page 1252, or -1 when the code page
// lacks it. The five bytes that the code page leaves undefined stand for the
// C1 controls of the same number (as in Cp1252ToCodePoint), so the way back
// of every byte is exact.
int Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int b = 0x80; b < 0xA0; ++b) {
    if (Cp1252ToCodePoint(static_cast<unsigned char>(b)) == c) return b;
  }
  return -1;
}

}  // namespace

QString DecodeBytes(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (unsigned char b : bytes) {
    *out++ = QChar(static_cast<char16_t>(Cp1252ToCodePoint(b)));
  }
  return text;
}

std::string EncodeText(const QString& text, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return text.toStdString();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (char32_t c : text.toUcs4()) {
    int b = Cp1252Byte(c);
    if (b >= 0) {
      bytes.push_back(static_cast<char>(b));
    } else {
      bytes += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
  }
  return bytes;
}

}  // namespace trelvik::gui
