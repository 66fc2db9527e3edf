#pragma once
// A file-size limit (ulimit -f) ends a process with SIGXFSZ by default, in
// the middle of a write. Ignored, the write fails with EFBIG instead, and the
// file layer reports "zu groß" and leaves the file as it was. Both front ends
// call this once at start.

namespace trelvik {

void TreatFileSizeLimitAsError();

}  // namespace trelvik
