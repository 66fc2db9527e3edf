#include "batch/inode_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/new_file.h"

namespace trelvik {
namespace {

// What the marker says to whoever finds it.
constexpr std::string_view kMarkerText =
    "Trelvik schreibt die Datei an Ort und Stelle neu. Bleibt diese Marke liegen, wurde das "
    "Schreiben unterbrochen: die Sicherung (.kesto_backup) enthält den alten Text und wird mit "
    "\"trelvik-cli restore\" zurückgeschrieben.\n";

int PlaceMarker(const SharedDir& dir, const std::string& name) {
  NewFile marker;
  if (int error = marker.create(dir)) return error;
  if (int error = marker.takeNewFileMode()) return error;
  if (int error = marker.write(kMarkerText)) return error;
  if (int error = marker.sync()) return error;
  if (int error = marker.commit(UnfinishedMarkerName(name))) return error;
  return SyncDirectory(*dir);
}

int RemoveMarker(const DirHandle& dir, const std::string& name) {
  if (::unlinkat(dir.fd(), UnfinishedMarkerName(name).c_str(), 0) != 0 && errno != ENOENT)
    return errno;
  return SyncDirectory(dir);
}

// Writes `bytes` over the whole file open at `fd` and makes it durable.
int Overwrite(int fd, std::string_view bytes, off_t oldSize) {
  // Reserve the space first: a full disk then fails before anything changed.
  if (static_cast<off_t>(bytes.size()) > oldSize) {
    int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return error;
  }
  if (int error = WriteWhole(fd, bytes, true)) return error;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

std::string UnfinishedMarkerName(const std::string& name) {
  return name + std::string(kUnfinishedSuffix);
}

bool HasUnfinishedMarker(const DirHandle& dir, const std::string& name) {
  struct stat st;
  return ::fstatat(dir.fd(), UnfinishedMarkerName(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int RewriteThroughInode(const LockedPage& page, std::string_view bytes, std::string_view original,
                        bool changesExpected) {
  UniqueFd fd(::openat(page.pageDir()->fd(), page.pageName().c_str(),
                       O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return errno;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (!SameFile(st, page.status())) return kFileReplaced;
  if (!changesExpected)
    if (int error = page.unchangedSinceRead()) return error;
  if (int error = PlaceMarker(page.entryDir(), page.entryName())) return error;
  const DirHandle& markerDir = *page.entryDir();
  if (int error = Overwrite(fd.get(), bytes, st.st_size)) {
    // Put the old text back as well as we can; the backup holds it too, and
    // the marker stays unless the old text is whole again.
    if (Overwrite(fd.get(), original, static_cast<off_t>(bytes.size())) == 0)
      (void)RemoveMarker(markerDir, page.entryName());
    return error;
  }
  if (int error = fd.reset()) return error;
  return RemoveMarker(markerDir, page.entryName());
}

}  // namespace trelvik
