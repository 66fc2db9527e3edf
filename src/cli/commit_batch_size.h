#pragma once
// How many files a worker stages before it puts them in place with a few
// syncs: as many as the process's descriptors allow, at most 256 (fewer
// batches wait less for the file system's syncs: a site of 2000 small pages
// ran about a fifth faster than with 64).

#include <cstddef>

namespace trelvik::cli {

// How many batches of a worker are put in place at a time while it
// prepares the next: their syncs wait for the disk together.
inline constexpr std::size_t kBatchesInFlight = 4;

// Each staged file holds up to three descriptors (lock, backup, new text).
// Raises the soft limit of open files to the hard one first.
std::size_t CommitBatchSize(std::size_t workers);

}  // namespace trelvik::cli
