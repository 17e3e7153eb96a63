/*
 * Presses F9 over different sets of files and compares the exact bytes of ACTIVE.SIG and the boxes
 * shown. The files are written before start(), and the keys are queued before app->Run() handles
 * them. The expected output is a "-- " line, the sig, an empty line and then any e-mail info.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/commands.h"
#include "manager_harness/sig_app_harness.h"

namespace wren_test {
namespace {

using Lines = std::vector<std::string>;
using ChooseSig = SigAppTest;

TEST_F(ChooseSig, F9WritesTheActiveSigFile) {
    writeLocations({"Carpe diem"}, "A. Writer\r\nTown\r\n");
    start();
    harness.thenKey(tv::kbF9);
    app->Run();

    EXPECT_TRUE(harness.boxes.empty());
    EXPECT_EQ(bytes("ACTIVE.SIG"), "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n");
}

TEST_F(ChooseSig, F9MakesTheChosenSigCurrent) {
    writeLocations({"one", "two", "three"});
    start();
    // Counts the steps that got past their ASSERT, since a step that never ran would otherwise go
    // unnoticed.
    int checked = 0;
    for (int i = 0; i < 5; ++i) {
        harness.thenKey(tv::kbF9);
        harness.then([&](tv::HeadlessBackend&) {
            ASSERT_NE(state().SigCurrent, nullptr);
            // Which sig gets chosen is left open; the file only has to agree with the current one
            // after each press.
            EXPECT_EQ(bytes("ACTIVE.SIG"),
                      "-- \r\n" + std::string(state().SigCurrent->Text) + "\r\n\r\n");
            ++checked;
        });
    }
    app->Run();
    EXPECT_EQ(checked, 5);
}

TEST_F(ChooseSig, AnEmptyDatabaseShowsAWarningAndWritesNothing) {
    writeLocations({}, "A. Writer\r\n");
    // Old content makes it visible if the file is emptied before the database is found to hold
    // nothing.
    write("ACTIVE.SIG", "the old sig\r\n");
    start();
    harness.thenKey(tv::kbF9);
    app->Run();

    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_EQ(harness.boxes[0].lines(),
              (Lines{"Corvanel", "The sig database holds no sigs -", "no sig written.  Vorbo"}));
    EXPECT_EQ(bytes("ACTIVE.SIG"), "the old sig\r\n");
}

TEST_F(ChooseSig, AMissingEmailInfoFileIsWarnedAboutAndTheSigStillWritten) {
    writeSigs("SIGS.DB", {"Carpe diem"});
    writeConfig("SIGS.DB", "ACTIVE.SIG", "NO-SUCH.INF");
    start();
    harness.thenKey(tv::kbF9);
    app->Run();

    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_EQ(harness.boxes[0].lines(), (Lines{"Corvanel", "Error opening e-mail info file -",
                                               "No e-mail info added to the end.", "Vorbo"}));
    // Without the info, the file ends after the empty line that follows the sig.
    EXPECT_EQ(bytes("ACTIVE.SIG"), "-- \r\nCarpe diem\r\n\r\n");
}

TEST_F(ChooseSig, F9DoesNothingWithoutAnActiveSigLocation) {
    writeSigs("SIGS.DB", {"Carpe diem"});
    write("EMAIL.INF", "");
    writeConfig("SIGS.DB", "", "EMAIL.INF");
    start();
    // This box comes from start-up, so the count must still be 1 after both keys.
    ASSERT_EQ(harness.boxes.size(), 1u);  // box C
    harness.thenKey(tv::kbF9);
    harness.thenKey(tv::kbAltC, tv::kbAltShift);
    app->Run();

    EXPECT_EQ(harness.boxes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file("ACTIVE.SIG")));
}

}  // namespace
}  // namespace wren_test
