#pragma once
// The German messages of the batch frame, byte-exact, and the German reasons
// for the errno values of failed file operations.

#include <string>
#include <string_view>

#include "transform/message.h"

namespace trelvik {

// "Sie haben noch keine Datei(en) ausgewählt!"
Message NothingSelectedMessage();

// "Die Datei\n\n<path>\n\nexistiert nicht!"
Message FileMissingMessage(std::string_view path);

// The Yes/No question after a failed backup copy.
Message BackupFailedMessage(std::string_view path, std::string_view backupPath);

// Reading the file failed; the run ends.
Message LoadFailedMessage(std::string_view path, int error);

// Writing the chosen text failed; the file is unchanged and the run ends.
Message SaveFailedMessage(std::string_view path, int error);

// Restructuring could not open the file a second time; the file is skipped.
Message OpenFailedMessage(std::string_view path, int error);

// The German description of an errno value (never the English strerror).
std::string GermanErrorReason(int error);

}  // namespace trelvik
