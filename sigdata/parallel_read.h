#pragma once

#include <functional>

#include "platform/files/file_image.h"

namespace sigdata::detail {

// Brings a large regular file into its image on `threads` threads at once, each reading its share
// with pread: the image's fresh memory is then faulted in (and cleared by the kernel) on all of
// them instead of on one. True when the image holds the file up to its size at open (readRest then
// only looks for more). False, with nothing read, when the file is small or not regular, or a
// read failed or came up short: the caller then reads it as usual, which reports what went wrong.
// checkForStop, when set, is called now and then on the calling thread while the shares are read.
// Out of memory throws RunTimeStop 203.
bool readInParts(files::FileImage& image, unsigned threads,
                 const std::function<void()>& checkForStop);

}  // namespace sigdata::detail
