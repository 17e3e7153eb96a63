#include "platform/files/path_parts.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* directory;
    const char* name;
};

// The folder is what a save puts its temporary file in and what a missing file's code looks at,
// so a bare name must give "." and a name in the root "/", never "".
TEST(PathParts, DirectoryAndName) {
    const PathCase cases[] = {
        {"SIGS.DB", ".", "SIGS.DB"},   {"sigs/SIGS.DB", "sigs", "SIGS.DB"},
        {"/SIGS.DB", "/", "SIGS.DB"},  {"/home/robin/sigs/SIGS.DB", "/home/robin/sigs", "SIGS.DB"},
        {"//SIGS.DB", "/", "SIGS.DB"}, {"sigs/", "sigs", ""},
        {"./a b/c'd", "./a b", "c'd"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(files::directoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(files::nameOf(c.path), c.name) << c.path;
    }
}

}  // namespace
