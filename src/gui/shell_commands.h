#pragma once
// The file list's and the directory list's shell commands: view a page's
// source in a text editor, open it in the web browser, show the properties
// of a file or a directory. Each checks its precondition, makes one call,
// and explains a failure in a German message ("Fehler", error icon, OK).

#include <QString>

class QWidget;

namespace trelvik::gui {

class MessageBoxes;

// A failure is explained through `boxes` over `parent`.
// `currentFile` is the file list's current file (empty: none), `directory`
// the file list's directory (the editor's working directory).
void ViewSourceCommand(QWidget* parent, MessageBoxes& boxes, const QString& currentFile,
                       const QString& directory);
void OpenInBrowserCommand(QWidget* parent, MessageBoxes& boxes, const QString& currentFile);
void FilePropertiesCommand(QWidget* parent, MessageBoxes& boxes, const QString& currentFile);
// `currentDirectory` is the directory list's directory.
void DirectoryPropertiesCommand(QWidget* parent, MessageBoxes& boxes,
                                const QString& currentDirectory);

// Opens an address or file with the desktop's default application, keeping
// the windows painted while the opener is watched. Returns 0 on success,
// else the ShellErrorText code.
std::uint32_t OpenAddress(const QString& target);

}  // namespace trelvik::gui
