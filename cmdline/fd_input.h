#pragma once

#include <streambuf>

namespace wrenpick {

// Reads a file descriptor for std::istream. A closed descriptor counts as the end of the input; any
// other read failure throws, which the stream turns into badbit.
class FdInputBuf : public std::streambuf {
  public:
    explicit FdInputBuf(int fd) : fd_(fd) {}

  protected:
    int_type underflow() override;

  private:
    int fd_;
    char buffer_[512];
};

// Which of fds 0, 1 and 2 were closed.
struct ClosedDescriptors {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Points fds 0, 1 and 2 at /dev/null when they are closed, so that no file opened later takes their
// place and receives console text. Returns which ones were closed.
ClosedDescriptors guardStandardDescriptors();

}  // namespace wrenpick
