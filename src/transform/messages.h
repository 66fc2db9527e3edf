#pragma once
// The German messages of the text operations, filled in and ready for the
// front end to show.

#include <string_view>

#include "transform/message.h"

namespace trelvik {

// Restructuring met a tag of 14,999 characters or more; the file is left.
Message TagTooLongMessage(std::string_view path);
// Comment removal found "<!" without a "-->" behind it.
Message UnclosedCommentMessage(std::string_view path);
// Comment removal found "<!DOCTYPE" (to be removed) without a ">" behind it.
Message UnclosedDeclarationMessage(std::string_view path);
// Restructuring mode 2 stopped because the indentation of many unclosed tags
// would make the text larger than `limitMegabytes` MB; the file is left.
Message ResultTooLargeMessage(std::string_view path, unsigned long long limitMegabytes);
// The confirmation that the front ends ask before comment removal when the
// DOCTYPE declaration is to be removed (OK goes on, Cancel ends the click).
Message DoctypeWarningMessage();
// The UTF-8 conversion: a declaration names an encoding other than code
// page 1252 (ISO-8859-1) and UTF-8 (`label` as written); the file is left.
Message ForeignCharsetMessage(std::string_view path, std::string_view label);
// The UTF-8 conversion: a "<meta" tag or an XML declaration without its end.
Message UnclosedCharsetTagMessage(std::string_view path);
// The UTF-8 conversion: the file was to be UTF-8 (by its byte-order mark or
// --encoding=utf-8) but is not valid UTF-8; the file is left.
Message InvalidUtf8Message(std::string_view path);
// The UTF-8 conversion: declarations named different encodings; all were
// changed (a note).
Message DisagreeingCharsetsMessage(std::string_view path);
// The UTF-8 conversion: no declaration and no <head>; nothing was inserted.
Message NoHeadForCharsetMessage(std::string_view path);

}  // namespace trelvik
