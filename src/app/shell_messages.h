#pragma once
// The German messages of the desktop shell: failed shell calls (opening a
// file, an address or an editor, showing properties) and the refusals of the
// file commands. They all follow one pattern of paragraphs: "Fehler:", what
// failed, the reported problem, the possible causes, the status and the name
// of what was to be opened.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/launcher.h"

namespace trelvik::app {

// The pieces of a failed shell call's message.
struct ShellFailure {
  std::string_view whatFailed;           // "Der Internet-Browser konnte nicht gestartet werden."
  std::uint32_t code = 0;                // for ShellErrorText
  std::vector<std::string_view> causes;  // "Mögliche Ursachen:" list; empty leaves it out
  std::string_view nameHeading;          // "\n\nDateiname:\n" or "\n\nURL: "
  std::string name;                      // the path or address (with any line break it ends in)
};

// `problem`, when given, is the reported problem in place of
// ShellErrorText(failure.code).
std::string ShellFailureMessage(const ShellFailure& failure, std::string_view problem = {});

// The file commands of the file list and the directory list.
// "Quelltext ansehen": names the editor tried and why it did not start.
std::string SourceViewFailedMessage(const EditorLaunchResult& result, const std::string& path);
std::string BrowserFailedMessage(std::uint32_t code, const std::string& path);
std::string PropertiesFailedMessage(std::uint32_t code, const std::string& path);

extern const std::string_view kNoFileSelectedMessage;  // view source, browser
extern const std::string_view kNoFileSelectedForPropertiesMessage;
extern const std::string_view kNoDirectorySelectedMessage;
// Followed by the path / the directory.
extern const std::string_view kFileMissingMessage;
extern const std::string_view kDirectoryMissingMessage;

// The About dialog's links.
std::string WebLinkFailedMessage(std::uint32_t code, const std::string& url);       // M1
std::string MailLinkFailedMessage(std::uint32_t code, const std::string& address);  // M2
std::string UpdatePageFailedMessage(const std::string& url);                        // M3
extern const std::string_view kSecondWebLinkFailedMessage;
extern const std::string_view kSecondMailLinkFailedMessage;

// The start-up question about an outdated common-controls library.
extern const std::string_view kComCtlWarningTitle;
extern const std::string_view kComCtlWarningMessage;

// The desktop menu's start folder could not be created or entered; the
// program then works in the current directory.
std::string StartDirFailedMessage(const std::string& dir, std::string_view reason);

// Titles of the boxes.
extern const std::string_view kErrorTitle;  // "Fehler"

}  // namespace trelvik::app
