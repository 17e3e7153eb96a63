/*
 * Checks how wrenlist is told where its database, active sig and e-mail info files are, and what
 * it stores about them in its config file. The tests start without that file, close the warnings
 * this brings, choose the locations one by one in file dialogs and compare the config byte for
 * byte. Writing the active sig with F9 then proves that the stored locations really work. Helpers
 * that can fail fatally are called inside ASSERT_NO_FATAL_FAILURE, since a fatal failure only
 * returns from the helper itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using wren_test::escaped;
using wren_test::kConfigFileName;
using wren_test::readBytes;
using wren_test::TmuxSession;
using wren_test::writeBytes;

class LocationsInTmux : public ::testing::Test {
  protected:
    // Symbolic links are resolved because expected paths are compared as text with what the
    // program stores and shows. The initializer reads dir, so dir has to stay declared before
    // home.
    LocationsInTmux() : home(std::filesystem::canonical(dir.path()).string()) {}

    std::string file(const std::string& name) const { return dir.file(name); }
    std::string path(const std::string& name) const { return home + "/" + name; }

    // wrenlist in the test's directory; its exit status lands in status-N.txt.
    static std::string statusFile(int run) { return "status-" + std::to_string(run) + ".txt"; }
    // Each run notes its status in a file of its own, so waiting for the second run cannot pick up
    // the status the first one left.
    std::string wrenlist(int run) const {
        return wren_test::runNotingStatus(WRENLIST_PATH, statusFile(run));
    }
    std::string waitForStatus(int run) { return wren_test::waitForStatus(file(statusFile(run))); }
    // Waits until the file holds the bytes; returns what it holds then.
    std::string waitForBytes(const std::string& name, const std::string& expected) {
        return wren_test::waitForBytes(file(name), expected);
    }

    // With no SIGSDB.CFG: its warning, then one for each location, each closed by Enter.
    static void closeStartUpWarnings(TmuxSession& tmux) {
        // The order is that of the boxes on screen. Each must be gone before the next is awaited,
        // or an Enter could go to the wrong box.
        for (const char* box : {"Error opening config file - the", "Sigs DB file not found",
                                "Active sig file not found", "e-mail info file not found"}) {
            ASSERT_TRUE(tmux.waitFor({"Warning", box})) << tmux.screen();
            tmux.keys("Enter");
            ASSERT_TRUE(tmux.waitForGone({box})) << tmux.screen();
        }
    }

    // Opens a file dialog with the key, types the name over "*.*" and accepts it.
    static void chooseByTyping(TmuxSession& tmux, const std::string& key, const std::string& title,
                               const std::string& name) {
        tmux.keys(key);
        // Typing starts only once the dialog shows its "*.*", so that no part of the name is sent
        // before the input line is there.
        ASSERT_TRUE(tmux.waitFor({title, "File name", "*.*"})) << tmux.screen();
        tmux.text(name);
        tmux.keys("Enter");
        ASSERT_TRUE(tmux.waitForGone({title})) << tmux.screen();
    }

    wren_test::TempDir dir;
    std::string home;
};

TEST_F(LocationsInTmux, SetUpFromNothingByTypingThenKeptOverARestart) {
    writeBytes(file("SIGS.DB"), std::string("Carpe diem") + '\0');
    writeBytes(file("EMAIL.INF"), "A. Writer\r\nTown\r\n");
    // One location to a line, each ended by CR LF, in the order database, active sig, e-mail info.
    const std::string config =
        path("SIGS.DB") + "\r\n" + path("ACTIVE.SIG") + "\r\n" + path("EMAIL.INF") + "\r\n";
    {
        TmuxSession tmux(dir.path(), wrenlist(1));
        ASSERT_NO_FATAL_FAILURE(closeStartUpWarnings(tmux));
        ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F3", "Select SigsBase File", "SIGS.DB"));
        // ACTIVE.SIG does not exist yet: the dialog takes the name of a new file, and F9 creates
        // it later.
        ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F4", "Select Active Sig File", "ACTIVE.SIG"));
        ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F5", "Select E-mail Info File", "EMAIL.INF"));
        EXPECT_EQ(escaped(waitForBytes(kConfigFileName, config)), escaped(config));
        // Choosing the database must not rewrite it.
        EXPECT_EQ(readBytes(file("SIGS.DB")), std::string("Carpe diem") + '\0');

        tmux.keys("F9");
        // The active sig is the "-- " separator line, the chosen sig, a blank line and then the
        // e-mail info. With one sig in the database the choice is certain.
        const std::string sig = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n";
        EXPECT_EQ(escaped(waitForBytes("ACTIVE.SIG", sig)), escaped(sig)) << tmux.screen();
        EXPECT_FALSE(tmux.waitFor({"Warning"}, 0.3)) << tmux.screen();
        tmux.keys("M-x");
        // The first run has to be over, its config written, before the second starts in the same
        // directory.
        ASSERT_EQ(waitForStatus(1), "0\n") << tmux.screen();
    }
    {
        TmuxSession tmux(dir.path(), wrenlist(2));
        ASSERT_TRUE(tmux.waitFor({"Alt-X Exit"})) << tmux.screen();
        EXPECT_FALSE(tmux.waitFor({"Warning"}, 0.5)) << tmux.screen();
        tmux.keys("M-v");
        ASSERT_TRUE(
            tmux.waitFor({"View Locations", "SigBase file:", "Active sig file:", "E-mail inf file:",
                          path("SIGS.DB"), path("ACTIVE.SIG"), path("EMAIL.INF")}))
            << tmux.screen();
        // Asked again, the same window stays alone.
        tmux.keys("M-v");
        // A condition that is never true makes this a plain wait of 0.3 seconds, time for a second
        // window to appear if there were one.
        wren_test::poll(0.3, [] { return false; });
        const std::string screen = tmux.screen();
        // The first and the last place of the title are the same only if it does not stand there
        // twice.
        EXPECT_EQ(screen.find("View Locations"), screen.rfind("View Locations")) << screen;
        tmux.keys("M-x");
        EXPECT_EQ(waitForStatus(2), "0\n") << tmux.screen();
    }
    EXPECT_EQ(readBytes(file(kConfigFileName)), config);
}

// Started in a folder whose path is too long for a location, wrenlist stores the files below it
// by their relative paths, which both programs read from that folder; a file elsewhere with a
// path as long is refused.
TEST_F(LocationsInTmux, AFolderWithALongPathStoresThePathsOfItsFilesRelativeToIt) {
    const std::string prefix = home + "/a-folder-with-a-long-name-";
    // The padding below is 93 minus this length in unsigned arithmetic, so a longer prefix would
    // wrap round to a huge count.
    ASSERT_LT(prefix.size(), 93u) << "the test directory's path is too long";
    // Padded to exactly 93 characters, well over the 79 a location may have, whatever the
    // temporary directory is called. Relative to it, "info/EMAIL.INF" takes only 14.
    const std::string deep = prefix + std::string(93 - prefix.size(), 'x');
    // At least 91 characters even before the file name, and not below the start folder, so no
    // short relative path can stand in for it.
    const std::string outside = home + "/elsewhere-" + std::string(80, 'y');
    std::filesystem::create_directories(deep + "/info");
    std::filesystem::create_directories(outside);
    writeBytes(deep + "/SIGS.DB", std::string("Carpe diem") + '\0');
    writeBytes(deep + "/info/EMAIL.INF", "A. Writer\r\n");
    const std::string config = "SIGS.DB\r\nACTIVE.SIG\r\ninfo/EMAIL.INF\r\n";

    TmuxSession tmux(deep, wren_test::runNotingStatus(WRENLIST_PATH, "status.txt"));
    ASSERT_NO_FATAL_FAILURE(closeStartUpWarnings(tmux));
    ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F3", "Select SigsBase File", "SIGS.DB"));
    ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F4", "Select Active Sig File", "ACTIVE.SIG"));
    ASSERT_NO_FATAL_FAILURE(
        chooseByTyping(tmux, "F5", "Select E-mail Info File", "info/EMAIL.INF"));
    EXPECT_EQ(escaped(wren_test::waitForBytes(deep + "/" + kConfigFileName, config)),
              escaped(config));

    tmux.keys("F5");
    ASSERT_TRUE(tmux.waitFor({"Select E-mail Info File", "*.*"})) << tmux.screen();
    tmux.text(outside + "/EMAIL.INF");
    tmux.keys("Enter");
    ASSERT_TRUE(
        tmux.waitFor({"Corvanel", "Path too long (79 characters at", "location not changed."}))
        << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitForGone({"Path too long"})) << tmux.screen();
    // The refused choice must leave the earlier locations in place, the third line still being
    // info/EMAIL.INF.
    EXPECT_EQ(escaped(readBytes(deep + "/" + kConfigFileName).value_or("")), escaped(config));

    // The relative paths are what the locations window shows and what the choice writes by.
    tmux.keys("M-v");
    ASSERT_TRUE(tmux.waitFor({"View Locations", "SIGS.DB", "ACTIVE.SIG", "info/EMAIL.INF"}))
        << tmux.screen();
    tmux.keys("M-F3");
    ASSERT_TRUE(tmux.waitForGone({"View Locations"})) << tmux.screen();
    tmux.keys("F9");
    const std::string sig = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\n";
    // The file appears in the start folder, which shows that the relative locations are resolved
    // from there.
    EXPECT_EQ(escaped(wren_test::waitForBytes(deep + "/ACTIVE.SIG", sig)), escaped(sig))
        << tmux.screen();
    tmux.keys("M-x");
    EXPECT_EQ(wren_test::waitForStatus(deep + "/status.txt"), "0\n") << tmux.screen();
}

}  // namespace
