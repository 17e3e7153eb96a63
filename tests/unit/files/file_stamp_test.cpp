#include "platform/files/file_stamp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using wren_test::writeBytes;

struct ReplacedCase {
    const char* what;
    bool knownBefore;  // the stamp of the file as it stood is the known one
    std::function<void(const std::string& path)> change;
    bool replaced;
};

// A save asks whether another program wrote the file since this one read it; a file it cannot
// look at is not a replacement (the save then puts it back or says why it cannot).
TEST(FileStamp, ReplacedSinceTellsAnotherVersionFromTheKnownOne) {
    const ReplacedCase cases[] = {
        {"unchanged", true, [](const std::string&) {}, false},
        {"written again by rename",
         true,
         [](const std::string& path) {
             writeBytes(path + ".new", "same");
             fs::rename(path + ".new", path);
         },
         true},
        {"grown in place", true, [](const std::string& path) { writeBytes(path, "longer"); },
         true},
        {"same size in place, another time",
         true,
         [](const std::string& path) {
             writeBytes(path, "SAME");
             const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         true},
        {"gone", true, [](const std::string& path) { fs::remove(path); }, false},
        {"there where none was known", false, [](const std::string&) {}, true},
        {"gone where none was known", false, [](const std::string& path) { fs::remove(path); },
         false},
    };
    for (const ReplacedCase& c : cases) {
        wren_test::TempDir dir;
        const std::string path = dir.file("SIGS.DB");
        writeBytes(path, "same");
        std::optional<files::FileStamp> known;
        if (c.knownBefore) {
            files::FileStamp stamp;
            ASSERT_EQ(files::stampOfPath(path, stamp), files::kOk) << c.what;
            known = stamp;
        }
        c.change(path);
        EXPECT_EQ(files::replacedSince(known, path), c.replaced) << c.what;
    }
}

}  // namespace
