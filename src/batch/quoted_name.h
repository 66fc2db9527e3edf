#pragma once
// A file name as messages and output lines show it. A name that holds a
// control character (C0, DEL or C1), bytes that are not UTF-8, a double
// quote or a backslash is written between double quotes with C escapes, as
// diff and git write such names: \a \b \t \n \v \f \r \" \\ and three octal
// digits for every other such byte (\344 for a Latin-1 "ä", \033 for ESC).
// Any other name, umlauts in UTF-8 included, is written as it is. So a name
// can never pass for another name, start a line of its own, or send an
// escape sequence to a terminal; patch(1) reads the quoted form back.

#include <string>
#include <string_view>

namespace trelvik {

bool NameNeedsQuoting(std::string_view name);

// The name as shown: quoted when NameNeedsQuoting, else unchanged.
std::string QuotedName(std::string_view name);

}  // namespace trelvik
