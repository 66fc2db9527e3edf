#pragma once
// The German reason of a failed shell call: the code that opening a file, an
// address or a program returned, or the system's error value after showing a
// properties dialog failed.

#include <cstdint>
#include <string>

namespace trelvik::app {

// The text of the code's table row; "unbekannter Fehler" for every code
// without a row.
std::string ShellErrorText(std::uint32_t code);

}  // namespace trelvik::app
