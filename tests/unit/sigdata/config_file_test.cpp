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

class ConfigFile : public wren_test::SigDataTest {};

struct ReadCase {
    std::optional<std::string> bytes;  // nullopt: no SIGSDB.CFG
    bool found;
    std::string db, active, info;
};

TEST_F(ConfigFile, ReadsThreeLinesPerGroupWhileTextIsLeft) {
    using S = std::string;
    const S x100(100, 'x');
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
        {x100 + "\r\nb\r\nc\r\n", true, S(79, 'x'), "b", "c"},
        // Written by a Unix editor: LF ends a line too.
        {"A\nB\nC\n", true, "A", "B", "C"},
        {"SIGS.DB\nACTIVE.SIG\n", true, "SIGS.DB", "ACTIVE.SIG", ""},
        {"a\r\nb\nc\r", true, "a", "b", "c"},
        {"a\r\nb\r\nc\r\n\x1a"
         "d\r\ne\r\nf\r\n",
         true, "a", "b", "c"},
        {"db\rsig\rinfo\r", true, "db", "sig", "info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes ? escaped(*c.bytes) : "no file");
        std::remove("SIGSDB.CFG");
        if (c.bytes) writeBytes("SIGSDB.CFG", *c.bytes);
        sigdata::SigsDbPath = sigdata::ActiveSigPath = sigdata::EmailInfoPath = "stale";
        sigdata::ConfigFound = !c.found;
        sigdata::ReadConfig();
        EXPECT_EQ(sigdata::ConfigFound, c.found);
        EXPECT_EQ(sigdata::SigsDbPath, c.db);
        EXPECT_EQ(sigdata::ActiveSigPath, c.active);
        EXPECT_EQ(sigdata::EmailInfoPath, c.info);
    }
    EXPECT_EQ(events, std::vector<std::string>{}) << "ReadConfig reports nothing itself";
}

TEST_F(ConfigFile, WriteConfigWritesThePathsWithCrLfAndReadsBack) {
    sigdata::WriteConfig();
    EXPECT_EQ(readBytes("SIGSDB.CFG"), "\r\n\r\n\r\n");
    sigdata::ReadConfig();
    EXPECT_TRUE(sigdata::ConfigFound);
    EXPECT_EQ(sigdata::SigsDbPath + sigdata::ActiveSigPath + sigdata::EmailInfoPath, "");

    sigdata::SigsDbPath = "/home/u/SIGS.DB";
    sigdata::ActiveSigPath = "../ACTIVE.SIG";
    sigdata::EmailInfoPath = std::string(79, 'e');
    sigdata::WriteConfig();
    EXPECT_EQ(readBytes("SIGSDB.CFG"),
              "/home/u/SIGS.DB\r\n../ACTIVE.SIG\r\n" + std::string(79, 'e') + "\r\n");
    sigdata::ReadConfig();
    EXPECT_EQ(sigdata::SigsDbPath, "/home/u/SIGS.DB");
    EXPECT_EQ(sigdata::ActiveSigPath, "../ACTIVE.SIG");
    EXPECT_EQ(sigdata::EmailInfoPath, std::string(79, 'e'));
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
        writeBytes("SIGSDB.CFG", "old\r\n");
        sigdata::SigsDbPath = "new";
        events.clear();
        bool written = true;
        {
            wren_test::SysCallFaults faults;
            c.arm(faults);
            written = sigdata::WriteConfig();
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(events, std::vector<std::string>{"io " + std::to_string(c.code)});
        EXPECT_EQ(readBytes("SIGSDB.CFG"), "old\r\n");
        EXPECT_EQ(sigdata::SigsDbPath, "new");
        EXPECT_EQ(debris(), std::vector<std::string>{});
    }
}

TEST_F(ConfigFile, AReadErrorAfterTheOpenIsARunTimeStop) {
    writeBytes("SIGSDB.CFG", "a\r\nb\r\nc\r\n");
    wren_test::SysCallFaults faults;
    faults.readFailsAt = 1;
    EXPECT_THROW(sigdata::ReadConfig(), files::RunTimeStop);
    EXPECT_TRUE(sigdata::ConfigFound);
}

}  // namespace
