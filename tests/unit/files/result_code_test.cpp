/*
 * Checks how errno values become file codes. Path, permission and descriptor-limit errors give the
 * same code for a read and a write, while I/O errors such as EIO give 100 for a read and 101 for a
 * write. ENOENT is tested apart, because its code also depends on the path.
 */
#include "platform/files/result_code.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "support/temp_dir.h"

namespace {

using files::Access;

TEST(ResultCodes, ErrnoMapsToTheCodeOfItsClass) {
    struct Case {
        int err;
        int read;
        int write;
    };
    const std::vector<Case> cases = {
        {ENOTDIR, 3, 3},    {ENAMETOOLONG, 3, 3}, {ELOOP, 3, 3},     {EMFILE, 4, 4},
        {ENFILE, 4, 4},     {EACCES, 5, 5},       {EPERM, 5, 5},     {EROFS, 5, 5},
        {EISDIR, 5, 5},     {ETXTBSY, 5, 5},      {EEXIST, 5, 5},    {EIO, 100, 101},
        {ENOSPC, 100, 101}, {EDQUOT, 100, 101},   {EFBIG, 100, 101}, {EBADF, 100, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(strerror(c.err));
        EXPECT_EQ(files::codeFromErrno(c.err, Access::Read), c.read);
        EXPECT_EQ(files::codeFromErrno(c.err, Access::Write), c.write);
    }
}

TEST(ResultCodes, AMissingFileIsTwoAndAMissingDirectoryThree) {
    wren_test::TempDir dir;
    EXPECT_EQ(files::codeFromErrno(ENOENT, Access::Read, "SIGSDB.CFG"), files::kFileNotFound);
    EXPECT_EQ(files::codeFromErrno(ENOENT, Access::Read, dir.file("missing")),
              files::kFileNotFound);
    EXPECT_EQ(files::codeFromErrno(ENOENT, Access::Write, dir.file("gone/missing")),
              files::kPathNotFound);
    // The folder here is "/", which exists, so only the file is missing.
    EXPECT_EQ(files::codeFromErrno(ENOENT, Access::Read, "/missing-file-at-root"),
              files::kFileNotFound);
    // The parent exists but is a plain file, so it counts as a missing directory: existence alone
    // is not enough.
    wren_test::writeBytes(dir.file("plain"), "x");
    EXPECT_EQ(files::codeFromErrno(ENOENT, Access::Read, dir.file("plain/x")),
              files::kPathNotFound);
}

}  // namespace
