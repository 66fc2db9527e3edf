#pragma once
// The German messages of the batch frame, byte-exact, and the German reasons
// for the errno values of failed file operations. Every name in them is
// shown as QuotedName shows it.

#include <string>
#include <string_view>

#include "transform/message.h"

namespace trelvik {

// "Sie haben noch keine Datei(en) ausgewählt!"
Message NothingSelectedMessage();

// "Die Datei\n\n<path>\n\nexistiert nicht!"
Message FileMissingMessage(std::string_view path);

// The Yes/No question after a failed backup copy; the reason of `error` in
// place of "<unbekannt>" where it is known (0: not known).
Message BackupFailedMessage(std::string_view path, std::string_view backupPath, int error = 0);

// Whether the run goes on with the next file after a failure (the command
// line) or ends there (the desktop program's run).
enum class AfterFailure { RunEnds, RunGoesOn };

// The backup failed, said without a question that nobody can answer: the
// concrete reason in place of "<unbekannt>", and the file is skipped.
Message BackupFailedNotice(std::string_view path, std::string_view backupPath, int error);

// Reading the file failed.
Message LoadFailedMessage(std::string_view path, int error,
                          AfterFailure after = AfterFailure::RunEnds);

// Writing the chosen text failed; the file is unchanged.
Message SaveFailedMessage(std::string_view path, int error,
                          AfterFailure after = AfterFailure::RunEnds);

// The path is longer than the system allows / its links form a loop.
Message PathTooLongMessage(std::string_view path);
Message LinkLoopMessage(std::string_view path);

// Refusals before anything is done to the file; it is skipped, untouched.
Message UntrustedLinkMessage(std::string_view path);
Message NotRegularFileMessage(std::string_view path);
Message FileBusyMessage(std::string_view path);
Message OutOfMemoryMessage(std::string_view path);

// Why bytes are not a text this program edits ("" when they are).
std::string_view NotATextReason(std::string_view bytes);
Message NotATextMessage(std::string_view path, std::string_view reason);

// A file with `otherNames` further hard links was written without a backup
// under this name only; the other names keep the old text.
Message OtherNamesKeepOldMessage(std::string_view path, unsigned long otherNames);

// The page's directory, or the page, is no longer what the run found there.
Message PageReplacedMessage(std::string_view path);
// A rewrite of the page in place was interrupted; its backup is good.
Message UnfinishedRewriteMessage(std::string_view path);
// A new file would lock the page's owner or group out, and without a backup
// the page cannot be rewritten in place safely.
Message OwnerWouldLoseAccessMessage(std::string_view path);

// Another name of a file that this run has already done.
Message AlreadyDoneMessage(std::string_view path);

// Restructuring could not open the file a second time; the file is skipped.
Message OpenFailedMessage(std::string_view path, int error);

// A count with German thousands separators: 2097148 as "2.097.148".
std::string GermanThousands(unsigned long n);

// The German description of an errno value (never the English strerror).
std::string GermanErrorReason(int error);

}  // namespace trelvik
