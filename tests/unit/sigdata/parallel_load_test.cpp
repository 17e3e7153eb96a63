#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_image.h"
#include "platform/files/sys_calls.h"
#include "sig_images.h"
#include "sigdata/sig_loader.h"
#include "sigdata/sig_store.h"
#include "sigdata_fixture.h"

// The parallel load against a byte-at-a-time reader and against the one-thread scan, on seeded
// random images dense with the shapes where cutting the image could go wrong: NUL runs, 1201-byte
// records, NUL-free runs longer than a record, 26s inside records and where records begin, files
// that end inside a record.

namespace {

using sigdata::LoadSigsVariant;
using wren_test::writeBytes;

using wren_test::Image;
using wren_test::randomImage;
using wren_test::readByteAtATime;

class ParallelLoad : public wren_test::SigDataTest {
  protected:
    // The list as the fixture checks it, also that SigCurrent is its last node.
    std::vector<std::string> list() const {
        std::vector<std::string> out = texts();
        EXPECT_TRUE(state().SigCurrent == nullptr || state().SigCurrent->Next == nullptr);
        EXPECT_EQ(state().SigCurrent == nullptr, out.empty());
        return out;
    }

    // The records of the image scanned with `threads` threads, through the store like a load.
    std::vector<std::string> scan(const std::string& bytes, unsigned threads) {
        sigdata::FreeSigs(state());
        writeBytes("PART.DB", bytes);
        auto image = std::make_unique<files::FileImage>();
        EXPECT_EQ(image->open("PART.DB"), 0);
        EXPECT_EQ(image->readRest(), 0);
        const char* data = image->data();
        const std::size_t size = image->size();
        state().store().adoptImage(std::move(image));
        sigdata::detail::appendRecords(state(), data, size, 0, threads);
        return list();
    }
};

TEST_F(ParallelLoad, PartsScannedAtOnceGiveTheRecordsOfOneScan) {
    for (std::uint64_t imageSeed = 1; imageSeed <= 48; ++imageSeed) {
        const Image image = randomImage(imageSeed, 64 * 1024 + imageSeed * 4099);
        SCOPED_TRACE("seed " + std::to_string(imageSeed) + ", shape " +
                     std::to_string(static_cast<int>(image.shape)) + ", " +
                     std::to_string(image.bytes.size()) + " bytes");
        const std::vector<std::string> expected = readByteAtATime(image.bytes);
        ASSERT_EQ(scan(image.bytes, 1), expected);
        for (unsigned threads : {2u, 3u, 4u, 7u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ASSERT_EQ(scan(image.bytes, threads), expected);
        }
    }
}

TEST_F(ParallelLoad, LargeDatabasesLoadAsAByteAtATimeReaderReadsThem) {
    for (std::uint64_t imageSeed = 100; imageSeed < 106; ++imageSeed) {
        const Image image =
            randomImage(imageSeed, sigdata::detail::kParallelLoadBytes + imageSeed * 1031);
        const std::vector<std::string> expected = readByteAtATime(image.bytes);
        writeBytes("SIGS.DB", image.bytes);
        state().SigsDbPath = "SIGS.DB";
        for (auto variant : {LoadSigsVariant::Manager, LoadSigsVariant::CommandLine}) {
            SCOPED_TRACE("seed " + std::to_string(imageSeed) + ", shape " +
                         std::to_string(static_cast<int>(image.shape)) +
                         (variant == LoadSigsVariant::Manager ? ", manager" : ", command line"));
            sigdata::FreeSigs(state());
            useTestReports(variant);
            ASSERT_TRUE(sigdata::LoadSigs(state()));
            ASSERT_EQ(list(), expected);
        }
    }
    EXPECT_TRUE(events.empty() || events.back() == "Reading sigs...");
}

// A large database is read into its image on several threads with pread; where one of those
// reads fails or comes up short, the image is read again the usual way, and the list is the same.
std::atomic<int> preadsLeft{0};  // reads that work; -1: all
std::atomic<int> preadCalls{0};
enum class Fault { None, Error, EndOfFile };
std::atomic<Fault> fault{Fault::None};

ssize_t faultyPread(int fd, void* buf, size_t count, off_t offset) {
    ++preadCalls;
    if (preadsLeft.fetch_sub(1) == 0) {
        if (fault == Fault::EndOfFile) return 0;
        errno = EIO;
        return -1;
    }
    return ::pread(fd, buf, count, offset);
}

TEST_F(ParallelLoad, ReadsInPartsThatFailFallBackToOneRead) {
    const Image image = randomImage(3, 3 * sigdata::detail::kParallelLoadBytes);
    const std::vector<std::string> expected = readByteAtATime(image.bytes);
    writeBytes("SIGS.DB", image.bytes);
    state().SigsDbPath = "SIGS.DB";
    struct Case {
        const char* name;
        Fault fault;
        int goodReads;
    };
    const Case cases[] = {
        {"no fault", Fault::None, -1},
        {"the first read fails", Fault::Error, 0},
        {"a later read fails", Fault::Error, 1},
        {"a read finds the end early", Fault::EndOfFile, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fault = c.fault;
        preadsLeft = c.goodReads;
        preadCalls = 0;
        files::sysCalls().pread = faultyPread;
        sigdata::FreeSigs(state());
        useTestReports(LoadSigsVariant::Manager);
        ASSERT_TRUE(sigdata::LoadSigs(state()));
        files::resetSysCalls();
        EXPECT_GT(preadCalls.load(), 0) << "read in parts";
        ASSERT_EQ(list(), expected);
    }
}

}  // namespace
