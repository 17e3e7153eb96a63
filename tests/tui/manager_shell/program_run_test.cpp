#include "manager/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "manager_harness/sig_app_harness.h"
#include "platform/files/sys_calls.h"
#include "tv/app/program.h"

namespace wren_test {
namespace {

struct EndingCase {
    const char* name;
    std::function<void(tv::HeadlessBackend&)> ending;
};
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

const EndingCase kEndings[] = {
    {"AltX", [](tv::HeadlessBackend& b) { b.pushKey(tv::kbAltX, tv::kbAltShift); }},
    {"FileExit",
     [](tv::HeadlessBackend& b) {
         b.pushKey(tv::kbAltF, tv::kbAltShift);
         b.pushText("x");
     }},
    {"StatusLineClick",
     [](tv::HeadlessBackend& b) {
         const int bottom = b.size().y - 1;
         const auto at = b.line(bottom).find("Alt-X");
         ASSERT_NE(at, std::string::npos) << b.dump();
         // The status line is ASCII up to its first item.
         b.pushClick(static_cast<int>(at) + 1, bottom);
     }},
};

class Ending : public SigAppTest, public ::testing::WithParamInterface<EndingCase> {};

// Each way out ends the loop at once, with status 0, after the list has been released. The
// harness has no step after the ending: an ending that does not end would run into cmQuit from
// the backend, so the loop count tells them apart.
TEST_P(Ending, EndsWithStatusZeroAfterReleasingTheSigs) {
    writeLocations({"one", "two"});
    bool started = false;
    harness.then([&](tv::HeadlessBackend& b) {
        started = true;
        EXPECT_EQ(state().SigCount, 2u);
        GetParam().ending(b);
    });
    // Had the ending not ended the loop, this step would run and write a sig.
    harness.thenKey(tv::kbF9);
    std::ostringstream err;

    EXPECT_EQ(wrenlist::RunWrenlist(state(), err), 0);
    EXPECT_TRUE(started);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(state().SigHead, nullptr);
    EXPECT_EQ(state().SigCount, 0u);
    EXPECT_EQ(tv::Application, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file("ACTIVE.SIG")));
}

INSTANTIATE_TEST_SUITE_P(Ways, Ending, ::testing::ValuesIn(kEndings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using ProgramRun = SigAppTest;

// Reading the database fails after its first record: the first read gives a few bytes, the next
// one fails with EIO. Restored at the end of the scope.
class FailingDatabaseRead {
  public:
    FailingDatabaseRead() {
        files::resetSysCalls();
        files::sysCalls().open = [](const char* path, int flags, mode_t mode) -> int {
            const int fd = ::open(path, flags, mode);
            if (std::string(path).ends_with("SIGS.DB")) state() = {fd, 0};
            return fd;
        };
        files::sysCalls().read = [](int fd, void* buf, size_t n) -> ssize_t {
            if (fd != state().fd) return ::read(fd, buf, n);
            if (state().reads++ == 0) return ::read(fd, buf, std::min<size_t>(n, 6));
            errno = EIO;
            return -1;
        };
    }
    ~FailingDatabaseRead() { files::resetSysCalls(); }
    FailingDatabaseRead(const FailingDatabaseRead&) = delete;
    FailingDatabaseRead& operator=(const FailingDatabaseRead&) = delete;

  private:
    struct State {
        int fd = -1;
        int reads = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
};

TEST_F(ProgramRun, ARunTimeStopEndsTheRunWithItsCodeAndOneLine) {
    // A read error after the first record of the database is a run-time stop (code 100).
    writeLocations({"one", "two", "three"});
    FailingDatabaseRead failing;
    harness.thenKey(tv::kbF9);  // never reached
    std::ostringstream err;

    EXPECT_EQ(wrenlist::RunWrenlist(state(), err), 100);
    const std::string report = err.str();
    EXPECT_EQ(report.rfind("wrenlist: run-time stop 100 (Disk read error): ", 0), 0u) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(tv::Application, nullptr);
    EXPECT_EQ(state().SigHead, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file("ACTIVE.SIG")));
}

}  // namespace
}  // namespace wren_test
