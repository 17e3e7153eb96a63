// The rules around the atomic replace that other users and odd targets test: a FIFO without a
// reader, the temporary file's mode and owner, links in shared sticky folders, and a folder that
// closes the temporary file out while the target itself may be written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"
#include "platform/files/text_file.h"
#include "save_helpers.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using wren_test::entries;
using wren_test::inChild;
using wren_test::readBytes;
using wren_test::save;
using wren_test::writeBytes;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Records the mode of each file the layer creates, and fails fchmod or fchown on demand.
struct CreationWatch {
    CreationWatch() {
        state() = State{};
        files::resetSysCalls();
        files::SysCalls& s = files::sysCalls();
        s.open = [](const char* path, int flags, mode_t mode) {
            if (flags & O_CREAT) state().createdModes.push_back(mode);
            return ::open(path, flags, mode);
        };
        s.fchmod = [](int fd, mode_t mode) {
            if (state().fchmodErrno) {
                errno = state().fchmodErrno;
                return -1;
            }
            return ::fchmod(fd, mode);
        };
        s.fchown = [](int fd, uid_t uid, gid_t gid) {
            if (state().fchownErrno) {
                errno = state().fchownErrno;
                return -1;
            }
            return ::fchown(fd, uid, gid);
        };
    }
    ~CreationWatch() { files::resetSysCalls(); }
    CreationWatch(const CreationWatch&) = delete;
    CreationWatch& operator=(const CreationWatch&) = delete;

    struct State {
        std::vector<mode_t> createdModes;
        int fchmodErrno = 0;
        int fchownErrno = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
};

class ReplaceRules : public ::testing::Test {
  protected:
    wren_test::TempDir dir;
    std::string target = dir.file("T");
};

TEST_F(ReplaceRules, AFifoWithoutAReaderIsAFailureToCreateNotAWait) {
    ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
    EXPECT_EQ(inChild([&] { return save(target, "x"); }), files::kDiskWriteError);

    // With a reader the bytes go to it.
    const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(save(target, "to the reader"), files::kOk);
    char got[32] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 13);
    ::close(reader);
    EXPECT_EQ(std::string(got), "to the reader");
}

// The temporary file is never wider than the target, not even for a moment; the exact bits are
// set afterwards, and a failure to set them fails the save.
TEST_F(ReplaceRules, TheTemporaryFileIsCreatedWithTheKeptModeAndAFailedChmodFailsTheSave) {
    {
        writeBytes(target, "old");
        chmod(target.c_str(), 0600);
        CreationWatch watch;
        ASSERT_EQ(save(target, "new"), files::kOk);
        ASSERT_EQ(watch.state().createdModes.size(), 1u);
        EXPECT_EQ(watch.state().createdModes[0], 0600u);
        ASSERT_EQ(save(dir.file("fresh"), "x"), files::kOk);
        EXPECT_EQ(watch.state().createdModes.back(), 0666u);
    }
    struct Case {
        const char* name;
        mode_t umask, mode;
        int code;  // a file system that refuses modes is fine when the bits are right already
    };
    const Case cases[] = {{"bits wrong", 077, 0644, files::kDiskWriteError},
                          {"bits right", 022, 0644, files::kOk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, "old");
        chmod(target.c_str(), c.mode);
        CreationWatch watch;
        watch.state().fchmodErrno = EIO;
        const mode_t old = umask(c.umask);
        const int code = save(target, "new");
        umask(old);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(readBytes(target), c.code == files::kOk ? "new" : "old");
        EXPECT_EQ(statOf(target).st_mode & 07777, c.mode);
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"T", "fresh"}));
    }
}

class AsRoot : public ReplaceRules {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root: files of other users";
    }
};

// In a sticky folder that others may write, a link is followed only when it is the user's own or
// the folder owner's, as the kernel's protected links do.
TEST_F(AsRoot, LinksInSharedStickyFoldersAreFollowedOnlyFromTrustedOwners) {
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        int code;
    };
    const Case cases[] = {
        {"planted by another user", 01777, 0, kNobody, files::kAccessDenied},
        {"the user's own link", 01777, 0, 0, files::kOk},
        {"the folder owner's link", 01777, kNobody, kNobody, files::kOk},
        {"not sticky", 0777, 0, kNobody, files::kOk},
        {"sticky, not writable by others", 01775, 0, kNobody, files::kOk},
    };
    const std::string victim = dir.file("victim-notes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(victim, "private notes");
        const fs::path shared = dir.path() / "shared";
        fs::remove_all(shared);
        fs::create_directory(shared);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
        const std::string link = (shared / "victim.sig").string();
        fs::create_symlink(victim, link);
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, 0), 0);
        EXPECT_EQ(save(link, "a sig"), c.code);
        EXPECT_EQ(readBytes(victim), c.code == files::kOk ? "a sig" : "private notes");
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// The new file keeps the old one's owner and group; where that is not permitted and the owner
// would lose their own file, the save is refused.
TEST_F(AsRoot, OwnerAndGroupAreKeptOrTheOwnerIsNotLockedOut) {
    writeBytes(target, "old");
    chmod(target.c_str(), 0640);
    ASSERT_EQ(chown(target.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(save(target, "new"), files::kOk);
    struct stat st = statOf(target);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNogroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    struct Case {
        const char* name;
        mode_t mode;
        int code;
    };
    const Case cases[] = {
        {"only the owner could use it", 0600, files::kAccessDenied},
        {"others may read and write it", 0666, files::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, "old");
        ASSERT_EQ(chown(target.c_str(), kNobody, kNogroup), 0);
        chmod(target.c_str(), c.mode);
        CreationWatch watch;
        watch.state().fchownErrno = EPERM;
        EXPECT_EQ(save(target, "new"), c.code);
        EXPECT_EQ(readBytes(target), c.code == files::kOk ? "new" : "old");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"T"});
    }
}

// A file the user may write, in a folder they may not: written in place, keeping its inode; the
// old bytes stay until new ones go over them.
TEST_F(AsRoot, AWritableFileInALockedFolderIsWrittenInPlace) {
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    chmod(dir.path().c_str(), 0755);
    chmod(locked.c_str(), 0755);
    const std::string file = (locked / "ACTIVE.SIG").string();
    writeBytes(file, "the old sig, longer than the new one");
    chmod(file.c_str(), 0666);
    const ino_t inode = statOf(file).st_ino;

    const int status = inChild([&] {
        if (setgid(kNogroup) != 0 || setuid(kNobody) != 0) return 77;
        {
            files::TextFile f;
            f.assign(file);
            if (f.rewrite() != files::kOk) return 1;
            if (f.write("abandoned") != files::kOk) return 1;
            f.abandon();
        }
        if (readBytes(file) != "the old sig, longer than the new one") return 2;
        if (save(file, "new sig") != files::kOk) return 3;
        return save((locked / "NEW.SIG").string(), "x") == files::kAccessDenied ? 0 : 4;
    });
    if (status == 77) GTEST_SKIP() << "cannot switch to user nobody";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(file), "new sig");
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(entries(locked), std::vector<std::string>{"ACTIVE.SIG"});
}

}  // namespace
