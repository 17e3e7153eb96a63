#include "manager/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "support/sig_app_harness.h"
#include "tv/app/program.h"

namespace wrenlist_test {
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
        EXPECT_EQ(sigdata::SigCount, 2u);
        GetParam().ending(b);
    });
    // Had the ending not ended the loop, this step would run and write a sig.
    harness.thenKey(tv::kbF9);
    std::ostringstream err;

    EXPECT_EQ(wrenlist::RunWrenlist(err), 0);
    EXPECT_TRUE(started);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(sigdata::SigHead, nullptr);
    EXPECT_EQ(sigdata::SigCount, 0u);
    EXPECT_EQ(tv::Application, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file("ACTIVE.SIG")));
}

INSTANTIATE_TEST_SUITE_P(Ways, Ending, ::testing::ValuesIn(kEndings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using ProgramRun = SigAppTest;

TEST_F(ProgramRun, ARunTimeStopEndsTheRunWithItsCodeAndOneLine) {
    writeSigs("SIGS.DB", {"one"});
    write("EMAIL.INF", "");
    // The active sig file cannot be created: its directory is missing.
    writeConfig("SIGS.DB", "NO-DIR/ACTIVE.SIG", "EMAIL.INF");
    harness.thenKey(tv::kbF9);
    harness.thenKey(tv::kbF9);  // never reached
    std::ostringstream err;

    EXPECT_EQ(wrenlist::RunWrenlist(err), 3);
    const std::string report = err.str();
    EXPECT_EQ(report.rfind("wrenlist: run-time stop 3 (Path not be found): ", 0), 0u) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(tv::Application, nullptr);
    EXPECT_EQ(sigdata::SigHead, nullptr);
}

}  // namespace
}  // namespace wrenlist_test
