/*
 * Checks reading and writing of the configuration file, which holds three locations, one to a
 * line: the sig database, the active sig file and the e-mail info file. ReadConfig fills the three
 * paths in state(), sets ConfigFound and marks lines that are too long in ConfigTooLong;
 * WriteConfig saves the same paths. The tests write exact bytes and judge the state afterwards, or
 * set the state and judge the bytes. Failures are injected by SysCallFaults, and they end
 * differently: a failed save is reported, a failed read throws.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files/run_time_stop.h"
#include "sigdata_fixture.h"
#include "support/sys_call_faults.h"

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;

// Sets no paths of its own, so the first save in the write test starts from three empty ones.
class ConfigFile : public wren_test::SigDataTest {};

struct ReadCase {
    // An empty string is a file without bytes, which still counts as found.
    std::optional<std::string> bytes;  // nullopt: no SIGSDB.CFG
    bool found;
    std::string db, active, info;
};

TEST_F(ConfigFile, ReadsThreeLinesPerGroupWhileTextIsLeft) {
    using S = std::string;
    const S x100(100, 'x');
    // Lines are taken in threes for as long as text is left, and each new group replaces the whole
    // one before. With "a b c d" the fourth line becomes the database and the other two paths end
    // up empty; a lone empty fourth line therefore clears all three. After "c\r\n" nothing is
    // left, so no new group starts. \x1a ends the text, which is why "d e f" behind it does not
    // count.
    const std::vector<ReadCase> cases = {
        {std::nullopt, false, "", "", ""},
        {"", true, "", "", ""},
        {"only\r\n", true, "only", "", ""},
        {"a\r\nb\r\nc\r\n", true, "a", "b", "c"},
        {"a\r\nb\r\nc", true, "a", "b", "c"},
        {"a\r\nb", true, "a", "b", ""},
        {"a\r\nb\r\nc\r\nd\r\n", true, "d", "", ""},  // a fourth line starts a new group
        {"a\r\nb\r\nc\r\n\r\n", true, "", "", ""},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", true, "4", "5", "6"},
        {x100 + "\r\nb\r\nc\r\n", true, "", "b", "c"},  // too long to be a location
        // Written by a Unix editor: LF ends a line too.
        {"A\nB\nC\n", true, "A", "B", "C"},
        {"SIGS.DB\nACTIVE.SIG\n", true, "SIGS.DB", "ACTIVE.SIG", ""},
        {"a\r\nb\nc\r", true, "a", "b", "c"},
        {x100 + "\nb\nc\n", true, "", "b", "c"},
        {"a\r\nb\r\nc\r\n\x1a"
         "d\r\ne\r\nf\r\n",
         true, "a", "b", "c"},
        {"db\rsig\rinfo\r", true, "db", "sig", "info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes ? escaped(*c.bytes) : "no file");
        std::remove(sigdata::kConfigFileName);
        if (c.bytes) writeBytes(sigdata::kConfigFileName, *c.bytes);
        // A path that ReadConfig fails to set would still read "stale", also in the cases where
        // the file is missing or empty.
        state().SigsDbPath = state().ActiveSigPath = state().EmailInfoPath = "stale";
        // Starts as the opposite of the expected value, so the flag has to be set in either
        // direction.
        state().ConfigFound = !c.found;
        // The return value is dropped on purpose; the test judges what the call leaves in the
        // state.
        static_cast<void>(sigdata::ReadConfig(state()));
        EXPECT_EQ(state().ConfigFound, c.found);
        EXPECT_EQ(state().SigsDbPath, c.db);
        EXPECT_EQ(state().ActiveSigPath, c.active);
        EXPECT_EQ(state().EmailInfoPath, c.info);
    }
    // Checked once after the loop, since events is not cleared between the cases.
    EXPECT_EQ(events, std::vector<std::string>{}) << "ReadConfig reports nothing itself";
}

// A line over 79 characters is no location: cut to 79 it would name another file (the 83-byte
// "dir/important.txt.sig" cut gives "dir/important.txt"). Its path stays empty and the flag says
// why; the next line is read from its own start, and a later group of three counts alone.
TEST_F(ConfigFile, ALineTooLongForALocationIsNoneAndIsFlagged) {
    using S = std::string;
    // 65 + 14 characters, exactly the longest line that is accepted; the ".sig" added below makes
    // it 83.
    const S cut = S(65, 'd') + "/important.txt";  // 79 characters
    const S at79(79, 'p');
    const S at80(80, 'p');
    struct Case {
        S bytes;
        S db, active, info;
        bool dbLong, activeLong, infoLong;
    };
    // In the last case the first group marks the database line as too long. The second group has a
    // good "d" there and 80 characters in its second line, so the database flag must go off again
    // and the active sig flag come on.
    const std::vector<Case> cases = {
        {at79 + "\r\n" + at79 + "\r\n" + at79 + "\r\n", at79, at79, at79, false, false, false},
        {at80 + "\r\nb\r\nc\r\n", "", "b", "c", true, false, false},
        {"a\r\n" + cut + ".sig\r\nc\r\n", "a", "", "c", false, true, false},
        {"a\r\nb\r\n" + S(5000, 'i') + "\r\n", "a", "b", "", false, false, true},
        {"a\r\nb\r\n" + at80, "a", "b", "", false, false, true},  // no CR at the end
        // A later group wins, with its own flags.
        {at80 + "\r\nb\r\nc\r\nd\r\n" + at80 + "\r\nf\r\n", "d", "", "f", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(escaped(c.bytes.substr(0, 120)));
        writeBytes(sigdata::kConfigFileName, c.bytes);
        static_cast<void>(sigdata::ReadConfig(state()));
        EXPECT_EQ(state().SigsDbPath, c.db);
        EXPECT_EQ(state().ActiveSigPath, c.active);
        EXPECT_EQ(state().EmailInfoPath, c.info);
        EXPECT_EQ(state().ConfigTooLong.sigsDb, c.dbLong);
        EXPECT_EQ(state().ConfigTooLong.activeSig, c.activeLong);
        EXPECT_EQ(state().ConfigTooLong.emailInfo, c.infoLong);
    }
    // The last case left the active sig flag set, so a read that finds no file has to clear it.
    std::remove(sigdata::kConfigFileName);
    static_cast<void>(sigdata::ReadConfig(state()));
    EXPECT_FALSE(state().ConfigTooLong.sigsDb || state().ConfigTooLong.activeSig ||
                 state().ConfigTooLong.emailInfo);
}

TEST_F(ConfigFile, WriteConfigWritesThePathsWithCrLfAndReadsBack) {
    sigdata::WriteConfig(state());
    // Empty paths still take a line each; otherwise the later ones would move up a line when read
    // back.
    EXPECT_EQ(readBytes(sigdata::kConfigFileName), "\r\n\r\n\r\n");
    static_cast<void>(sigdata::ReadConfig(state()));
    EXPECT_TRUE(state().ConfigFound);
    // The joined string is empty only if all three paths are.
    EXPECT_EQ(state().SigsDbPath + state().ActiveSigPath + state().EmailInfoPath, "");

    state().SigsDbPath = "/home/u/SIGS.DB";
    state().ActiveSigPath = "../ACTIVE.SIG";
    // The longest path that survives the round trip; with 80 characters it would be read back as
    // empty.
    state().EmailInfoPath = std::string(79, 'e');
    sigdata::WriteConfig(state());
    EXPECT_EQ(readBytes(sigdata::kConfigFileName),
              "/home/u/SIGS.DB\r\n../ACTIVE.SIG\r\n" + std::string(79, 'e') + "\r\n");
    static_cast<void>(sigdata::ReadConfig(state()));
    EXPECT_EQ(state().SigsDbPath, "/home/u/SIGS.DB");
    EXPECT_EQ(state().ActiveSigPath, "../ACTIVE.SIG");
    EXPECT_EQ(state().EmailInfoPath, std::string(79, 'e'));
}

// Every way the save can fail is one report with its code; the old file stays and the paths keep
// their new values.
TEST_F(ConfigFile, AFailedWriteIsReportedOnceAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        void (*arm)(wren_test::SysCallFaults&);
        int code;
    };
    const std::vector<Case> cases = {
        {"write", [](wren_test::SysCallFaults& f) { f.writeFailsAt = 1; }, 101},
        {"fsync", [](wren_test::SysCallFaults& f) { f.fsyncFailsAt = 1; }, 101},
        {"rename", [](wren_test::SysCallFaults& f) { f.renameFails = true; }, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(sigdata::kConfigFileName, "old\r\n");
        // Makes the state differ from the file, so a save that got through would show in the
        // bytes.
        state().SigsDbPath = "new";
        events.clear();
        // Starts as true, so only a result of false from WriteConfig can satisfy the check below.
        bool written = true;
        {
            wren_test::SysCallFaults faults;
            c.arm(faults);
            written = sigdata::WriteConfig(state());
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(events, std::vector<std::string>{"io " + std::to_string(c.code)});
        EXPECT_EQ(readBytes(sigdata::kConfigFileName), "old\r\n");
        // The failed save does not roll the state back, so memory and file differ until a later
        // save succeeds.
        EXPECT_EQ(state().SigsDbPath, "new");
        EXPECT_EQ(debris(), std::vector<std::string>{});
    }
}

TEST_F(ConfigFile, AReadErrorAfterTheOpenIsARunTimeStop) {
    writeBytes(sigdata::kConfigFileName, "a\r\nb\r\nc\r\n");
    wren_test::SysCallFaults faults;
    // The open succeeds and the first read fails, which is a different case from a missing file:
    // that one only leaves ConfigFound false.
    faults.readFailsAt = 1;
    EXPECT_THROW(static_cast<void>(sigdata::ReadConfig(state())), files::RunTimeStop);
    // The flag is already set when the read fails and stays set through the exception, so true
    // does not mean that the paths were read.
    EXPECT_TRUE(state().ConfigFound);
}

}  // namespace
