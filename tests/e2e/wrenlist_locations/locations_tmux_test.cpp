#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;

class LocationsInTmux : public ::testing::Test {
  protected:
    LocationsInTmux() : home(std::filesystem::canonical(dir.path()).string()) {}

    std::string file(const std::string& name) const { return dir.file(name); }
    std::string path(const std::string& name) const { return home + "/" + name; }

    // wrenlist in the test's directory; its exit status lands in status-N.txt.
    std::string wrenlist(int run) const {
        return TmuxSession::quote(WRENLIST_PATH) + "; echo $? > status-" + std::to_string(run) +
               ".txt; exec sleep 60";
    }
    std::string waitForStatus(int run) {
        std::string status;
        TmuxSession::poll(10, [&] {
            status = readBytes(file("status-" + std::to_string(run) + ".txt")).value_or("");
            return !status.empty() && status.back() == '\n';
        });
        return status;
    }
    // Waits until the file holds the bytes; returns what it holds then.
    std::string waitForBytes(const std::string& name, const std::string& expected) {
        std::string actual;
        TmuxSession::poll(10, [&] {
            actual = readBytes(file(name)).value_or("<none>");
            return actual == expected;
        });
        return actual;
    }

    // Opens a file dialog with the key, types the name over "*.*" and accepts it.
    static void chooseByTyping(TmuxSession& tmux, const std::string& key, const std::string& title,
                               const std::string& name) {
        tmux.sendKeys(key);
        ASSERT_TRUE(tmux.waitFor({title, "File name", "*.*"})) << tmux.capture();
        tmux.sendKeys(name, true);
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForGone(title)) << tmux.capture();
    }

    wren_test::TempDir dir;
    std::string home;
};

TEST_F(LocationsInTmux, SetUpFromNothingByTypingThenKeptOverARestart) {
    writeBytes(file("SIGS.DB"), std::string("Carpe diem") + '\0');
    writeBytes(file("EMAIL.INF"), "A. Writer\r\nTown\r\n");
    const std::string config =
        path("SIGS.DB") + "\r\n" + path("ACTIVE.SIG") + "\r\n" + path("EMAIL.INF") + "\r\n";
    {
        TmuxSession tmux(dir.path(), wrenlist(1));
        for (const char* box : {"Error opening config file - the", "Sigs DB file not found",
                                "Active sig file not found", "e-mail info file not found"}) {
            ASSERT_TRUE(tmux.waitFor({"Warning", box})) << tmux.capture();
            tmux.sendKeys("Enter");
            ASSERT_TRUE(tmux.waitForGone(box)) << tmux.capture();
        }
        ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F3", "Select SigsBase File", "SIGS.DB"));
        ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F4", "Select Active Sig File", "ACTIVE.SIG"));
        ASSERT_NO_FATAL_FAILURE(chooseByTyping(tmux, "F5", "Select E-mail Info File", "EMAIL.INF"));
        EXPECT_EQ(escaped(waitForBytes("SIGSDB.CFG", config)), escaped(config));
        EXPECT_EQ(readBytes(file("SIGS.DB")), std::string("Carpe diem") + '\0');

        tmux.sendKeys("F9");
        const std::string sig = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n";
        EXPECT_EQ(escaped(waitForBytes("ACTIVE.SIG", sig)), escaped(sig)) << tmux.capture();
        EXPECT_FALSE(tmux.waitFor({"Warning"}, 0.3)) << tmux.capture();
        tmux.sendKeys("M-x");
        ASSERT_EQ(waitForStatus(1), "0\n") << tmux.capture();
    }
    {
        TmuxSession tmux(dir.path(), wrenlist(2));
        ASSERT_TRUE(tmux.waitFor({"Alt-X Exit"})) << tmux.capture();
        EXPECT_FALSE(tmux.waitFor({"Warning"}, 0.5)) << tmux.capture();
        tmux.sendKeys("M-v");
        ASSERT_TRUE(
            tmux.waitFor({"View Locations", "SigBase file:", "Active sig file:", "E-mail inf file:",
                          path("SIGS.DB"), path("ACTIVE.SIG"), path("EMAIL.INF")}))
            << tmux.capture();
        // Asked again, the same window stays alone.
        tmux.sendKeys("M-v");
        TmuxSession::poll(0.3, [] { return false; });
        const std::string screen = tmux.capture();
        EXPECT_EQ(screen.find("View Locations"), screen.rfind("View Locations")) << screen;
        tmux.sendKeys("M-x");
        EXPECT_EQ(waitForStatus(2), "0\n") << tmux.capture();
    }
    EXPECT_EQ(readBytes(file("SIGSDB.CFG")), config);
}

}  // namespace
