#pragma once

#include <iosfwd>
#include <string_view>

namespace wrenpick {

// The console as the run sees it: whole lines out, and waits for Enter. A failed line write or a
// real read error is a run-time stop; the end of the input counts as Enter, so a script never
// hangs.
class Console {
  public:
    Console(std::ostream& out, std::istream& in) : out_(out), in_(in) {}

    void line(std::string_view text);
    void waitForEnter();

  private:
    std::ostream& out_;
    std::istream& in_;
};

}  // namespace wrenpick
