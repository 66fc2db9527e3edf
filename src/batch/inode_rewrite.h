#pragma once
// Rewriting a page through its own inode, for the pages that a rename would
// hurt: a page with several names (every name must see the new text) and a
// page whose owner would lose access to a new file made by someone else.
// Such a rewrite overwrites the only copy of the old text in place, so it is
// done only once the page's backup is durable, and it is announced by a
// durable marker beside the backup ("<Datei>.kesto_unfertig") that is
// removed only when the new text is whole on disk. A run that finds the
// marker knows that the page may be torn: it leaves the page and its good
// backup alone, and `restore` puts the backup back through the same inode.

#include <string>
#include <string_view>

#include "batch/dir_handle.h"
#include "batch/locked_page.h"

namespace trelvik {

// The ending of the marker's name.
inline constexpr std::string_view kUnfinishedSuffix = ".kesto_unfertig";

// The marker of an unfinished rewrite of the entry `name`.
std::string UnfinishedMarkerName(const std::string& name);

// Whether a rewrite of the entry `name` in `dir` was begun and not finished.
bool HasUnfinishedMarker(const DirHandle& dir, const std::string& name);

// Rewrites the locked page in place with `bytes`: the marker is put down
// durably, the text written, cut to its length and synced, and the marker
// removed. A page that another program changed since it was read is left as
// it is (kChangedMeanwhile) unless `changesExpected`. Should a write fail,
// `original` is written back as well as possible; the marker stays where
// that fails too. Returns 0 or an errno.
int RewriteThroughInode(const LockedPage& page, std::string_view bytes, std::string_view original,
                        bool changesExpected = false);

}  // namespace trelvik
