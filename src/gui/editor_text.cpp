#include "gui/editor_text.h"

#include <QTextBlock>
#include <QTextDocument>
#include <array>

namespace trelvik::gui {

namespace {

// Code page 1252, bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same number, so that every byte has
// a character and the way back is exact.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == c) return static_cast<int>(0x80 + i);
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
    *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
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

std::string EncodeDocument(const QTextDocument& document, TextEncoding encoding, EolStyle eol) {
  // toRawText keeps no-break spaces (toPlainText would turn them into
  // blanks); paragraph and line separators are the editor's line breaks.
  QString text = document.toRawText();
  const QString lineBreak = eol == EolStyle::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString joined;
  joined.reserve(text.size() + text.size() / 32);
  for (QChar c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      joined += lineBreak;
    } else {
      joined += c;
    }
  }
  return EncodeText(joined, encoding);
}

std::size_t ChunkEnd(std::string_view bytes, std::size_t from, std::size_t limit,
                     TextEncoding encoding) {
  if (bytes.size() - from <= limit) return bytes.size();
  std::size_t end = from + limit;
  // Prefer to end right behind a line break within the next stretch.
  std::size_t lf = bytes.find('\n', end);
  if (lf != std::string_view::npos && lf - end < limit / 4) return lf + 1;
  if (encoding == TextEncoding::Utf8) {
    while (end > from + 1 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  }
  if (bytes[end - 1] == '\r') ++end;  // keep CR LF together
  return end;
}

}  // namespace trelvik::gui
