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

#include "support/temp_dir.h"
#include "support/tmux_session.h"

// The built wrenlist in tmux against the world outside it: two copies on one database, a
// program that rewrites the database between two saves, and signals that come while a save is
// under way.

namespace {

using wren_e2e::TmuxSession;
using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;

std::string records(const std::vector<std::string>& sigs) {
    std::string bytes;
    for (const auto& s : sigs) bytes += s + '\0';
    return bytes;
}

const std::vector<std::string> kReloadedBox = {"The sig database was changed by",
                                               "another program: it was reloaded"};

class SavesInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        wren_test::writeSigFolder(dir.path(), records({"first"}));
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    std::string command(const std::string& status) const {
        return wren_e2e::runNotingStatus(WRENLIST_PATH, status);
    }
    // A script that runs wrenlist with the given environment lines before it.
    std::string scriptCommand(const std::string& environment, const std::string& status) {
        writeBytes(file("run.sh"), environment + "exec " + WRENLIST_PATH + "\n");
        std::filesystem::permissions(file("run.sh"), std::filesystem::perms::owner_all);
        return wren_e2e::runNotingStatus(file("run.sh"), status);
    }
    bool databaseBecomes(const std::vector<std::string>& sigs) {
        return wren_e2e::waitForBytes(file("SIGS.DB"), records(sigs)) == records(sigs);
    }
    std::string database() const { return escaped(readBytes(file("SIGS.DB")).value_or("")); }

    // Opens the sig window to add, types the text and presses "Add sig" from the keyboard.
    static void addSig(TmuxSession& t, const std::string& text) {
        t.text(text);
        t.keys("Tab Space");
    }
    static void openToAdd(TmuxSession& t) {
        ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();
        t.keys("F6");
        ASSERT_TRUE(t.waitFor({"Sig. Window", "Add sig"})) << t.screen();
    }

    // Temporary files of a save left in the folder.
    std::vector<std::string> debris() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".wren-tmp-") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }

    static pid_t programOf(TmuxSession& t) {
        const std::string shell = t.format("#{pane_pid}");
        std::istringstream children(
            readBytes("/proc/" + shell + "/task/" + shell + "/children").value_or(""));
        pid_t child = -1;
        children >> child;
        return child;
    }

    wren_test::TempDir dir;
};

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
    EXPECT_EQ(wren_e2e::waitForStatus(file("a.txt")), "0\n");
    EXPECT_EQ(wren_e2e::waitForStatus(file("b.txt")), "0\n");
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
    EXPECT_EQ(wren_e2e::waitForStatus(file("status.txt")), "0\n");
}

// SIGTERM while F9's save waits in its e-mail info box: the program ends by the signal, the old
// active sig file stands, and the temporary file of the save is gone.
TEST_F(SavesInTmux, ASignalInsideASaveLeavesNoTemporaryFile) {
    writeBytes(file("SIGSDB.CFG"), "SIGS.DB\r\nACTIVE.SIG\r\nMISSING.INF\r\n");
    writeBytes(file("ACTIVE.SIG"), "old active sig");
    TmuxSession t(dir.path(), command("status.txt"));
    ASSERT_TRUE(t.waitFor({"Alt-X Exit"})) << t.screen();
    // The start-up warning about the e-mail info is not there: the path is set.
    t.keys("F9");
    ASSERT_TRUE(t.waitFor({"Error opening e-mail info file"})) << t.screen();
    ASSERT_EQ(debris().size(), 1u) << "the save is under way";

    const pid_t program = programOf(t);
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(wren_e2e::waitForStatus(file("status.txt")), "143\n");
    EXPECT_EQ(debris(), std::vector<std::string>{});
    EXPECT_EQ(readBytes(file("ACTIVE.SIG")), "old active sig");
}

// A signal that comes while a save is busy ends the program once the save is done, before the
// keys typed in the meantime are handled: here a second press of "Add sig" that would add an
// empty sig.
TEST_F(SavesInTmux, ASignalWhileBusyEndsTheProgramOnceTheWorkIsDone) {
    constexpr int kBusyMs = 1500;
    std::string asan = "verify_asan_link_order=0";
    if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = old + (":" + asan);
    const std::string environment =
        "export LD_PRELOAD=" + std::string(WREN_FAULT_SHIM) + " ASAN_OPTIONS=" + asan +
        " WREN_FAULT_ROOT=" + dir.path().string() +
        " WREN_FAULT_CALL=fsync WREN_FAULT_AT=1 WREN_FAULT_DELAY_MS=" + std::to_string(kBusyMs) +
        " WREN_FAULT_LOG=" + file("busy.log") + "\n";
    TmuxSession t(dir.path(), scriptCommand(environment, "status.txt"));
    openToAdd(t);

    addSig(t, "busy");
    // The shim logs when it starts waiting inside the save's fsync.
    ASSERT_TRUE(wren_e2e::poll(10, [&] { return readBytes(file("busy.log")).has_value(); }));
    const auto busySince = std::chrono::steady_clock::now();
    const pid_t program = programOf(t);
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    t.keys("Space");  // "Add sig" again, typed while the program is busy

    EXPECT_EQ(wren_e2e::waitForStatus(file("status.txt")), "143\n");
    const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - busySince)
                           .count();
    EXPECT_LT(ended, kBusyMs + 1000) << "ms from the start of the busy save to the end";
    EXPECT_EQ(database(), escaped(records({"first", "busy"})));
    EXPECT_EQ(debris(), std::vector<std::string>{});
}

}  // namespace
