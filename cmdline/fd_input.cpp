/*
 * Feeds an istream straight from a descriptor, and fills closed standard descriptors before the
 * program uses them.
 */
#include "cmdline/fd_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ios>

namespace wrenpick {

FdInputBuf::int_type FdInputBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (n < 0 && errno == EBADF)) return traits_type::eof();
        if (n < 0) throw std::ios_base::failure("console read failed");
        // A short read is enough: after 5 typed bytes, 5 are available, and the next read comes
        // once they are used.
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

ClosedDescriptors guardStandardDescriptors() {
    ClosedDescriptors closed;
    bool* const flags[] = {&closed.input, &closed.output, &closed.error};
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        *flags[fd] = true;
        // open takes the lowest free number, and those below fd are normally in use by now, so it
        // lands on fd itself.
        int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
    return closed;
}

}  // namespace wrenpick
