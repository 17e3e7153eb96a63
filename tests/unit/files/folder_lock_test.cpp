// The lock among wrenlist copies: on the folder of a file's final target, shared within one
// process, kept from another open of the folder for as long as it is held.

#include "platform/files/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace {

using files::FolderLock;
using namespace std::chrono_literals;

// What another process sees: a descriptor of its own, tried without waiting.
bool otherMayLock(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

class FolderLocks : public ::testing::Test {
  protected:
    wren_test::TempDir dir;
};

TEST_F(FolderLocks, AHeldLockKeepsOthersOutUntilItEnds) {
    const std::string db = dir.file("SIGS.DB");
    {
        FolderLock lock(db, 0ms);
        EXPECT_EQ(lock.state(), FolderLock::State::Held);
        EXPECT_FALSE(otherMayLock(dir.path().string()));
        {
            // The same process again, say a save inside another: shared, not waited for.
            FolderLock nested(dir.file("SIGSDB.CFG"), 0ms);
            EXPECT_EQ(nested.state(), FolderLock::State::Held);
        }
        EXPECT_FALSE(otherMayLock(dir.path().string())) << "the outer lock still holds";
    }
    EXPECT_TRUE(otherMayLock(dir.path().string()));
}

TEST_F(FolderLocks, ALockHeldElsewhereIsBusyAfterTheWaitOrTakenOnceFree) {
    const int other = ::open(dir.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    {
        FolderLock lock(dir.file("SIGS.DB"), 20ms);
        EXPECT_EQ(lock.state(), FolderLock::State::Busy);
        EXPECT_FALSE(lock.mayWrite());
    }
    std::thread releaser([other] {
        std::this_thread::sleep_for(50ms);
        ::close(other);
    });
    {
        FolderLock lock(dir.file("SIGS.DB"), 10s);
        EXPECT_EQ(lock.state(), FolderLock::State::Held);
    }
    releaser.join();
}

// The folder that a save replaces the file in: a link's target's, not the link's.
TEST_F(FolderLocks, ALinkLocksTheFolderOfItsTarget) {
    dir.makeDirs("real");
    std::filesystem::create_symlink(dir.file("real/SIGS.DB"), dir.file("SIGS.DB"));
    FolderLock lock(dir.file("SIGS.DB"), 0ms);
    EXPECT_EQ(lock.state(), FolderLock::State::Held);
    EXPECT_FALSE(otherMayLock(dir.file("real")));
    EXPECT_TRUE(otherMayLock(dir.path().string()));
}

// Nothing to lock: the save goes ahead and meets the folder's own error.
TEST_F(FolderLocks, AMissingFolderCannotBeLockedAndDoesNotStopASave) {
    FolderLock lock(dir.file("missing/SIGS.DB"), 0ms);
    EXPECT_EQ(lock.state(), FolderLock::State::Unlockable);
    EXPECT_TRUE(lock.mayWrite());
}

}  // namespace
