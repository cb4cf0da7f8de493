#pragma once
// A write past the file-size limit (RLIMIT_FSIZE, `ulimit -f`) raises SIGXFSZ, whose default
// action ends the process on the spot. Ignored, the write fails with EFBIG instead, and the
// writer can keep what it had and say so.

namespace tarvelo::sys {

// Ignores SIGXFSZ unless a handler of the process's own is set; safe to call any number of times.
void ignoreFileSizeSignal();

}  // namespace tarvelo::sys
