#pragma once
// The texts of the result dialog's editors: the engine keeps a file's bytes,
// the editors show them decoded (UTF-8 or code page 1252). A text that was
// not edited is written back as the very bytes it came from; an edited one is
// encoded again in the file's encoding with the file's line break.

#include <QString>
#include <string>
#include <string_view>

#include "transform/options.h"

class QTextDocument;

namespace trelvik::gui {

// Bytes to characters for display. Line breaks stay as they are (CR, LF);
// the editor loader turns them into the editor's line breaks.
QString DecodeBytes(std::string_view bytes, TextEncoding encoding);

// Characters back to bytes. In code page 1252, a character the code page
// lacks becomes a numeric character reference ("&#8364;" style), which every
// browser shows as that character, instead of being lost.
std::string EncodeText(const QString& text, TextEncoding encoding);

// The whole document as it would be written: its lines joined with the
// file's line break, encoded.
std::string EncodeDocument(const QTextDocument& document, TextEncoding encoding, EolStyle eol);

// Where a chunk of at most about `limit` bytes starting at `from` should end
// so that it ends behind a line break if one is near, never between CR and
// LF and never inside a UTF-8 sequence.
std::size_t ChunkEnd(std::string_view bytes, std::size_t from, std::size_t limit,
                     TextEncoding encoding);

}  // namespace trelvik::gui
