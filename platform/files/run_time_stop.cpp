/*
 * Builds the exception that ends a run, and the report line made from it. The throwing helpers put
 * a code and a text into the exception; the writer prints both and hands the code back as the exit
 * status.
 */
#include "platform/files/run_time_stop.h"

#include <ostream>

#include "platform/files/result_code.h"

namespace files {

RunTimeStop::RunTimeStop(int code, std::string whatFailed)
    : code_(code), whatFailed_(std::move(whatFailed)) {}

void runTimeStop(int code, std::string whatFailed) {
    throw RunTimeStop(code, std::move(whatFailed));
}

void stopOnError(int code, std::string_view action, std::string_view path) {
    if (code == kOk) return;
    std::string what(action);
    what += " \"";
    what += path;
    what += '"';
    // Code 2 with action "cannot open" and path "a.txt" throws a stop whose text is: cannot open
    // "a.txt".
    throw RunTimeStop(code, std::move(what));
}

RunTimeStop outOfMemoryStop() {
    // Returned rather than thrown, so the caller must throw or report it.
    return RunTimeStop(kOutOfMemory, "out of memory");
}

std::string runTimeStopLine(std::string_view program, const RunTimeStop& stop,
                            std::string_view codeText) {
    std::string line(program);
    line += ": run-time stop ";
    line += std::to_string(stop.code());
    if (!codeText.empty()) {
        line += " (";
        line += codeText;
        line += ')';
    }
    line += ": ";
    line += stop.whatFailed();
    return line;
}

int writeRunTimeStopLine(std::ostream& err, std::string_view program, const RunTimeStop& stop,
                         std::string_view codeText) {
    err << runTimeStopLine(program, stop, codeText) << '\n';
    err.flush();
    return stop.code();
}

}  // namespace files
