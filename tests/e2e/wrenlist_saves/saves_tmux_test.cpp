#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "saves_fixture.h"

// The built wrenlist in tmux against the world outside it: two copies on one database, a
// program that rewrites the database between two saves, and signals that come while a save is
// under way.

namespace {

using namespace wren_test;

// Each copy's add lands in the file, whichever saved last; the copy that finds the file changed
// says so once and goes on with the list as it now is.
TEST_F(SavesInTmux, TwoCopiesOnOneDatabaseLoseNoSig) {
    TmuxSession a(dir.path(), command("a.txt"));
    TmuxSession b(dir.path(), command("b.txt"));
    openToAdd(a);
    openToAdd(b);

    addSig(a, "From A");
    ASSERT_TRUE(databaseBecomes({"first", "From A"})) << database();
    EXPECT_FALSE(a.waitFor(kReloadedBox, 0.5)) << "A's own save is not another program's";

    addSig(b, "From B");
    ASSERT_TRUE(b.waitFor(kReloadedBox)) << b.screen();
    // B's sig went after the sig B had current ("first"); A's stays.
    EXPECT_TRUE(databaseBecomes({"first", "From B", "From A"})) << database();
    b.keys("Enter");
    ASSERT_TRUE(b.waitForGone(kReloadedBox)) << b.screen();

    // A goes on after the sig it added (its focus is back on the memo); B's sig is kept.
    addSig(a, "A again");
    ASSERT_TRUE(a.waitFor(kReloadedBox)) << a.screen();
    EXPECT_TRUE(databaseBecomes({"first", "From B", "From A", "A again"})) << database();
    a.keys("Enter");
    a.keys("M-x");
    b.keys("M-x");
    EXPECT_EQ(wren_test::waitForStatus(file("a.txt")), "0\n");
    EXPECT_EQ(wren_test::waitForStatus(file("b.txt")), "0\n");
}

// A script that rewrites the file in place between two saves: the second save reloads it and
// keeps the script's sigs.
TEST_F(SavesInTmux, AProgramRewritingTheFileBetweenTwoSaves) {
    TmuxSession t(dir.path(), command("status.txt"));
    openToAdd(t);
    addSig(t, "one");
    ASSERT_TRUE(databaseBecomes({"first", "one"})) << database();

    {
        std::ofstream inPlace(file("SIGS.DB"), std::ios::binary | std::ios::trunc);
        inPlace << records({"first", "one", "from the script"});
    }
    addSig(t, "two");
    ASSERT_TRUE(t.waitFor(kReloadedBox)) << t.screen();
    EXPECT_TRUE(databaseBecomes({"first", "one", "two", "from the script"})) << database();
    t.keys("Enter");
    t.keys("M-x");
    EXPECT_EQ(wren_test::waitForStatus(file("status.txt")), "0\n");
}

// SIGTERM while F9's save waits in its e-mail info box: the program ends by the signal, the old
// active sig file stands, and the temporary file of the save is gone.
TEST_F(SavesInTmux, ASignalInsideASaveLeavesNoTemporaryFile) {
    writeBytes(file(kConfigFileName), "SIGS.DB\r\nACTIVE.SIG\r\nMISSING.INF\r\n");
    writeBytes(file("ACTIVE.SIG"), "old active sig");
    TmuxSession t(dir.path(), command("status.txt"));
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();
    // The start-up warning about the e-mail info is not there: the path is set.
    ASSERT_TRUE(t.keys("F9"));
    ASSERT_TRUE(t.waitFor({"Error opening e-mail info file"})) << t.screen();
    ASSERT_EQ(debris().size(), 1u) << "the save is under way";

    const pid_t program = t.programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(wren_test::waitForStatus(file("status.txt")), "143\n")
        << "wrenlist " << program << ": " << processState(program) << "\n"
        << t.screen();
    EXPECT_EQ(debris(), std::vector<std::string>{});
    EXPECT_EQ(readBytes(file("ACTIVE.SIG")), "old active sig");
}

// A signal that comes while a save is busy ends the program once the save is done, before the
// keys typed in the meantime are handled: here a second press of "Add sig" that would add an
// empty sig.
TEST_F(SavesInTmux, ASignalWhileBusyEndsTheProgramOnceTheWorkIsDone) {
    constexpr int kBusyMs = 1500;
    const std::string environment = shimEnvironment(
        dir.path(), "WREN_FAULT_CALL=fsync WREN_FAULT_AT=1 WREN_FAULT_DELAY_MS=" +
                        std::to_string(kBusyMs) + " WREN_FAULT_LOG=" + file("busy.log"));
    TmuxSession t(dir.path(), scriptCommand(environment, "status.txt"));
    openToAdd(t);

    addSig(t, "busy");
    // The shim logs when it starts waiting inside the save's fsync.
    ASSERT_TRUE(wren_test::poll(10, [&] { return readBytes(file("busy.log")).has_value(); }));
    const auto busySince = std::chrono::steady_clock::now();
    const pid_t program = t.programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    t.keys("Space");  // "Add sig" again, typed while the program is busy

    EXPECT_EQ(wren_test::waitForStatus(file("status.txt")), "143\n");
    const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - busySince)
                           .count();
    EXPECT_LT(ended, kBusyMs + 1000) << "ms from the start of the busy save to the end";
    EXPECT_EQ(database(), escaped(records({"first", "busy"})));
    EXPECT_EQ(debris(), std::vector<std::string>{});
}

}  // namespace
