#include "cmdline/console.h"

#include <istream>
#include <ostream>

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"

namespace wrenpick {

void Console::line(std::string_view text) {
    // Flushed at once: the user must see a prompt before the program waits.
    out_ << text << '\n';
    out_.flush();
    if (!out_) files::runTimeStop(files::kDiskWriteError, "writing to the console");
}

void Console::waitForEnter() {
    if (!waits_) return;
    // Up to the line end, but never more than a few KiB: an endless input (a device, a FIFO that
    // never sends a line end) counts as Enter there.
    constexpr std::streamsize kMaxTyped = 4096;
    in_.ignore(kMaxTyped, '\n');
    if (in_.bad()) files::runTimeStop(files::kDiskReadError, "reading from the console");
}

}  // namespace wrenpick
