#include "platform/files/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/replace_target.h"
#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"

namespace files {
namespace {

constexpr std::size_t kReadBufferSize = 16 * 1024;
constexpr std::size_t kWriteBufferSize = 64 * 1024;
constexpr char kCr = 13;
constexpr char kLf = 10;
// No config or e-mail info line comes near this; an input that goes on without a CR (a device
// of endless bytes, a FIFO) ends its text here instead of keeping the reader forever.
constexpr std::size_t kMaxLineBytes = 4096;

}  // namespace

struct TextFile::Impl {
    enum class State { Closed, Reading, Writing };

    State state = State::Closed;
    int fd = -1;
    std::vector<char> buffer;
    std::size_t pos = 0;  // reading: next byte in buffer
    std::size_t len = 0;  // reading: bytes in buffer; writing: bytes waiting
    bool physicalEnd = false;
    int writeError = kOk;
    ReplaceTarget target;
    bool stamped = false;
    FileStamp written;

    // Makes a byte available when the file has one left. Returns a result code.
    int fill() {
        if (pos < len || physicalEnd) return kOk;
        for (;;) {
            ssize_t n = sysCalls().read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return codeFromErrno(errno, Access::Read);
            pos = 0;
            len = static_cast<std::size_t>(n);
            if (n == 0) physicalEnd = true;
            return kOk;
        }
    }

    bool byteAvailable() const { return pos < len; }
    char peek() const { return buffer[pos]; }

    int flush() {
        if (writeError != kOk) return writeError;
        std::size_t done = 0;
        while (done < len) {
            ssize_t n = sysCalls().write(target.fd, buffer.data() + done, len - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                writeError = codeFromErrno(n < 0 ? errno : ENOSPC, Access::Write);
                return writeError;
            }
            done += static_cast<std::size_t>(n);
            target.bytesWritten += n;
        }
        len = 0;
        return kOk;
    }

    // What is left of a line that never ends counts as the end of the text.
    void endTextHere() {
        pos = len = 0;
        physicalEnd = true;
    }

    void closeReading() {
        if (fd >= 0) sysCalls().close(fd);
        fd = -1;
    }
};

TextFile::TextFile() : impl_(std::make_unique<Impl>()) {}

TextFile::~TextFile() {
    if (impl_->state == Impl::State::Writing) abandon();
    if (impl_->state == Impl::State::Reading) impl_->closeReading();
}

// Binding or opening again ends what the file was doing: a read is closed, a write abandoned
// (half-written bytes never replace the target).
void TextFile::endCurrentUse() {
    if (impl_->state == Impl::State::Writing) abandon();
    if (impl_->state == Impl::State::Reading) static_cast<void>(close());  // loses nothing
}

void TextFile::assign(std::string path) {
    endCurrentUse();
    path_ = std::move(path);
}

bool TextFile::isOpen() const {
    return impl_->state != Impl::State::Closed;
}

ResultCode TextFile::reset() {
    endCurrentUse();
    if (path_.empty()) return kFileNotAssigned;
    int fd = openForReading(path_);
    if (fd < 0) return codeFromErrno(errno, Access::Read, path_);
    struct stat st {};
    if (sysCalls().fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        sysCalls().close(fd);
        return kAccessDenied;
    }
    Impl& f = *impl_;
    f.state = Impl::State::Reading;
    f.fd = fd;
    f.buffer.resize(kReadBufferSize);
    f.pos = f.len = 0;
    f.physicalEnd = false;
    return kOk;
}

ResultCode TextFile::rewrite() {
    endCurrentUse();
    if (path_.empty()) return kFileNotAssigned;
    Impl& f = *impl_;
    if (int code = openReplaceTarget(path_, f.target); code != kOk) return code;
    f.state = Impl::State::Writing;
    f.buffer.resize(kWriteBufferSize);
    f.len = 0;
    f.writeError = kOk;
    f.stamped = false;
    return kOk;
}

ResultCode TextFile::atEnd(bool& end) {
    end = true;
    Impl& f = *impl_;
    if (f.state != Impl::State::Reading) return kFileNotOpen;
    if (int code = f.fill(); code != kOk) return code;
    end = !f.byteAvailable() || f.peek() == kEndOfText;
    return kOk;
}

ResultCode TextFile::readByte(char& byte) {
    byte = kEndOfText;
    Impl& f = *impl_;
    if (f.state != Impl::State::Reading) return kFileNotOpen;
    if (int code = f.fill(); code != kOk) return code;
    if (f.byteAvailable()) byte = f.buffer[f.pos++];
    return kOk;
}

ResultCode TextFile::readLine(std::string& line, std::size_t maxChars) {
    line.clear();
    Impl& f = *impl_;
    if (f.state != Impl::State::Reading) return kFileNotOpen;
    // Copy up to the line end, a 26 or the limit.
    for (;;) {
        if (int code = f.fill(); code != kOk) return code;
        if (!f.byteAvailable()) return kOk;
        const char c = f.peek();
        if (c == kCr || c == kLf || c == kEndOfText || line.size() >= maxChars) break;
        line.push_back(c);
        ++f.pos;
    }
    // Pass over the rest of the line and its line end, stopping in front of a 26.
    for (std::size_t consumed = line.size();; ++consumed) {
        if (consumed >= kMaxLineBytes) {
            f.endTextHere();
            return kOk;
        }
        if (int code = f.fill(); code != kOk) return code;
        if (!f.byteAvailable()) return kOk;
        const char c = f.peek();
        if (c == kEndOfText) return kOk;
        ++f.pos;
        if (c == kLf) return kOk;
        if (c == kCr) break;
    }
    if (int code = f.fill(); code != kOk) return code;
    if (f.byteAvailable() && f.peek() == kLf) ++f.pos;
    return kOk;
}

ResultCode TextFile::write(char byte) {
    return write(std::string_view(&byte, 1));
}

ResultCode TextFile::write(std::string_view bytes) {
    Impl& f = *impl_;
    if (f.state != Impl::State::Writing) return kFileNotOpen;
    if (f.writeError != kOk) return f.writeError;
    while (!bytes.empty()) {
        if (f.len == f.buffer.size())
            if (int code = f.flush(); code != kOk) return code;
        const std::size_t n = std::min(bytes.size(), f.buffer.size() - f.len);
        std::memcpy(f.buffer.data() + f.len, bytes.data(), n);
        f.len += n;
        bytes.remove_prefix(n);
    }
    return kOk;
}

ResultCode TextFile::writeLineEnd() {
    return write(std::string_view("\r\n", 2));
}

ResultCode TextFile::close() {
    Impl& f = *impl_;
    switch (f.state) {
        case Impl::State::Closed:
            return kFileNotOpen;
        case Impl::State::Reading: {
            int fd = f.fd;
            f.fd = -1;
            f.state = Impl::State::Closed;
            if (sysCalls().close(fd) != 0) return codeFromErrno(errno, Access::Read);
            return kOk;
        }
        case Impl::State::Writing: {
            if (int code = f.flush(); code != kOk) {
                abandon();
                return code;
            }
            f.state = Impl::State::Closed;
            // Taken before the commit: neither fsync nor rename changes what it records. The
            // temporary file's own name is the second way to it, should the fstat fail.
            struct stat st {};
            const bool stamped =
                sysCalls().fstat(f.target.fd, &st) == 0 ||
                (!f.target.tempPath.empty() && sysCalls().stat(f.target.tempPath.c_str(), &st) == 0);
            const int code = commitReplaceTarget(f.target);
            // A failure after the rename (the folder's sync) still leaves this file in place.
            f.stamped = stamped && (code == kOk || f.target.replaced);
            if (f.stamped) f.written = stampOf(st);
            return code;
        }
    }
    return kOk;
}

bool TextFile::writtenStamp(FileStamp& stamp) const {
    if (!impl_->stamped) return false;
    stamp = impl_->written;
    return true;
}

void TextFile::abandon() {
    Impl& f = *impl_;
    if (f.state != Impl::State::Writing) return;
    abandonReplaceTarget(f.target);
    f.state = Impl::State::Closed;
    f.len = 0;
}

}  // namespace files
