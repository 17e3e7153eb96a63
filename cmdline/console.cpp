#include "cmdline/console.h"

#include <istream>
#include <ostream>
#include <string>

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
    std::string typed;
    std::getline(in_, typed);
    if (in_.bad()) files::runTimeStop(files::kDiskReadError, "reading from the console");
}

}  // namespace wrenpick
