#pragma once
// Reading and replacing the desktop program's own files (HTML.INI, the
// preview files) in its start directory, under the link rule of
// own_file_place.h. A file is never written through its name: the new text
// goes to a temporary in the directory that holds the file (unnamed where
// the file system allows it), is made durable, and is renamed over the
// name; the directory is synced after that. Whatever else stands at the name
// meanwhile (a link, a FIFO) is replaced, never written into.

#include <cstddef>
#include <string>
#include <string_view>

#include "app/own_file_place.h"

namespace trelvik::app {

// Replaces the file at `path` with `bytes`. An existing file's permission
// bits, owner and group are kept (owner and group as far as the user may
// set them); a new file gets 0666 less the umask. Done, UntrustedLink
// (nothing written), or Failed with the errno (EISDIR for a directory at the
// name, EACCES for a file that the user may not write).
OwnFileResult WriteOwnFile(const std::string& path, std::string_view bytes);

// The whole content of the file at `path`. Done, Missing (nothing there, or
// a trusted link that leads nowhere), UntrustedLink (nothing read), or Failed
// (EINVAL for a file that is not a regular one, which is never opened; EFBIG
// for one of more than `maxBytes`).
OwnFileResult ReadOwnFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

}  // namespace trelvik::app
