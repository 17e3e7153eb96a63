/*
 * For a given seed, wrenpick::run is called once with wholeLoad and once without, and the two
 * outcomes are compared: status, both output streams and the bytes of ACTIVE.SIG. The tests vary
 * what SIGS.DB is, how the count is tuned and how much the config names. Everything happens
 * through relative file names in a temporary directory, and the tuning is global, so it is set
 * before the runs it applies to.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cmdline/run.h"
#include "sig_images.h"
#include "sigdata/record_count.h"
#include "sigdata/state.h"
#include "support/temp_dir.h"

// wrenpick counts its database and reads only the chosen record; the whole list is the reference.
// Both are run with the same seed on the same files and must print, write and end alike.

namespace {

using sigdata::detail::CountTuning;
using wren_test::readBytes;
using wren_test::writeBytes;

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::optional<std::string> active;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "status " << o.status << "\nout:\n"
              << o.out << "err:\n"
              << o.err << "active:\n"
              << o.active.value_or("(none)");
}

class CountAndPick : public ::testing::Test {
  protected:
    // dir is declared before inDir_, so it exists when inDir_ takes its path and outlives it on
    // destruction. Reordering the members would break both.
    CountAndPick() : inDir_(dir.path()) {
        writeBytes(sigdata::kConfigFileName, "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
        writeBytes("EMAIL.INF", "A. Writer\r\nTown\r\n");
    }
    // The tuning outlives the fixture, so the defaults are put back for the next test.
    ~CountAndPick() override { sigdata::detail::setCountTuning({}); }

    Outcome runOnce(bool wholeLoad, std::uint64_t seed) {
        // Rewritten for each run: otherwise the second run could pass on what the first one wrote,
        // and a run that writes nothing would go unseen.
        writeBytes("ACTIVE.SIG", "old active sig");
        std::ostringstream out, err;
        std::istringstream in("\n\n\n");
        wrenpick::RunOptions options;
        options.wholeLoad = wholeLoad;
        options.randomSeed = [seed] { return seed; };
        const int status = wrenpick::run(out, err, in, options);
        return {status, out.str(), err.str(), readBytes("ACTIVE.SIG")};
    }

    // Both ways on what SIGS.DB now is, for each seed.
    void expectSameRuns(const std::vector<std::uint64_t>& seeds) {
        for (std::uint64_t seed : seeds) {
            const Outcome whole = runOnce(true, seed);
            ASSERT_EQ(runOnce(false, seed), whole) << "seed " << seed;
        }
    }

    wren_test::TempDir dir;

  private:
    wren_test::InDirectory inDir_;
};

// Seeds whose draws reach every record of the database, as far as a few tries per record go.
std::vector<std::uint64_t> seedsReachingEveryRecord(const std::string& bytes) {
    const std::size_t records = wren_test::readByteAtATime(bytes).size();
    // Without records the upper bound records - 1 would wrap, so a single seed stands in.
    if (records == 0) return {1};
    std::vector<bool> reached(records);
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed <= 4 * records + 4; ++seed) {
        std::mt19937_64 engine(seed);
        const std::size_t index =
            std::uniform_int_distribution<std::size_t>(0, records - 1)(engine);
        // Keeps the first seed that lands on a record, so there are at most as many seeds as
        // records. For three records, seeds 1 to 16 are tried.
        if (!reached[index]) seeds.push_back(seed);
        reached[index] = true;
    }
    return seeds;
}

TEST_F(CountAndPick, CraftedShapesWriteWhatTheWholeListWrites) {
    // The first value is the piece size in bytes. At 1, a record of several bytes is split across
    // pieces.
    const std::vector<CountTuning> tunings = {{},           {1, 0, 4},    {2, 0, 4},
                                              {3, 0, 4},    {7, 0, 4},    {1200, 0, 4},
                                              {1201, 0, 4}, {1202, 0, 4}, {5, 1u << 30, 1}};
    for (const CountTuning& t : tunings) {
        sigdata::detail::setCountTuning(t);
        for (const wren_test::Crafted& c : wren_test::craftedDatabases()) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(t.pieceBytes));
            writeBytes("SIGS.DB", c.bytes);
            expectSameRuns(seedsReachingEveryRecord(c.bytes));
        }
    }
}

TEST_F(CountAndPick, SeededRandomDatabasesWriteWhatTheWholeListWrites) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const wren_test::Image image = wren_test::randomImage(seed, 4000 + seed * 2311);
        writeBytes("SIGS.DB", image.bytes);
        for (std::size_t piece : {61, 1201, 8192}) {
            sigdata::detail::setCountTuning({piece, 0, 4});
            SCOPED_TRACE("database seed " + std::to_string(seed) + ", pieces of " +
                         std::to_string(piece));
            // Database seed 2 gives the run seeds 2, 15838 and 209458.
            expectSameRuns({seed, seed * 7919, seed * 104729});
        }
    }
}

TEST_F(CountAndPick, FilesThatAreNotCountedWriteWhatTheWholeListWrites) {
    struct Case {
        const char* name;
        void (*make)();
    };
    // Opening a FIFO for reading normally blocks until a writer comes, so a run that did so would
    // hang here.
    const Case cases[] = {
        {"a FIFO with no writer", [] { ASSERT_EQ(::mkfifo("SIGS.DB", 0600), 0); }},
        {"a link to /dev/null", [] { ASSERT_EQ(::symlink("/dev/null", "SIGS.DB"), 0); }},
        {"missing", [] {}},
        {"a directory", [] { ASSERT_EQ(::mkdir("SIGS.DB", 0700), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink("SIGS.DB");
        ::rmdir("SIGS.DB");
        // The name must be free, or mkfifo, symlink and mkdir fail. unlink clears a file, FIFO or
        // link, and rmdir an empty directory.
        c.make();
        expectSameRuns({1, 2});
    }
}

TEST_F(CountAndPick, EarlyEndsAfterTheCountPrintTheSameLines) {
    // The explicit length keeps the zero bytes: 4 + 4 + 6 = 14. Without it the string would end
    // after "one".
    writeBytes("SIGS.DB", std::string("one\0two\0three\0", 14));
    for (const char* config : {"SIGS.DB\r\n", "SIGS.DB\r\nACTIVE.SIG\r\n"}) {
        SCOPED_TRACE(config);
        writeBytes(sigdata::kConfigFileName, config);
        expectSameRuns({1, 2, 3});
    }
}

}  // namespace
