/*
 * Checks what a file dialog's directory listing shows and in which order. The DirListing tests
 * build a small temporary tree, list it with a wildcard and compare the labels, where a directory
 * ends in "/". The edge tests need no such tree: they cover the root, a missing or unreadable
 * directory, and the sort order on its own.
 */
#include "tv/file_dialog/dir_listing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_tree.h"

namespace tv {
namespace {

std::vector<std::string> labels(const std::vector<DirEntry>& entries) {
    std::vector<std::string> result;
    for (const DirEntry& entry : entries) result.push_back(entryLabel(entry));
    return result;
}

class DirListing : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.dir("Beta");
        tree.dir("alpha");
        tree.dir(".config");
        tree.file("zeta.db", "12345");
        tree.file("Apple.txt");
        tree.file("README");
        tree.file(".hidden");
        tree.file("sigs.db");
    }
    testing::TempTree tree;
};

TEST_F(DirListing, DirectoriesFirstThenMatchingFilesSorted) {
    // "*.*" also takes names without a dot, such as README. Case is ignored in sorting, so alpha
    // comes before Beta.
    EXPECT_EQ(labels(listDirectory(tree.root(), "*.*")),
              (std::vector<std::string>{"../", ".config/", "alpha/", "Beta/", ".hidden",
                                        "Apple.txt", "README", "sigs.db", "zeta.db"}));
    // Directories stay whatever the wildcard; files follow it.
    EXPECT_EQ(
        labels(listDirectory(tree.root(), "*.db")),
        (std::vector<std::string>{"../", ".config/", "alpha/", "Beta/", "sigs.db", "zeta.db"}));
}

TEST_F(DirListing, EntriesCarrySizeAndDate) {
    const auto entries = listDirectory(tree.root(), "zeta.db");
    // The way up, three directories and the one matching file make five.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.back().name, "zeta.db");
    EXPECT_EQ(entries.back().size, 5u);
    EXPECT_TRUE(entries.back().hasInfo);
    EXPECT_GT(entries.back().modified, 0);
}

TEST_F(DirListing, SymbolicLinks) {
    std::filesystem::create_directory_symlink(tree.path("alpha"), tree.path("link-dir"));
    std::filesystem::create_symlink(tree.path("nowhere"), tree.path("dangling"));
    // A link to a directory is listed as a directory, and a link without a target stays as a file.
    // The wildcard drops the other files.
    EXPECT_EQ(
        labels(listDirectory(tree.root(), "[dl]*")),
        (std::vector<std::string>{"../", ".config/", "alpha/", "Beta/", "link-dir/", "dangling"}));
}

TEST(DirListingEdges, RootHasNoWayUpAndMissingDirectoryIsEmpty) {
    const auto root = listDirectory("/", "*.*");
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root.front().name, "..");
    // A directory that can't be read still offers the way up, so the user can leave it.
    EXPECT_EQ(labels(listDirectory("/no/such/directory/here", "*.*")),
              (std::vector<std::string>{"../"}));
}

// Root reads every directory, so as root the listing runs in a child that has given that up.
bool listsAsUnprivileged(const std::string& dir, const std::vector<std::string>& expected) {
    if (::geteuid() != 0) return labels(listDirectory(dir, "*.*")) == expected;
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. _exit
        // skips the cleanup and buffered output inherited from the test program.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && labels(listDirectory(dir, "*.*")) == expected ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code counts only after a normal exit, so a crashed child fails the test.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DirListingEdges, UnreadableDirectoryIsEmpty) {
    testing::TempTree tree;
    tree.dir("locked");
    tree.file("locked/secret");
    std::filesystem::permissions(tree.path("locked"), std::filesystem::perms::none);
    EXPECT_TRUE(listsAsUnprivileged(tree.path("locked"), {"../"}));
}

TEST(DirListingEdges, SortOrder) {
    EXPECT_TRUE(sortKeyLess("apple", "Banana"));
    EXPECT_TRUE(sortKeyLess("B", "b"));  // ties broken by the bytes
    EXPECT_TRUE(sortKeyLess("ab", "abc"));
    // A strict order is needed for sorting: equal names are not less.
    EXPECT_FALSE(sortKeyLess("abc", "abc"));
}

}  // namespace
}  // namespace tv
