/*
 * Pins down the path helpers with literal strings: a relative path is resolved against its base,
 * and dot parts, doubled slashes and trailing slashes disappear.
 */
#include "tv/file_dialog/file_dialog_path.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(FileDialogPath, Normalises) {
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    // Surplus .. parts stop at the root: ../../../.. from /x/z climbs two levels to / and stays
    // there.
    const Case cases[] = {
        {"sigs.db", "/home/u", "/home/u/sigs.db"},
        {"/etc//passwd", "/home/u", "/etc/passwd"},
        {"./a/./b/", "/x", "/x/a/b"},
        {"../y", "/x/z", "/x/y"},
        {"../../../..", "/x/z", "/"},
        {"", "/x", "/x"},
        {"/", "/x", "/"},
        {"a/../../b", "/", "/b"},
        {"na me/\xC3\xA9.db", "/d", "/d/na me/\xC3\xA9.db"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalisePath(c.path, c.base), c.expected) << c.path << " in " << c.base;
    }
}

TEST(FileDialogPath, Parts) {
    EXPECT_EQ(parentDirectory("/a/b"), "/a");
    EXPECT_EQ(parentDirectory("/a"), "/");
    // The root is its own parent, so a loop that climbs parents must stop there itself.
    EXPECT_EQ(parentDirectory("/"), "/");
    EXPECT_EQ(lastComponent("/a/b.db"), "b.db");
    EXPECT_EQ(lastComponent("/"), "");
    EXPECT_EQ(joinPath("/", "a"), "/a");
    EXPECT_EQ(joinPath("/x", "a"), "/x/a");
}

}  // namespace
}  // namespace tv
