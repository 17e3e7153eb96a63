#pragma once

#include <exception>
#include <iosfwd>
#include <string>
#include <string_view>

namespace files {

// A failure that ends the program at once: one line on stderr naming the code and what failed, and
// the exit status equal to the code. Thrown so that callers (and tests) see where the run stopped.
class RunTimeStop : public std::exception {
  public:
    RunTimeStop(int code, std::string whatFailed);

    int code() const noexcept { return code_; }
    const std::string& whatFailed() const noexcept { return whatFailed_; }
    const char* what() const noexcept override { return whatFailed_.c_str(); }

  private:
    int code_;
    std::string whatFailed_;
};

[[noreturn]] void runTimeStop(int code, std::string whatFailed);

// Throws RunTimeStop(code, action + " \"" + path + "\"") when code is not 0.
void stopOnError(int code, std::string_view action, std::string_view path);

// The stop for std::bad_alloc: code 203.
RunTimeStop outOfMemoryStop();

// The one report line, without its line end:
// "<program>: run-time stop <code> (<code text>): <what failed>", or without the parenthesis when
// codeText is empty.
std::string runTimeStopLine(std::string_view program, const RunTimeStop& stop,
                            std::string_view codeText = {});

// Writes the report line and a line end to `err`, flushes it and returns the exit status (the
// code).
int writeRunTimeStopLine(std::ostream& err, std::string_view program, const RunTimeStop& stop,
                         std::string_view codeText = {});

}  // namespace files
