#pragma once
// Between the bytes of a file (UTF-8 or code page 1252) and the characters
// that the result dialog's editors exchange with the clipboard and the
// keyboard.

#include <QString>
#include <string>
#include <string_view>

#include "transform/options.h"

namespace trelvik::gui {

// Bytes to characters (the clipboard's text). Line breaks stay as they are.
QString DecodeBytes(std::string_view bytes, TextEncoding encoding);

// Characters back to bytes. In code page 1252, a character the code page
// lacks becomes a numeric character reference ("&#8364;" style), which every
// browser shows as that character, instead of being lost.
std::string EncodeText(const QString& text, TextEncoding encoding);

}  // namespace trelvik::gui
