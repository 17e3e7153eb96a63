/*
 * Checks how a round of picks, held as the hashes of the sigs already used, behaves as a value, as
 * encoded bytes and as a file on disk. The first tests need no file: sample() builds a round of
 * three picks, and resealed() lets altered bytes get past the checksum to the check under test.
 * The file tests work in a temporary folder, where the memory folder must be made before a save, a
 * load or a lock can use the path inside it. The lock has its own file beside the memory file.
 */
#include "sigdata/round_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "sigdata/round_memory_file.h"
#include "sigdata/sig_hash.h"
#include "support/temp_dir.h"

namespace {

using sigdata::MemoryBytes;
using sigdata::RoundMemory;
using Kind = sigdata::RoundMemoryLoad::Kind;
using namespace std::chrono_literals;

// At 24 characters this puts the path at bytes 32 to 55 of the encoded form and the first hash at
// 56. The fixed offset 40 used below lies inside the path only while the path is longer than 8
// characters.
const std::string kDb = "/home/robin/sigs/SIGS.DB";

RoundMemory sample() {
    RoundMemory m{kDb, {}, false, 0};
    // False means that the pick continues the round, so the three hashes add up.
    for (const char* sig : {"one", "two", "three"}) m.recordPick(sigdata::sigHash(sig), false);
    return m;
}

// The bytes with the checksum put right again, so that only the change itself is wrong.
std::string resealed(std::string bytes) {
    // The sum covers everything but its own last 8 bytes, and is stored lowest byte first. The
    // input must hold at least 8 bytes, or the subtraction wraps around.
    const std::uint64_t sum = sigdata::sigHash(std::string_view(bytes).substr(0, bytes.size() - 8));
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
    return bytes;
}

TEST(RoundMemory, RecordsPicksAndBeginsNewRounds) {
    RoundMemory m = sample();
    EXPECT_EQ(m.used.size(), 3u);
    // The hashes are kept in numeric order, not in the order of the picks; the last pick therefore
    // needs a field of its own.
    EXPECT_TRUE(std::is_sorted(m.used.begin(), m.used.end()));
    EXPECT_TRUE(m.isUsed(sigdata::sigHash("two")));
    EXPECT_EQ(m.last, sigdata::sigHash("three"));
    m.recordPick(sigdata::sigHash("two"), false);  // the same sig twice is kept once
    EXPECT_EQ(m.used.size(), 3u);
    // With true the old hashes are dropped before this one goes in, so the new round holds exactly
    // one.
    m.recordPick(sigdata::sigHash("four"), true);
    EXPECT_EQ(m.used, std::vector<std::uint64_t>{sigdata::sigHash("four")});
    EXPECT_TRUE(m.hasLast);

}

TEST(RoundMemory, TheFileFormRoundTripsAndTakesEightBytesASig) {
    const RoundMemory m = sample();
    const std::string bytes = sigdata::encodeRoundMemory(m);
    // Header, path, hashes and checksum: 32 + 24 + 24 + 8 = 88 bytes.
    EXPECT_EQ(bytes.size(), 32 + kDb.size() + 3 * 8 + 8);
    RoundMemory back;
    ASSERT_EQ(sigdata::decodeRoundMemory(bytes, kDb, back), MemoryBytes::Valid);
    EXPECT_EQ(back.used, m.used);
    EXPECT_EQ(back.databasePath, kDb);
    EXPECT_TRUE(back.hasLast);
    EXPECT_EQ(back.last, m.last);

    // A round without picks must decode as valid too. The target still holds the three hashes from
    // above, so this also shows that decoding replaces old contents instead of adding to them.
    RoundMemory fresh{kDb, {}, false, 0};
    ASSERT_EQ(sigdata::decodeRoundMemory(sigdata::encodeRoundMemory(fresh), kDb, back),
              MemoryBytes::Valid);
    EXPECT_TRUE(back.used.empty());
    EXPECT_FALSE(back.hasLast);
}

TEST(RoundMemory, EveryDamagedFileIsAFreshRound) {
    const std::string good = sigdata::encodeRoundMemory(sample());
    struct Case {
        const char* name;
        std::string bytes;
        std::string database;
        MemoryBytes expected;
    };
    std::string flipped = good;
    // Byte 40 is in the path. The checksum is left as it was, so it no longer matches.
    flipped[40] ^= 0x10;
    std::string unordered = good;  // the first two hashes swapped
    // The hashes begin at 32 + 24 = 56, so bytes 56 to 63 change places with 64 to 71. Once
    // resealed, only the ordering is wrong.
    const std::size_t at = 32 + kDb.size();
    std::swap_ranges(unordered.begin() + at, unordered.begin() + at + 8,
                     unordered.begin() + at + 8);
    std::string badFlags = good;
    badFlags[9] = 1;
    std::string hugeCount = good;
    // The last byte of the header belongs to the count. The decoder has to compare the count with
    // the bytes really present before relying on it.
    hugeCount[31] = 0x7f;
    // The results fix the order of the checks. The shell script has 21 bytes, fewer than a header,
    // yet is Foreign, so its start is judged before its length; five bytes that agree with the
    // magic are only Truncated. The WRENRND2 case has a stale checksum and is still Foreign, so
    // the magic also comes before the checksum.
    std::vector<Case> cases = {
        {"empty", "", kDb, MemoryBytes::Truncated},
        {"the magic cut short", good.substr(0, 5), kDb, MemoryBytes::Truncated},
        {"the header cut short", good.substr(0, 20), kDb, MemoryBytes::Truncated},
        {"the path cut short", good.substr(0, 40), kDb, MemoryBytes::Truncated},
        {"a hash cut short", good.substr(0, good.size() - 12), kDb, MemoryBytes::Truncated},
        {"the checksum cut short", good.substr(0, good.size() - 1), kDb, MemoryBytes::Truncated},
        {"a byte more", good + "x", kDb, MemoryBytes::Corrupt},
        {"one bit flipped", flipped, kDb, MemoryBytes::Corrupt},
        {"hashes out of order", resealed(unordered), kDb, MemoryBytes::Corrupt},
        {"unknown flags", resealed(badFlags), kDb, MemoryBytes::Corrupt},
        {"a count larger than the file", resealed(hugeCount), kDb, MemoryBytes::Corrupt},
        {"another program's file", "#!/bin/sh\necho hello\n", kDb, MemoryBytes::Foreign},
        {"another version", "WRENRND2" + good.substr(8), kDb, MemoryBytes::Foreign},
        {"another database's memory", good, "/elsewhere/SIGS.DB", MemoryBytes::Foreign},
    };
    // Each proper prefix, from 0 to 87 bytes, must count as Truncated, although its final bytes
    // would not pass as a checksum either.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"cut", good.substr(0, cut), kDb, MemoryBytes::Truncated});
    for (const Case& c : cases) {
        // Starting from a filled round shows that a failed decode clears the old picks and still
        // sets the path asked for, which leaves a fresh round ready for use.
        RoundMemory m = sample();
        EXPECT_EQ(sigdata::decodeRoundMemory(c.bytes, c.database, m), c.expected)
            << c.name << " (" << c.bytes.size() << " bytes)";
        EXPECT_TRUE(m.used.empty()) << c.name;
        EXPECT_FALSE(m.hasLast) << c.name;
        EXPECT_EQ(m.databasePath, c.database) << c.name;
    }
}

TEST(RoundMemoryFile, TheFolderFollowsTheStateHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    // An absolute state home wins. Unset, empty or relative, it gives way to .local/state under
    // the home folder, and without an absolute home the result is empty, meaning no folder at all.
    const std::vector<Case> cases = {
        {"/state", "/home/r", "/state/wren"},
        {nullptr, "/home/r", "/home/r/.local/state/wren"},
        {"", "/home/r", "/home/r/.local/state/wren"},
        {"relative/state", "/home/r", "/home/r/.local/state/wren"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"", "relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sigdata::roundMemoryFolder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    // Databases of the same name in different folders need separate memories, so the file name has
    // to depend on the whole path.
    EXPECT_NE(sigdata::roundMemoryFileName("/a/SIGS.DB"), sigdata::roundMemoryFileName("/b/SIGS.DB"));
}

class RoundMemoryFileTest : public ::testing::Test {
  protected:
    std::string memoryPath() const { return dir.file("state/wren/no-repeat-x"); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void makeFolder() {
        std::string failedAt;
        ASSERT_EQ(sigdata::makeRoundMemoryFolder(dir.file("state/wren"), failedAt), 0);
    }
    wren_test::TempDir dir;
};

TEST_F(RoundMemoryFileTest, MakesItsFolderPrivateAndSaysWhereItCannot) {
    makeFolder();
    struct stat st{};
    ASSERT_EQ(::stat(dir.file("state/wren").c_str(), &st), 0);
    // No access for group or others. The call also had to create the parent folder "state", and
    // repeating it on a finished folder succeeds.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string failedAt;
    EXPECT_EQ(sigdata::makeRoundMemoryFolder(dir.file("state/wren"), failedAt), 0) << "again";

    dir.put("plain");
    // failedAt names the component that is in the way, not the path asked for: first a plain file
    // as the parent, then one at the final place, where a bare mkdir would say EEXIST.
    EXPECT_EQ(sigdata::makeRoundMemoryFolder(dir.file("plain/wren"), failedAt), ENOTDIR);
    EXPECT_EQ(failedAt, dir.file("plain"));
    dir.makeDirs("a");
    dir.put("a/wren");
    EXPECT_EQ(sigdata::makeRoundMemoryFolder(dir.file("a/wren"), failedAt), ENOTDIR);
    EXPECT_EQ(failedAt, dir.file("a/wren"));
}

TEST_F(RoundMemoryFileTest, SavesAndLoadsWithoutDebris) {
    makeFolder();
    RoundMemory loaded;
    EXPECT_EQ(sigdata::loadRoundMemory(memoryPath(), kDb, loaded).kind, Kind::Missing);
    ASSERT_EQ(sigdata::saveRoundMemory(memoryPath(), sample()), 0);
    ASSERT_EQ(sigdata::loadRoundMemory(memoryPath(), kDb, loaded).kind, Kind::Loaded);
    EXPECT_EQ(loaded.used, sample().used);
    // The memory file must be the only entry; a temporary file left by the save would make it two.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("state/wren"))) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(RoundMemoryFileTest, WhatIsNotAMemoryFileIsNeverReadNorWrittenThrough) {
    makeFolder();
    dir.put("victim", "keep me");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string target;  // what the memory path links to, or "fifo"/"dir" for what it is
        Kind expected;
    };
    // Even a link to an ordinary file is refused, so the load must not follow links. A dangling
    // link is NotRegular and not Missing, and opening a FIFO without a writer in the usual
    // blocking way would hang the test.
    const std::vector<Case> cases = {
        {"a link to another file", dir.file("victim"), Kind::NotRegular},
        {"a link to /dev/zero", "/dev/zero", Kind::NotRegular},
        {"a link to a FIFO nobody writes", dir.file("fifo"), Kind::NotRegular},
        {"a dangling link", dir.file("nothing"), Kind::NotRegular},
        {"a FIFO", "fifo", Kind::NotRegular},
    };
    for (const Case& c : cases) {
        // Removes the link or file itself, not what a link points to. On the first pass nothing is
        // there, which is no error.
        std::filesystem::remove(memoryPath());
        if (c.target == "fifo") {
            ASSERT_EQ(mkfifo(memoryPath().c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(c.target, memoryPath());
        }
        RoundMemory m;
        EXPECT_EQ(sigdata::loadRoundMemory(memoryPath(), kDb, m).kind, c.expected) << c.name;
        // The save puts a memory file in its place and leaves what it pointed to alone.
        ASSERT_EQ(sigdata::saveRoundMemory(memoryPath(), sample()), 0) << c.name;
        // symlink_status looks at the entry itself; a link to a regular file would not pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(memoryPath())))
            << c.name;
        EXPECT_EQ(sigdata::loadRoundMemory(memoryPath(), kDb, m).kind, Kind::Loaded) << c.name;
    }
    EXPECT_EQ(wren_test::readBytes(dir.file("victim")), "keep me");
    // Saving through the dangling link would have created its target.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nothing")));

    std::filesystem::remove(memoryPath());
    // Unlike a link or a FIFO, a folder cannot be replaced by the save, which must then return an
    // error.
    std::filesystem::create_directory(memoryPath());
    RoundMemory m;
    EXPECT_EQ(sigdata::loadRoundMemory(memoryPath(), kDb, m).kind, Kind::NotRegular) << "a folder";
    EXPECT_NE(sigdata::saveRoundMemory(memoryPath(), sample()), 0) << "a folder";
}

TEST_F(RoundMemoryFileTest, AnOversizedFileIsNotRead) {
    makeFolder();
    {
        // The right magic rules out Foreign as the answer. The file is then stretched to 1 TiB,
        // and the time limit below would show an attempt to read it all.
        wren_test::writeBytes(memoryPath(), "WRENRND1");
        ASSERT_EQ(::truncate(memoryPath().c_str(), off_t{1} << 40), 0);  // sparse: costs no disk
    }
    RoundMemory m;
    const auto start = std::chrono::steady_clock::now();
    const sigdata::RoundMemoryLoad load = sigdata::loadRoundMemory(memoryPath(), kDb, m);
    EXPECT_EQ(load.kind, Kind::Bad);
    EXPECT_EQ(load.bytes, MemoryBytes::Corrupt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(RoundMemoryFileTest, TheLockIsHeldUntilReleasedAndWaitsOnlyAMoment) {
    makeFolder();
    sigdata::RoundMemoryLock first;
    int error = 0;
    ASSERT_EQ(first.lock(memoryPath(), 0ms, error), sigdata::RoundMemoryLock::Outcome::Locked);
    // Both locks are in one process, so they exclude each other only if the lock belongs to the
    // open file, as with flock. POSIX record locks belong to the process and would let the second
    // one through.
    sigdata::RoundMemoryLock second;
    EXPECT_EQ(second.lock(memoryPath(), 50ms, error), sigdata::RoundMemoryLock::Outcome::Busy);
    first.unlock();
    EXPECT_EQ(second.lock(memoryPath(), 0ms, error), sigdata::RoundMemoryLock::Outcome::Locked);
    second.unlock();

    // Something other than a regular file at the lock's path is Failed, not Busy, so a caller can
    // tell a broken setup from another holder.
    std::filesystem::remove(memoryPath() + ".lock");
    ASSERT_EQ(mkfifo((memoryPath() + ".lock").c_str(), 0600), 0);
    EXPECT_EQ(first.lock(memoryPath(), 0ms, error), sigdata::RoundMemoryLock::Outcome::Failed);
    std::filesystem::remove(memoryPath() + ".lock");
    std::filesystem::create_symlink("/dev/null", memoryPath() + ".lock");
    EXPECT_EQ(first.lock(memoryPath(), 0ms, error), sigdata::RoundMemoryLock::Outcome::Failed);
    // ELOOP is what Linux gives when a link is opened with O_NOFOLLOW, so the link itself was
    // refused and /dev/null was not locked.
    EXPECT_EQ(error, ELOOP);
}

}  // namespace
