/*
 * Checks the exception that carries a file code up to the program's end: stopOnError throws it
 * with the action and the quoted path joined, and writeRunTimeStopLine prints it as one line and
 * returns the code as status.
 */
#include "platform/files/run_time_stop.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/files/result_code.h"

namespace {

TEST(RunTimeStop, CarriesItsCodeAndWhatFailed) {
    try {
        files::stopOnError(files::kPathNotFound, "creating the active sig file", "x/ACTIVE.SIG");
        // FAIL returns from the test rather than throwing, so the handler below does not see it.
        FAIL() << "no stop";
    } catch (const files::RunTimeStop& stop) {
        EXPECT_EQ(stop.code(), 3);
        EXPECT_EQ(stop.whatFailed(), "creating the active sig file \"x/ACTIVE.SIG\"");
    }
    EXPECT_NO_THROW(files::stopOnError(files::kOk, "anything", "p"));
}

TEST(RunTimeStop, ReportsOneLineAndReturnsTheCodeAsStatus) {
    std::ostringstream err;
    const int status =
        files::writeRunTimeStopLine(err, "wrenpick", files::RunTimeStop(101, "writing \"A\""));
    EXPECT_EQ(status, 101);
    EXPECT_EQ(err.str(), "wrenpick: run-time stop 101: writing \"A\"\n");
    EXPECT_EQ(files::outOfMemoryStop().code(), 203);

    // Emptied because the next check compares the whole text.
    err.str("");
    files::writeRunTimeStopLine(err, "wrenlist", files::RunTimeStop(5, "creating \"A\""),
                                "File access denied");
    EXPECT_EQ(err.str(), "wrenlist: run-time stop 5 (File access denied): creating \"A\"\n");
}

}  // namespace
