// The database under another program's feet and under an address-space limit. Another program
// that rewrites the database in place (truncate, then write, as `cat new > SIGS.DB` does) while it
// is read makes no run die by a signal; and a load that works on one thread under a limit works
// with its threads too.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

// About `bytes` of sigs of 40 to 400 bytes.
std::string database(std::size_t bytes) {
    std::string db;
    for (std::size_t i = 0; db.size() < bytes; ++i)
        db +=
            "Sig " + std::to_string(i) + ' ' + std::string(40 + i * 37 % 360, 'a' + i % 26) + '\0';
    return db;
}

void pickFiles(const fs::path& work, const std::string& db) {
    wren_test::writeSigFolder(work, db);
}

// Rewrites a file in place, over and over, until destroyed: truncated to nothing, then written
// again in pieces, so readers meet it at every length.
class InPlaceRewriter {
  public:
    InPlaceRewriter(fs::path path, std::string bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)), thread_([this] { loop(); }) {}
    ~InPlaceRewriter() {
        stop_ = true;
        thread_.join();
    }
    long rewrites() const { return rewrites_; }

  private:
    void loop() {
        while (!stop_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) continue;
            for (std::size_t at = 0; at < bytes_.size() && !stop_; at += kPiece) {
                const std::size_t n = std::min(kPiece, bytes_.size() - at);
                if (::write(fd, bytes_.data() + at, n) < 0) break;
            }
            ::close(fd);
            ++rewrites_;
        }
    }

    static constexpr std::size_t kPiece = 128u << 10;
    fs::path path_;
    std::string bytes_;
    std::atomic<bool> stop_{false};
    std::atomic<long> rewrites_{0};
    std::thread thread_;
};

struct RewriteCase {
    const char* name;
    std::vector<std::string> argv;  // run in the work folder
    int runs;
};

TEST(HostileReads, ADatabaseRewrittenInPlaceWhileReadNeverEndsARunBySignal) {
    const std::vector<RewriteCase> cases = {
        {"wrenpick", {kWrenpick}, 400},
        {"the manager's load", {kSaveDriver, "load", "SIGS.DB", "0"}, 150},
    };
    const std::string db = database(12u << 20);
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        wren_test::TempDir temp;
        const fs::path work = fs::canonical(temp.path());
        pickFiles(work, db);
        std::map<std::string, int> endings;  // how the runs ended, for the message
        int signaled = 0;
        {
            InPlaceRewriter rewriter(work / "SIGS.DB", db);
            RunOptions options;
            options.cwd = work.string();
            for (int i = 0; i < c.runs; ++i) {
                const RunResult run = runProgram(c.argv, options);
                ASSERT_FALSE(run.timedOut) << run.describe();
                if (run.signaled) {
                    ++signaled;
                    ++endings["signal " + std::to_string(run.signal)];
                } else {
                    ++endings["status " + std::to_string(run.status)];
                    // Caught just after the truncation, the database holds no sig: wrenpick says
                    // so and ends with 1, having written nothing.
                    const bool emptyAtThatMoment =
                        run.status == 1 &&
                        run.out.find("the sig database holds no sigs") != std::string::npos;
                    EXPECT_TRUE(run.status == 0 || emptyAtThatMoment) << run.describe();
                }
            }
            EXPECT_GT(rewriter.rewrites(), 0);
        }
        std::string summary;
        for (const auto& [ending, n] : endings) summary += " " + ending + ": " + std::to_string(n);
        EXPECT_EQ(signaled, 0) << "of " << c.runs << " runs:" << summary;
        EXPECT_TRUE(debris(work).empty()) << "left behind: " << debris(work).front();
        recordFigure(std::string(c.name) + " beside an in-place rewriter: " +
                     std::to_string(c.runs) + " runs," + summary);
    }
}

// Exit statuses of one program at each limit, in MiB.
using Outcomes = std::map<int, int>;

Outcomes underLimits(const std::vector<std::string>& argv, const fs::path& work,
                     const std::vector<int>& limits) {
    Outcomes out;
    for (int mib : limits) {
        RunOptions options;
        options.cwd = work.string();
        options.prefix = {"prlimit", "--as=" + std::to_string(static_cast<long>(mib) << 20), "--"};
        const RunResult run = runProgram(argv, options);
        out[mib] = run.exited() ? run.status : 128 + run.signal;
    }
    return out;
}

std::string describe(const Outcomes& o) {
    std::string s;
    for (const auto& [mib, status] : o)
        s += " " + std::to_string(mib) + ":" + std::to_string(status);
    return s;
}

TEST(HostileReads, UnderAnAddressSpaceLimitThreadsNeverFailWhereOneThreadWorks) {
    if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers reserve far more address space";
    if (!haveCommand("prlimit")) GTEST_SKIP() << "prlimit is not installed";
    wren_test::TempDir temp;
    const fs::path work = fs::canonical(temp.path());
    pickFiles(work, database(20u << 20));
    std::vector<int> limits;
    for (int mib = 4; mib <= 72; mib += 2) limits.push_back(mib);

    const Outcomes oneThread = underLimits({kSaveDriver, "load", "SIGS.DB", "1"}, work, limits);
    struct Program {
        const char* name;
        std::vector<std::string> argv;
    };
    const Program programs[] = {
        {"the manager's load with its threads", {kSaveDriver, "load", "SIGS.DB", "0"}},
        {"wrenpick", {kWrenpick}},
    };
    ASSERT_EQ(oneThread.rbegin()->second, 0)
        << "even the largest limit is too small:" << describe(oneThread);
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const Outcomes o = underLimits(p.argv, work, limits);
        bool worked = false;
        for (int mib : limits) {
            // Once a limit is enough, every larger one is too.
            EXPECT_FALSE(worked && o.at(mib) != 0) << "fails at " << mib << " MiB:" << describe(o);
            worked |= o.at(mib) == 0;
            EXPECT_FALSE(oneThread.at(mib) == 0 && o.at(mib) != 0)
                << "one thread works at " << mib << " MiB:" << describe(o)
                << "\none thread:" << describe(oneThread);
        }
        recordFigure(std::string(p.name) +
                     " under address-space limits (MiB:status):" + describe(o));
    }
    recordFigure("the manager's load on one thread (MiB:status):" + describe(oneThread));
}

}  // namespace
