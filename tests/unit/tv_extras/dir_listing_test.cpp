#include "tv/file_dialog/dir_listing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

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
        tree.makeDirs("Beta");
        tree.makeDirs("alpha");
        tree.makeDirs(".config");
        tree.put("zeta.db", "12345");
        tree.put("Apple.txt");
        tree.put("README");
        tree.put(".hidden");
        tree.put("sigs.db");
    }
    wren_test::TempDir tree;
};

TEST_F(DirListing, DirectoriesFirstThenMatchingFilesSorted) {
    EXPECT_EQ(labels(listDirectory(tree.path().string(), "*.*")),
              (std::vector<std::string>{"../", ".config/", "alpha/", "Beta/", ".hidden",
                                        "Apple.txt", "README", "sigs.db", "zeta.db"}));
    // Directories stay whatever the wildcard; files follow it.
    EXPECT_EQ(
        labels(listDirectory(tree.path().string(), "*.db")),
        (std::vector<std::string>{"../", ".config/", "alpha/", "Beta/", "sigs.db", "zeta.db"}));
}

TEST_F(DirListing, EntriesCarrySizeAndDate) {
    const auto entries = listDirectory(tree.path().string(), "zeta.db");
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.back().name, "zeta.db");
    EXPECT_EQ(entries.back().size, 5u);
    EXPECT_TRUE(entries.back().hasInfo);
    EXPECT_GT(entries.back().modified, 0);
}

TEST_F(DirListing, SymbolicLinks) {
    std::filesystem::create_directory_symlink(tree.file("alpha"), tree.file("link-dir"));
    std::filesystem::create_symlink(tree.file("nowhere"), tree.file("dangling"));
    EXPECT_EQ(
        labels(listDirectory(tree.path().string(), "[dl]*")),
        (std::vector<std::string>{"../", ".config/", "alpha/", "Beta/", "link-dir/", "dangling"}));
}

TEST(DirListingEdges, RootHasNoWayUpAndMissingDirectoryIsEmpty) {
    const auto root = listDirectory("/", "*.*");
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root.front().name, "..");
    EXPECT_EQ(labels(listDirectory("/no/such/directory/here", "*.*")),
              (std::vector<std::string>{"../"}));
}

// Root reads every directory, so as root the listing runs in a child that has given that up.
bool listsAsUnprivileged(const std::string& dir, const std::vector<std::string>& expected) {
    if (::geteuid() != 0) return labels(listDirectory(dir, "*.*")) == expected;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && labels(listDirectory(dir, "*.*")) == expected ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DirListingEdges, UnreadableDirectoryIsEmpty) {
    wren_test::TempDir tree;
    tree.makeDirs("locked");
    tree.put("locked/secret");
    std::filesystem::permissions(tree.file("locked"), std::filesystem::perms::none);
    EXPECT_TRUE(listsAsUnprivileged(tree.file("locked"), {"../"}));
}

TEST(DirListingEdges, SortOrder) {
    EXPECT_TRUE(sortKeyLess("apple", "Banana"));
    EXPECT_TRUE(sortKeyLess("B", "b"));  // ties broken by the bytes
    EXPECT_TRUE(sortKeyLess("ab", "abc"));
    EXPECT_FALSE(sortKeyLess("abc", "abc"));
}

}  // namespace
}  // namespace tv
