#pragma once
// A new content for a file, prepared beside it and put in its place in one
// step: written to an unnamed temporary in the file's directory (a named one
// where the file system has no unnamed files), made durable, and then renamed
// over the file's name. Until then nothing of it is visible, and a crash at
// any moment leaves either the old or the new file under the name.

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/dir_handle.h"
#include "batch/unique_fd.h"

namespace trelvik {

// Why a replacement was refused although every call succeeded.
enum ReplaceError : int {
  // The group of the file could not be kept (fchown failed for the group
  // too): owner and group would lose their access. errno values are
  // positive; this one is not.
  kGroupNotKept = -1,
  // The file's name leads to another file than the one being processed:
  // someone put a new file in its place meanwhile.
  kFileReplaced = -2,
  // (kDirectoryReplaced = -3 is dir_handle.h's.)
  // The owner of the file could not be kept and would lose access that they
  // had: not in the new file's group, and the other users' bits do not give
  // it either.
  kOwnerLockedOut = -4,
  // The file was changed by another program after it was read: its text
  // would be lost.
  kChangedMeanwhile = -5,
};

class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(NewFile&&) noexcept;
  NewFile& operator=(NewFile&&) noexcept;

  // Creates the temporary in `directory`. An unnamed one gets the
  // permission bits `mode` (less the umask) at once, which nobody can reach
  // before it has a name; a named one is private (0600) until its
  // attributes are taken over. Returns 0 or an errno.
  int create(SharedDir directory, mode_t mode = 0600);

  // Writes `bytes` at the end of what is written so far.
  int write(std::string_view bytes);
  // The bytes that write() has put in the file so far.
  std::size_t written() const { return written_; }
  // Copies `size` bytes of `sourceFd` from offset 0, inside the kernel where
  // it can (a reflink or an in-kernel copy).
  int copyFrom(int sourceFd, std::size_t size);

  // Takes over owner, group, extended attributes (ACLs among them) and the
  // permission bits of the file described by `st` and open at `sourceFd`.
  // The owner is kept where allowed; else the group must be kept (or the
  // permission bits give everyone what owner and group may), or the result
  // is kGroupNotKept; and the owner must keep their access, or the result is
  // kOwnerLockedOut. Extended attributes that the file system or the user's
  // rights do not allow are left out, except access control lists.
  int takeAttributes(int sourceFd, const struct stat& st);
  // A backup's attributes: the file's permission bits, owner and group where
  // allowed; nothing here is fatal but the permission bits.
  int takeBackupAttributes(int sourceFd, const struct stat& st);
  // The permission bits of a file that did not exist: 0666 less the umask.
  int takeNewFileMode();

  // Makes the content durable (fsync).
  int sync();
  // Puts the new file in place of `name` in its directory: whatever stands
  // there (a file, a symbolic link, a FIFO) is replaced, never written
  // through. A directory there fails with EISDIR. Returns 0 or an errno; on
  // failure the temporary is gone and `name` is as it was.
  int commit(const std::string& name);

  int fd() const { return fd_.get(); }
  const SharedDir& directory() const { return directory_; }
  // The new file's status as commit() last saw it, where it looked (with
  // everything written: device, inode and modification time are those of
  // the file now under the target's name).
  const std::optional<struct stat>& finalStatus() const { return finalStatus_; }

 private:
  void discard();
  // Gives the file a name of its own in the directory (for the rename).
  int name();

  UniqueFd fd_;
  SharedDir directory_;
  std::string name_;  // the temporary's name while it has one
  bool unnamed_ = false;
  std::size_t written_ = 0;
  std::optional<struct stat> finalStatus_;
};

// Writes all of `bytes` to `fd`, in pieces the kernel accepts, retrying
// after signals: at the current position, or `fromStart` at offset 0 on.
int WriteWhole(int fd, std::string_view bytes, bool fromStart);

// Gives the open file `fd` the name `name` in `dir` (a hard link; fails
// with EEXIST when the name is taken).
int LinkOpenFile(int fd, const DirHandle& dir, const std::string& name);

// Whether the owner of the file `st` keeps the access they have when the
// file is replaced by one that belongs to `uid` and `gid` with the same
// permission bits. The owner's groups come from the user database; an owner
// it does not know, or a file with an access control list (looked up on the
// open file `fileFd` only when the owner changes), counts as losing access.
bool OwnerKeepsAccess(const struct stat& st, uid_t uid, gid_t gid, int fileFd);

// The owner and group that a replacement of `st` made by this process in the
// directory `dir` gets: the file's own where the process may set them, else
// its own user and the group it may give.
void PredictReplacementOwner(const struct stat& st, const struct stat& dir, uid_t& uid, gid_t& gid);

// Whether the open file has an access control list beyond its mode bits.
bool HasAccessAcl(int fd);

}  // namespace trelvik
