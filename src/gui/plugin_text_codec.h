#pragma once
// Texts that plug-ins hand back are 8-bit strings: shown as UTF-8 when they
// are valid UTF-8, otherwise as Windows-1252, the 8-bit code page of
// plug-ins built for Windows.

#include <QString>
#include <string>

namespace trelvik::gui {

QString DecodePluginText(const std::string& bytes);

}  // namespace trelvik::gui
