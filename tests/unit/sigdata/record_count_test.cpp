#include "sigdata/record_count.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/sys_calls.h"
#include "sig_images.h"
#include "sigdata/sigdata.h"
#include "sigdata_fixture.h"

// The count against a byte-at-a-time reader: the number of records and every record read back by
// its index, with pieces and threads placed so that piece boundaries fall on NULs, on 26s, inside
// records and inside runs longer than a record.

namespace {

using sigdata::detail::CountTuning;
using sigdata::detail::RecordCount;
using wren_test::kRecord;
using wren_test::readByteAtATime;
using wren_test::writeBytes;

using wren_test::craftedDatabases;
using wren_test::run;

std::vector<CountTuning> tunings() {
    std::vector<CountTuning> out;
    for (std::size_t piece : {1, 2, 3, 4, 5, 7, 11, 64, 1199, 1200, 1201, 1202, 4096}) {
        out.push_back({piece, 0, 4});         // on several threads
        out.push_back({piece, 1u << 30, 1});  // on the calling thread alone
    }
    return out;
}

std::string describe(const CountTuning& t) {
    return "pieces of " + std::to_string(t.pieceBytes) + (t.maxThreads > 1 ? ", threads" : "");
}

class RecordCountTest : public wren_test::SigDataTest {
  protected:
    ~RecordCountTest() override {
        sigdata::detail::setCountTuning({});
        sigdata::detail::useWideBlocks(true);
        files::resetSysCalls();
    }

    int openDb(const std::string& bytes) {
        writeBytes("COUNT.DB", bytes);
        fd_ = ::open("COUNT.DB", O_RDONLY | O_CLOEXEC);
        return fd_;
    }

    // Counts the bytes and reads every record back; they must be the reader's.
    void expectReaderRecords(const std::string& bytes) {
        const std::vector<std::string> expected = readByteAtATime(bytes);
        RecordCount count;
        const int fd = openDb(bytes);
        ASSERT_TRUE(count.count(fd, bytes.size()));
        ASSERT_EQ(count.total(), expected.size());
        char text[kRecord + 1];
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(count.readRecord(i, text)) << "record " << i;
            ASSERT_EQ(std::string(text), expected[i]) << "record " << i;
        }
        ::close(fd);
    }

    int fd_ = -1;
};

std::atomic<int> preadsLeft{0};
ssize_t failingPread(int fd, void* buf, size_t count, off_t offset) {
    if (preadsLeft.fetch_sub(1) <= 0) {
        errno = EIO;
        return -1;
    }
    return ::pread(fd, buf, count, offset);
}

// Both forms of the block count: with 32-byte registers where the processor has them, and 16.
const bool kWideBlocks[] = {true, false};

TEST_F(RecordCountTest, CraftedShapesCountAndReadAsTheReaderReadsThem) {
    for (bool wide : kWideBlocks) {
        sigdata::detail::useWideBlocks(wide);
        for (const CountTuning& t : tunings()) {
            sigdata::detail::setCountTuning(t);
            for (const wren_test::Crafted& c : craftedDatabases()) {
                if (c.bytes.empty()) continue;  // never counted: an empty file is loaded whole
                SCOPED_TRACE(std::string(c.name) + ", " + describe(t) + (wide ? ", wide" : ""));
                expectReaderRecords(c.bytes);
            }
        }
    }
}

TEST_F(RecordCountTest, SeededRandomDatabasesCountAndReadAsTheReaderReadsThem) {
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        const wren_test::Image image = wren_test::randomImage(seed, 9000 + seed * 1777);
        for (bool wide : kWideBlocks) {
            sigdata::detail::useWideBlocks(wide);
            for (std::size_t piece : {97, 1201, 4096}) {
                sigdata::detail::setCountTuning({piece, 0, 4});
                SCOPED_TRACE("seed " + std::to_string(seed) + ", pieces of " +
                             std::to_string(piece) + (wide ? ", wide" : ""));
                expectReaderRecords(image.bytes);
            }
        }
    }
}

// Mostly plain records, where the count goes 64 bytes at a time, with one odd thing put at a
// random place: where the fast count must notice it and hand over, or must not be fooled.
TEST_F(RecordCountTest, PlainDatabasesWithOneOddPlaceCountAsTheReaderReadsThem) {
    enum Odd { A26AtAStart, A26InsideARecord, ARecordOf1201, ARecordOf1200, ALongRunOf5000 };
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 rng(seed);
        auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        auto text = [&](std::size_t n) {
            std::string t;
            for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + below(26));
            return t;
        };
        std::string db;
        while (db.size() < 60000) db += text(below(below(8) == 0 ? 1200 : 300)) + '\0';
        const std::size_t at = db.find('\0', below(db.size() - 2000)) + 1;  // a record start
        switch (static_cast<Odd>(seed % 5)) {
            case A26AtAStart:
                db.insert(at, "\x1a");
                break;
            case A26InsideARecord:
                db.insert(at, "x\x1a");
                break;
            case ARecordOf1201:
                db.insert(at, text(kRecord));
                break;
            case ARecordOf1200:
                db.insert(at, text(kRecord - 1) + '\0');
                break;
            case ALongRunOf5000:
                db.insert(at, text(5000) + '\0');
                break;
        }
        for (bool wide : kWideBlocks) {
            sigdata::detail::useWideBlocks(wide);
            for (std::size_t piece : {4096, 65536}) {
                sigdata::detail::setCountTuning({piece, 0, 4});
                SCOPED_TRACE("seed " + std::to_string(seed) + ", odd " + std::to_string(seed % 5) +
                             " at " + std::to_string(at) + ", pieces of " + std::to_string(piece) +
                             (wide ? ", wide" : ""));
                expectReaderRecords(db);
            }
        }
    }
}

TEST_F(RecordCountTest, AFileThatChangesOrFailsWhileCountedIsNotCounted) {
    std::string db;
    for (int i = 0; i < 40; ++i) db += run('a', 300) + '\0';
    struct Case {
        const char* name;
        std::size_t countedSize;  // what the count is told the size is
        int goodReads;            // preads that work before they fail (-1: all)
    };
    const Case cases[] = {
        {"the file grew", db.size() - 1, -1},
        {"the file shrank", db.size() + 5, -1},
        {"the first read fails", db.size(), 0},
        {"a later read fails", db.size(), 3},
    };
    for (const CountTuning& t : {CountTuning{1000, 0, 4}, CountTuning{1000, 1u << 30, 1}}) {
        sigdata::detail::setCountTuning(t);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + describe(t));
            if (c.goodReads >= 0) {
                preadsLeft = c.goodReads;
                files::sysCalls().pread = failingPread;
            }
            RecordCount count;
            const int fd = openDb(db);
            EXPECT_FALSE(count.count(fd, c.countedSize));
            files::resetSysCalls();
            ::close(fd);
        }
    }
}

// A helper that is still reading when the count is over (the calling thread took its piece over)
// goes on after the program has ended: its read ends late, and it looks at what it read after
// exit has run the destructors of the program's objects.
std::thread::id countingThread;
bool holdTheEnd = false;
// Runs at the very end of exit, after the destructors of static objects: the process lives on
// for as long as the helper needs to wake.
__attribute__((destructor)) void waitAtTheEnd() {
    if (holdTheEnd) std::this_thread::sleep_for(std::chrono::milliseconds(600));
}
ssize_t lateHelperPread(int fd, void* buf, size_t count, off_t offset) {
    const ssize_t n = ::pread(fd, buf, count, offset);
    if (std::this_thread::get_id() != countingThread)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return n;
}

TEST_F(RecordCountTest, AProgramThatEndsWhileAHelperStillReadsEndsWell) {
    std::string db;
    for (int i = 0; i < 400; ++i) db += run('a', 300) + '\0';
    const int fd = openDb(db);
    ASSERT_GE(fd, 0);
    EXPECT_EXIT(
        {
            sigdata::detail::setCountTuning({1000, 0, 4});
            countingThread = std::this_thread::get_id();
            files::sysCalls().pread = lateHelperPread;
            holdTheEnd = true;
            RecordCount count;
            const bool counted = count.count(fd, db.size());
            std::exit(counted && count.total() == 400 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    ::close(fd);
}

TEST_F(RecordCountTest, ARecordReadAfterTheFileChangedIsRefused) {
    std::string db;
    for (int i = 0; i < 40; ++i) db += run('a', 300) + '\0';
    sigdata::detail::setCountTuning({1000, 0, 4});
    RecordCount count;
    const int fd = openDb(db);
    ASSERT_TRUE(count.count(fd, db.size()));
    ASSERT_EQ(::truncate("COUNT.DB", static_cast<off_t>(db.size() / 2)), 0);
    char text[kRecord + 1];
    bool refused = false;
    for (std::size_t i = 0; i < count.total(); ++i) refused |= !count.readRecord(i, text);
    EXPECT_TRUE(refused);
    ::close(fd);
}

}  // namespace

namespace {

class CountedChoice : public wren_test::SigDataTest {
  protected:
    CountedChoice() {
        useTestReports(sigdata::LoadSigsVariant::CommandLine);
        state().SigsDbPath = "SIGS.DB";
        state().ActiveSigPath = "ACTIVE.SIG";
    }
    ~CountedChoice() override { sigdata::detail::setCountTuning({}); }
};

std::size_t draw(std::uint64_t seed, std::size_t count) {
    std::mt19937_64 engine(seed);
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine);
}

// Another program rewrote the file in place between the count and the choice: the choice is made
// from the file as it is then, read whole, as if it had been loaded whole from the start.
TEST_F(CountedChoice, AFileRewrittenAfterTheCountIsChosenFromAsItIsThen) {
    std::string before, after;
    for (int i = 0; i < 40; ++i) before += run('a' + i % 26, 300) + '\0';
    for (int i = 0; i < 10; ++i) after += "New " + std::to_string(i) + '\0';
    // One thread, so the piece in hand after the count is the last; the drawn record is in the
    // first, which has to be read again.
    sigdata::detail::setCountTuning({1000, 1u << 30, 1});
    drawSeed = 1;
    while (draw(drawSeed, 40) > 2) ++drawSeed;
    writeBytes("SIGS.DB", before);
    ASSERT_TRUE(sigdata::countSigs(state()));
    ASSERT_EQ(state().SigCount, 40u);
    writeBytes("SIGS.DB", after);
    ASSERT_EQ(sigdata::chooseCountedSig(state()), sigdata::ActiveSigWrite::Written);
    EXPECT_EQ(state().SigCount, 10u);
    EXPECT_EQ(wren_test::readBytes("ACTIVE.SIG"),
              "-- \r\nNew " + std::to_string(draw(drawSeed, 10)) + "\r\n\r\n");
}

}  // namespace
