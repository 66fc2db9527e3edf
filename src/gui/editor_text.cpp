#include "gui/editor_text.h"

#include <QTextBlock>
#include <QTextDocument>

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
