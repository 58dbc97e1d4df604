// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which by
// default kills the process with a core: the program could not report the
// file, remove its temporaries or end with its own code. Ignored, the write
// fails with EFBIG as a write onto a full disk fails with ENOSPC.
#pragma once

// Every program of the suite calls it first thing in main. Programs it
// starts inherit the ignored signal, as they inherit the limit.
void RefuseWritesPastFileSizeLimit();
