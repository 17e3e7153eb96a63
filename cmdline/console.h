#pragma once

#include <iosfwd>
#include <string_view>

namespace wrenpick {

// The console as the run sees it: whole lines out, and waits for Enter. A failed line write or a
// real read error is a run-time stop; the end of the input counts as Enter, so a script never
// hangs. A console that does not wait prints its prompts and goes on at once.
class Console {
  public:
    Console(std::ostream& out, std::istream& in, bool waits = true)
        : out_(out), in_(in), waits_(waits) {}

    void line(std::string_view text);
    void waitForEnter();

  private:
    std::ostream& out_;
    std::istream& in_;
    bool waits_;
};

}  // namespace wrenpick
