#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_stamp.h"
#include "platform/files/result_code.h"

namespace files {

inline constexpr char kEndOfText = 26;  // Ctrl+Z: ends the text where a reader finds it

// A buffered text or byte file bound to a name. Every operation returns a result code (0 =
// success).
//
// Reading rules: the text ends at the physical end of the file or in front of a byte 26. readByte
// past the end yields 26 without an error and otherwise keeps every byte. readLine reads the
// hand-written files (SIGSDB.CFG, the e-mail info file), which Unix editors end with LF: a line
// ends at CR LF, at a lone CR or at a lone LF (LF CR is two line ends). It keeps at most maxChars
// characters and passes over the rest of the line, stopping in front of a 26; a line that runs
// past 4 KiB without its line end ends the text there. assign, reset and rewrite on a file open for writing abandon
// that write.
//
// Writing never touches the target until close(): the bytes go to a temporary file beside the
// target (after following symlinks), which close() flushes, fsyncs and renames over the target,
// then fsyncs the directory. A target that exists and is not a regular file (FIFO, device) is
// written in place, and so is a writable file in a folder where no temporary file may be created
// (not safe against a crash). A read-only target is refused with 5. After the first failed write
// every later write and close() return that code and the target stays as it was.
class TextFile {
  public:
    TextFile();
    ~TextFile();  // an open write is abandoned: the target keeps its old content
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void assign(std::string path);
    const std::string& path() const { return path_; }
    bool isOpen() const;

    ResultCode reset();    // open for reading
    ResultCode rewrite();  // create anew; the target is replaced when close() succeeds

    ResultCode atEnd(bool& end);
    ResultCode readByte(char& byte);
    ResultCode readLine(std::string& line, std::size_t maxChars);

    ResultCode write(char byte);
    ResultCode write(std::string_view bytes);
    ResultCode writeLineEnd();  // CR LF

    ResultCode close();
    void abandon();  // ends a write without replacing the target; a no-op otherwise

    // The stamp of the file the last close() of a write put in place, also when a step after the
    // rename (syncing the folder) failed; false when there is none (or it could not be taken).
    bool writtenStamp(FileStamp& stamp) const;

  private:
    void endCurrentUse();

    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace files
