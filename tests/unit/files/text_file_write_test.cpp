/*
 * Drives the writing side of TextFile against real files and checks that a save either puts the
 * whole new content in place of the target or leaves the old bytes, with no temporary file beside
 * them. Some failures are armed through hooks on the system calls and last as long as the object
 * that sets them. Others come from real permissions and size limits, set in a child process so
 * that the test's own process keeps its rights. Devices are the exception to replacing: they are
 * written directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/replace_target.h"
#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"
#include "platform/files/text_file.h"
#include "save_helpers.h"
#include "support/sys_call_faults.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using wren_test::entries;
using wren_test::inChild;
using wren_test::readBytes;
using wren_test::save;
using wren_test::writeBytes;

class AtomicReplace : public ::testing::Test {
  protected:
    wren_test::TempDir dir;
    // Built from dir, so dir must stay declared above it: members are initialised in the order of
    // declaration.
    std::string target = dir.file("T");
};

TEST_F(AtomicReplace, CreatesAndReplacesWithNothingLeftBeside) {
    // Longer than the second text on purpose: writing over it without shortening the file would
    // leave a tail behind "second".
    EXPECT_EQ(save(target, "first, and longer than the next\r\n"), files::kOk);
    EXPECT_EQ(save(target, "second"), files::kOk);
    EXPECT_EQ(readBytes(target), "second");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"T"});
}

TEST_F(AtomicReplace, WritesBytesAndLineEndsUnchanged) {
    files::TextFile f;
    f.assign(target);
    ASSERT_EQ(f.rewrite(), files::kOk);
    EXPECT_EQ(f.write('A'), files::kOk);
    // The length is given because a string built from the literal alone would stop at the leading
    // NUL. With 'A' before and CR LF after, the file holds 1 + 3 + 2 = 6 bytes.
    EXPECT_EQ(f.write(std::string("\0\n\x1a", 3)), files::kOk);
    EXPECT_EQ(f.writeLineEnd(), files::kOk);
    EXPECT_EQ(f.close(), files::kOk);
    EXPECT_EQ(readBytes(target), std::string("A\0\n\x1a\r\n", 6));
}

TEST_F(AtomicReplace, KeepsThePermissionBitsOfAnExistingFile) {
    writeBytes(target, "old");
    chmod(target.c_str(), 0640);
    ASSERT_EQ(save(target, "new"), files::kOk);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file has no bits to keep, so the umask decides: 0666 without 022 is 0644. The mask
    // belongs to the whole process, hence the restore after the save.
    const mode_t old = umask(022);
    ASSERT_EQ(save(dir.file("fresh"), "x"), files::kOk);
    umask(old);
    ASSERT_EQ(stat(dir.file("fresh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(AtomicReplace, FollowsSymlinksToTheFileThatIsWritten) {
    fs::create_directory(dir.path() / "real");
    writeBytes(dir.file("real/target"), "old");
    // A relative link is resolved from the link's own folder. The chain is link2, link,
    // real/target, and the replace has to happen in real: renaming over link2 would turn the link
    // into a plain file and leave real/target old.
    fs::create_symlink("real/target", dir.path() / "link");
    fs::create_symlink("link", dir.path() / "link2");
    ASSERT_EQ(save(dir.file("link2"), "new"), files::kOk);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link2"));
    EXPECT_EQ(readBytes(dir.file("real/target")), "new");
    EXPECT_EQ(entries(dir.path() / "real"), std::vector<std::string>{"target"});

    // A link whose target does not exist yet is no error: the save creates the file where the link
    // points.
    fs::create_symlink("real/not-yet", dir.path() / "dangling");
    ASSERT_EQ(save(dir.file("dangling"), "made"), files::kOk);
    EXPECT_EQ(readBytes(dir.file("real/not-yet")), "made");
}

struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get the faults
    // object of the current pass as an argument.
    void (*arm)(wren_test::SysCallFaults&);
    int code;
};

TEST_F(AtomicReplace, AFailureLeavesTheOldContentAndNoTemporaryFile) {
    const std::vector<FailureCase> cases = {
        {"write", [](wren_test::SysCallFaults& f) { f.writeFailsAt = 1; }, files::kDiskWriteError},
        {"write EDQUOT",
         [](wren_test::SysCallFaults& f) {
             f.writeFailsAt = 1;
             f.writeErrno = EDQUOT;
         },
         files::kDiskWriteError},
        {"fsync", [](wren_test::SysCallFaults& f) { f.fsyncFailsAt = 1; }, files::kDiskWriteError},
        {"rename", [](wren_test::SysCallFaults& f) { f.renameFails = true; },
         files::kDiskWriteError},
        {"rename EACCES",
         [](wren_test::SysCallFaults& f) {
             f.renameFails = true;
             f.renameErrno = EACCES;
         },
         files::kAccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, "old content");
        // Made after the old content is written and armed before the save, so the failure falls in
        // the save and the hooks end with the pass.
        wren_test::SysCallFaults faults;
        c.arm(faults);
        EXPECT_EQ(save(target, "new content"), c.code);
        EXPECT_EQ(readBytes(target), "old content");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"T"});
        // After a failed fsync the kernel may drop the unwritten pages or mark them clean, so a
        // second call could report success for data that never reached the disk.
        EXPECT_LE(faults.fsyncs, 1) << "a failed fsync is never retried";
    }
}

TEST_F(AtomicReplace, AfterAFailedWriteEveryLaterCallFailsAlike) {
    writeBytes(target, "old");
    wren_test::SysCallFaults faults;
    faults.writeFailsAt = 1;
    files::TextFile f;
    f.assign(target);
    ASSERT_EQ(f.rewrite(), files::kOk);
    const std::string big(200000, 'b');  // more than the buffer: the flush fails inside write
    EXPECT_EQ(f.write(big), files::kDiskWriteError);
    EXPECT_EQ(f.write('x'), files::kDiskWriteError);
    EXPECT_EQ(f.writeLineEnd(), files::kDiskWriteError);
    // close repeats the first error instead of renaming, so a caller that checks only close still
    // learns that the save failed.
    EXPECT_EQ(f.close(), files::kDiskWriteError);
    // The failed write is the only one: the later calls return the remembered code without trying
    // the disk again.
    EXPECT_EQ(faults.writes, 1);
    EXPECT_EQ(readBytes(target), "old");
}

TEST_F(AtomicReplace, AbandonedOrDestroyedWritesLeaveTheTarget) {
    writeBytes(target, "old");
    {
        files::TextFile f;
        f.assign(target);
        ASSERT_EQ(f.rewrite(), files::kOk);
        ASSERT_EQ(f.write("half"), files::kOk);
        f.abandon();
    }
    {
        files::TextFile f;
        f.assign(target);
        ASSERT_EQ(f.rewrite(), files::kOk);
        // Neither close nor abandon follows: the destructor has to drop the write, as when an
        // early return leaves a save halfway.
        ASSERT_EQ(f.write("half"), files::kOk);
    }
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"T"});
}

// Binding or opening the file again in the middle of a write must not put the half-written file in
// place of the target.
TEST_F(AtomicReplace, BindingOrOpeningAgainAbandonsAWrite) {
    struct Case {
        const char* name;
        void (*again)(files::TextFile&, const std::string& target);
    };
    const Case cases[] = {
        {"assign", [](files::TextFile& f, const std::string& t) { f.assign(t + ".other"); }},
        {"reset", [](files::TextFile& f, const std::string&) { EXPECT_EQ(f.reset(), files::kOk); }},
        {"rewrite",
         [](files::TextFile& f, const std::string&) { EXPECT_EQ(f.rewrite(), files::kOk); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, "old");
        files::TextFile f;
        f.assign(target);
        ASSERT_EQ(f.rewrite(), files::kOk);
        ASSERT_EQ(f.write("half-"), files::kOk);
        c.again(f, target);
        // Checked before abandon, while a wrongly finished write would already show as "half-".
        EXPECT_EQ(readBytes(target), "old");
        // In the rewrite case a second, still empty write is open here. Without this call, the
        // close below would replace the target with an empty file.
        f.abandon();
        static_cast<void>(f.close());  // nothing left to close
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"T"});
    }
}

// Sets access and modification time 120 seconds back, old enough for the file layer to take the
// file for debris. A file just written counts as a save in progress.
void makeStale(const std::string& path) {
    const timespec twoMinutesAgo[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    utimensat(AT_FDCWD, path.c_str(), twoMinutesAgo, 0);
}

// Counts how often the file layer lists a folder.
struct FolderListings {
    // The hook captures nothing, so the count is static and set to zero here. Keep one object
    // alive at a time: a second would restart the shared count, and the first to end would remove
    // the hook.
    FolderListings() {
        count() = 0;
        files::sysCalls().opendir = [](const char* path) {
            ++count();
            return ::opendir(path);
        };
    }
    ~FolderListings() { files::resetSysCalls(); }
    static int& count() {
        static int n = 0;
        return n;
    }
};

// A killed save leaves its temporary file under one of the target's fixed temporary names; the
// next save removes it once it is stale, and reads the folder only when every such name is taken.
TEST_F(AtomicReplace, DebrisOfKilledSavesIsClearedWithoutListingTheFolder) {
    // Slot 1 stays free. Slots 0 and 3 are made stale and must go, slot 2 is fresh and must stay,
    // and the file of target U is just as stale but not this target's to remove.
    const std::string slot0 = dir.file(files::tempFileName("T", 0));
    const std::string slot2 = dir.file(files::tempFileName("T", 2));
    const std::string slot3 = dir.file(files::tempFileName("T", 3));
    const std::string other = dir.file(files::tempFileName("U", 0));
    for (const auto& p : {slot0, slot2, slot3, other}) writeBytes(p, "left by a killed run");
    for (const auto& p : {slot0, slot3, other}) makeStale(p);
    {
        FolderListings listings;
        ASSERT_EQ(save(target, "x"), files::kOk);
        EXPECT_EQ(listings.count(), 0);
    }
    EXPECT_FALSE(fs::exists(slot0));
    EXPECT_FALSE(fs::exists(slot3));
    EXPECT_TRUE(fs::exists(slot2)) << "a temporary file of a save in progress is left alone";
    EXPECT_TRUE(fs::exists(other));

    // Every fixed name taken by a save in progress: the folder is swept once for stale files of
    // this target under any name, and the save still succeeds.
    for (int slot = 0; slot < 4; ++slot)
        writeBytes(dir.file(files::tempFileName("T", slot)), "busy");
    // Carries the prefix of T but none of its fixed names, so only listing the folder can find it.
    const std::string oddName = dir.file(files::tempNamePrefix("T") + "AbC123");
    writeBytes(oddName, "left by an older run");
    makeStale(oddName);
    {
        FolderListings listings;
        ASSERT_EQ(save(target, "y"), files::kOk);
        EXPECT_EQ(listings.count(), 1);
    }
    EXPECT_EQ(readBytes(target), "y");
    EXPECT_FALSE(fs::exists(oddName));
    // The sweep goes by age as well as by name: this slot is fresh, so it survives though the save
    // found every fixed name taken.
    EXPECT_TRUE(fs::exists(dir.file(files::tempFileName("T", 3))));
}

TEST_F(AtomicReplace, TargetsThatCannotBeWrittenGiveTheirCodes) {
    EXPECT_EQ(save(dir.file("missing-dir/T"), "x"), files::kPathNotFound);
    EXPECT_EQ(save(dir.path().string(), "x"), files::kAccessDenied);
    // Without a name, opening reports the missing assignment, while write and close report that
    // nothing is open.
    files::TextFile unassigned;
    EXPECT_EQ(unassigned.rewrite(), files::kFileNotAssigned);
    EXPECT_EQ(unassigned.write('x'), files::kFileNotOpen);
    EXPECT_EQ(unassigned.close(), files::kFileNotOpen);
}

TEST_F(AtomicReplace, NonRegularTargetsAreWrittenInPlace) {
    EXPECT_EQ(save("/dev/null", "x"), files::kOk);
    // This device refuses written bytes with ENOSPC. As writes are buffered, the error may come
    // only at close, whose code save returns too.
    EXPECT_EQ(save("/dev/full", "x"), files::kDiskWriteError);
    // A rename over the device would leave a regular file in its place, which root would be
    // permitted to do.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(AtomicReplace, AReadOnlyTargetIsRefused) {
    writeBytes(target, "old");
    chmod(target.c_str(), 0444);
    chmod(dir.path().c_str(), 0777);  // the directory itself would allow a rename
    const bool asRoot = geteuid() == 0;
    // The child gives up root for good, so the parent keeps its rights. The group goes first,
    // since after setuid the process may no longer change it. Status 77 means the switch failed
    // and skips the test.
    const int status = inChild([&] {
        // Root ignores permission bits, so the check runs as nobody.
        if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) return 77;
        return save(target, "new");
    });
    if (status == 77) GTEST_SKIP() << "cannot switch to user nobody";
    EXPECT_EQ(status, files::kAccessDenied);
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"T"});
}

TEST_F(AtomicReplace, AFileSizeLimitIsAnErrorNotAKill) {
    writeBytes(target, "old");
    const int status = inChild([&] {
        // Writing past this limit raises SIGXFSZ, which by default kills the process; inChild
        // would then return a negative number instead of the write error. The 100000 bytes are
        // well over 4096, and the limit stays in the child.
        struct rlimit limit {
            4096, 4096
        };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 77;
        return save(target, std::string(100000, 'z'));
    });
    EXPECT_EQ(status, files::kDiskWriteError);
    EXPECT_EQ(readBytes(target), "old");
}

TEST_F(AtomicReplace, WritesAreBuffered) {
    wren_test::SysCallFaults faults;
    files::TextFile f;
    f.assign(target);
    ASSERT_EQ(f.rewrite(), files::kOk);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(f.write('w'), files::kOk);
    ASSERT_EQ(f.close(), files::kOk);
    // Three calls at most for 100000 single bytes means over 33000 bytes a call on average. The
    // size check below shows that close also wrote out the last, partly filled buffer.
    EXPECT_LE(faults.writes, 3);
    EXPECT_EQ(fs::file_size(target), 100000u);
}

}  // namespace
