#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// The built wrenlist in tmux on a database that is no file to load (a device that never ends) and
// on one whose load takes long: a signal still ends the program at once, the terminal restored.

namespace {

using wren_test::kConfigFileName;
using wren_test::readBytes;
using wren_test::TmuxSession;
using wren_test::writeBytes;

class LoadsInTmux : public ::testing::Test {
  protected:
    std::string file(const std::string& name) const { return dir.file(name); }
    // A script that runs wrenlist with the given environment lines before it.
    std::string scriptCommand(const std::string& environment, const std::string& status) {
        return wren_test::scriptNotingStatus(file("run.sh"), environment, WRENLIST_PATH, status);
    }
    static long msSince(std::chrono::steady_clock::time_point t) {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - t)
                                     .count());
    }

    wren_test::TempDir dir;
};

// A database location naming /dev/zero: refused at once with its error box (it used to be read
// until memory ran out, with the terminal raw and every signal ignored); SIGTERM then ends the
// program by that signal, the terminal restored.
TEST_F(LoadsInTmux, ADeviceAsTheDatabaseIsRefusedAndASignalStillEndsTheProgram) {
    wren_test::writeSigFolder(dir.path(), std::string("first\0", 6));
    writeBytes(file(kConfigFileName), "/dev/zero\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    TmuxSession t(dir.path(), scriptCommand("", "status.txt"));
    ASSERT_TRUE(t.waitFor({"ERROR:5", "File access denied"}, 5)) << t.screen();
    const pid_t program = t.programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(wren_test::waitForStatus(file("status.txt"), 5), "143\n");
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
}

// Every read of the database made slow (as a slow disk or network folder would): 48 MB read in
// pieces, each 700 ms. SIGTERM during the first piece, before the first screen, ends the program
// as soon as that piece is in, long before the load would be done.
TEST_F(LoadsInTmux, ASignalDuringALongLoadEndsTheProgramWithinASecond) {
    constexpr int kReadMs = 700;
    std::string sigs;
    const std::string sig(199, 's');
    while (sigs.size() < (48u << 20)) sigs += sig + '\0';
    wren_test::writeSigFolder(dir.path(), sigs);
    // SIGSDB.CFG takes the first two reads below the folder; the database's begin at the third.
    const std::string environment = wren_test::shimEnvironment(
        WREN_FAULT_SHIM, dir.path(),
        "WREN_FAULT_CALL=read WREN_FAULT_AT=3 WREN_FAULT_PERSIST=1 WREN_FAULT_DELAY_MS=" +
            std::to_string(kReadMs) + " WREN_FAULT_LOG=" + file("slow.log"));
    TmuxSession t(dir.path(), scriptCommand(environment, "status.txt"));
    // The shim logs when it starts waiting inside the database's first read.
    ASSERT_TRUE(wren_test::poll(10, [&] { return readBytes(file("slow.log")).has_value(); }));
    const auto signalled = std::chrono::steady_clock::now();
    const pid_t program = t.programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(wren_test::waitForStatus(file("status.txt"), 15), "143\n");
    const long ended = msSince(signalled);
    std::cout << "from the signal to the end: " << ended << " ms (one read takes " << kReadMs
              << " ms)\n";
    EXPECT_LT(ended, 1000) << "ms from the signal to the end";
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
}

}  // namespace
