#pragma once

#include <string_view>

namespace files {

// Result codes of file operations; 0 is success.
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotAssigned = 102;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kOutOfMemory = 203;

// What a file operation gave back: kOk or one of the codes above. A caller must look at it, so a
// code dropped without a word is a compiler warning; where a result does not matter (the close
// after a failed read, whose code is already known) the caller discards it with static_cast<void>.
// It converts to and from int both ways, so comparing, passing and storing it stays as for a code.
class [[nodiscard]] ResultCode {
  public:
    constexpr ResultCode(int code = kOk) noexcept : code_(code) {}
    constexpr operator int() const noexcept { return code_; }
    constexpr bool ok() const noexcept { return code_ == kOk; }

  private:
    int code_;
};

// What an operation was doing when errno was set; decides the code of errors without a class of
// their own.
enum class Access { Read, Write };

// Maps errno to a result code. ENOENT becomes 2 when the directory part of `path` exists and 3 when
// it does not; pass the path the failed call was given (an empty path means "the file itself is
// missing": 2).
ResultCode codeFromErrno(int err, Access access, std::string_view path = {});

}  // namespace files
