/*
 * Runs a table of typed names through interpretTypedName against a small directory tree on disk
 * and compares all four fields of each result. The tree has to be built first, because the
 * expected kind depends on it: a name that is a directory is shown, while other plain names are
 * file choices if their parent is a directory.
 */
#include "tv/file_dialog/file_dialog_name.h"

#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace tv {
namespace {

using Kind = TypedName::Kind;

TEST(FileDialogName, WhatATypedNameAsksFor) {
    testing::TempTree tree;
    tree.dir("sub/deeper");
    tree.file("sub/old.db");
    // A file standing where ../plain/new.db needs a directory, so that parent exists and is still
    // rejected.
    tree.file("plain");
    const std::string root = tree.root();
    const std::string here = tree.path("sub");

    struct Case {
        std::string typed;
        Kind kind;
        std::string directory;
        std::string wildcard;
        std::string path;
    };
    const Case cases[] = {
        {"", Kind::showDirectory, here, "*.x", ""},
        {"   ", Kind::showDirectory, here, "*.x", ""},
        {"deeper", Kind::showDirectory, here + "/deeper", "*.x", ""},
        {"deeper/", Kind::showDirectory, here + "/deeper", "*.x", ""},
        {"..", Kind::showDirectory, root, "*.x", ""},
        {root, Kind::showDirectory, root, "*.x", ""},
        {"*.db", Kind::showDirectory, here, "*.db", ""},
        {"../*.*", Kind::showDirectory, root, "*.*", ""},
        {"deeper/../*.txt", Kind::showDirectory, here, "*.txt", ""},
        {"old.db", Kind::chooseFile, here, "", here + "/old.db"},
        {" new.db ", Kind::chooseFile, here, "", here + "/new.db"},
        {"deeper/./new.db", Kind::chooseFile, here + "/deeper", "", here + "/deeper/new.db"},
        {root + "/x.db", Kind::chooseFile, root, "", root + "/x.db"},
        {"missing/new.db", Kind::badDirectory, here + "/missing", "", ""},
        {"missing/*.db", Kind::badDirectory, here + "/missing", "", ""},
        {"../plain/new.db", Kind::badDirectory, root + "/plain", "", ""},
        {"old.db/", Kind::badDirectory, here + "/old.db", "", ""},
    };
    for (const Case& c : cases) {
        const TypedName result = interpretTypedName(c.typed, here, "*.x");
        EXPECT_EQ(result.kind, c.kind) << '"' << c.typed << '"';
        EXPECT_EQ(result.directory, c.directory) << '"' << c.typed << '"';
        EXPECT_EQ(result.wildcard, c.wildcard) << '"' << c.typed << '"';
        EXPECT_EQ(result.path, c.path) << '"' << c.typed << '"';
    }
}

}  // namespace
}  // namespace tv
