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

}  // namespace trelvik
