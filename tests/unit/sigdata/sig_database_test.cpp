/*
 * Checks the loading and saving of the sig database against exact bytes, reports and list
 * contents. A record ends at a NUL or after 1201 bytes, and a byte 26 where a record would begin
 * ends the database. Tests write SIGS.DB, run a load or a save on the shared state(), then compare
 * the list through texts() and the reports through events. Loads come in a manager and a command
 * line variant, which store the same sigs but differ in their reports and in how they take read
 * errors. Failing system calls are simulated to reach the error paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/run_time_stop.h"
#include "sigdata/sig_list.h"
#include "sigdata_fixture.h"
#include "support/sys_call_faults.h"

namespace {

using sigdata::LoadSigsVariant;
using wren_test::escaped;
using wren_test::pad26;
using wren_test::readBytes;
using wren_test::writeBytes;

class SigDatabase : public wren_test::SigDataTest {
  protected:
    // Frees the list before loading, so the returned texts come from these bytes alone. The
    // reports are chosen before the load because the variant decides what it prints.
    std::vector<std::string> load(const std::string& bytes, LoadSigsVariant variant) {
        sigdata::FreeSigs(state());
        useTestReports(variant);
        writeBytes("SIGS.DB", bytes);
        state().SigsDbPath = "SIGS.DB";
        EXPECT_TRUE(sigdata::LoadSigs(state()));
        return texts();
    }
};

struct LoadCase {
    std::string bytes;
    std::vector<std::string> texts;
};

TEST_F(SigDatabase, RecordsLoadAsAByteAtATimeReaderStoresThem) {
    using S = std::string;
    // A full record has no NUL: 1201 a's are one sig with no empty one after it, and of 1202 the
    // last becomes a second sig, filled with 1200 bytes of 26. With 1200 a's the NUL still belongs
    // to the record. Literals are split after \x1a because a following B would be read as part of
    // the hex number.
    const std::vector<LoadCase> cases = {
        {"", {}},
        {S("A\0B\0", 4), {"A", "B"}},
        {S("A\0\0B\0", 5), {"A", "", "B"}},
        {S("A\0XY", 4), {"A", pad26("XY")}},  // the file ends inside a record: 26s up to 1201
        {"A", {pad26("A")}},
        {S(1201, 'a') + S(299, 'b') + S(1, '\0'), {S(1201, 'a'), S(299, 'b')}},
        {S(1201, 'a'), {S(1201, 'a')}},
        {S(1202, 'a'), {S(1201, 'a'), pad26("a")}},
        {S(1200, 'a') + S(1, '\0'), {S(1200, 'a')}},
        {S("A\0\x1a"
           "B\0",
           5),
         {"A"}},  // a 26 where a record begins ends the database
        {S("A\x1a"
           "B\0",
           4),
         {"A\x1a"
          "B"}},  // inside a record it is a character
        {S("\x1a"
           "A\0",
           3),
         {}},
        {S("A\0", 2) + S(1201, 'x') +
             "\x1a"
             "B",
         {"A", S(1201, 'x')}},
        {S("\r\nA\r\n\0\n\0", 8), {"\r\nA\r\n", "\n"}},
    };
    for (const auto& c : cases) {
        for (auto variant : {LoadSigsVariant::Manager, LoadSigsVariant::CommandLine}) {
            SCOPED_TRACE(escaped(c.bytes.substr(0, 40)) + " (" + std::to_string(c.bytes.size()) +
                         " bytes), " +
                         (variant == LoadSigsVariant::Manager ? "manager" : "command line"));
            EXPECT_EQ(load(c.bytes, variant), c.texts);
            // After a load the current sig is the last one, or null for an empty list. The lambda
            // finds the last node by walking from the head.
            EXPECT_EQ(
                state().SigCurrent, c.texts.empty() ? nullptr : [this] {
                    auto* n = state().SigHead;
                    while (n->Next) n = n->Next;
                    return n;
                }());
        }
    }
}

TEST_F(SigDatabase, OnlyTheCommandLineLoadPrintsItsProgressLine) {
    load("A", LoadSigsVariant::Manager);
    EXPECT_EQ(events, std::vector<std::string>{});
    load("A", LoadSigsVariant::CommandLine);
    EXPECT_EQ(events, std::vector<std::string>{"Reading sigs..."});
}

TEST_F(SigDatabase, AFileThatCannotBeOpenedIsReportedAndLeavesTheListEmpty) {
    // The report tells the causes apart: a missing file gives 2, a missing folder 3, and a folder
    // in place of the file 5.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.db", "io 2"}, {"no-dir/x.db", "io 3"}, {".", "io 5"}};
    for (const auto& [path, report] : cases) {
        SCOPED_TRACE(path);
        events.clear();
        state().SigsDbPath = path;
        EXPECT_FALSE(sigdata::LoadSigs(state()));
        EXPECT_EQ(events, std::vector<std::string>{report});
        EXPECT_EQ(texts(), std::vector<std::string>{});
    }
}

// bytesPerRead caps what one read() returns, which decides where in a record the failure falls.
// With once set, reads after the failed one work again; otherwise they keep failing.
struct ReadErrorCase {
    const char* name;
    std::string bytes;
    std::size_t bytesPerRead;
    bool once;
    LoadSigsVariant variant;
    int stopCode;  // 0: no stop
    std::vector<std::string> events;
    std::vector<std::string> texts;
};

// The second read() fails, after the first gave bytesPerRead bytes.
TEST_F(SigDatabase, ReadErrorsEndTheFirstRecordInTheManagerAndStopOtherwise) {
    using S = std::string;
    using V = std::vector<std::string>;
    const auto M = LoadSigsVariant::Manager;
    const auto C = LoadSigsVariant::CommandLine;
    // With 4 bytes per read the first case gets "ABCD", then the error. The manager reports it,
    // ends the record there and reads on, giving "EFG" and "H". If the error persists, it stops
    // with 100 after that one report. From the second record on it stops without a report, even
    // exactly between two records. In the last case the first 3 bytes already hold the closing 26,
    // so the failing read does no harm.
    const std::vector<ReadErrorCase> cases = {
        {"manager, first record, then readable", S("ABCDEFG\0H\0", 10), 4, true, M, 0, V{"io 100"},
         V{"ABCD", "EFG", "H"}},
        {"manager, first record, persistent", S("ABCDEFG\0", 8), 4, false, M, 100, V{"io 100"}, {}},
        {"manager, later record", S("A\0BCDEFG\0", 9), 4, true, M, 100, V{}, {}},
        {"manager, at a record start", S("AB\0CD\0", 6), 3, true, M, 100, V{}, {}},
        {"command line, first record",
         S("ABCDEFG\0", 8),
         4,
         true,
         C,
         100,
         V{"Reading sigs..."},
         {}},
        {"after the database ended",
         S("A\0\x1a"
           "BCDE",
           7),
         3, false, M, 0, V{}, V{"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sigdata::FreeSigs(state());
        useTestReports(c.variant);
        events.clear();
        writeBytes("SIGS.DB", c.bytes);
        state().SigsDbPath = "SIGS.DB";
        wren_test::SysCallFaults faults;
        // With mapping unavailable too, the bytes can come only through the failing read().
        faults.mmapFails = true;
        faults.readLimit = c.bytesPerRead;
        faults.readFailsAt = 2;
        faults.readFailsOnce = c.once;
        int stopCode = 0;
        // A stop arrives as an exception carrying its code, so the return value of the load says
        // nothing here.
        try {
            sigdata::LoadSigs(state());
        } catch (const files::RunTimeStop& stop) {
            stopCode = stop.code();
        }
        EXPECT_EQ(stopCode, c.stopCode);
        EXPECT_EQ(events, c.events);
        // The list is compared only when the load ran to its end. The empty texts in the stopping
        // cases are therefore no statement about what is left in memory.
        if (c.stopCode == 0) {
            EXPECT_EQ(texts(), c.texts);
        }
    }
}

// A mapped file that another program shrinks is a signal; read, it is only a shorter file.
TEST_F(SigDatabase, BothLoadsReadTheFileInAFewReadsAndNeverMapIt) {
    writeBytes("SIGS.DB", std::string("A\0B\0", 4));
    state().SigsDbPath = "SIGS.DB";
    for (auto variant : {LoadSigsVariant::Manager, LoadSigsVariant::CommandLine}) {
        sigdata::FreeSigs(state());
        useTestReports(variant);
        // No fault is set here; the object only counts the calls.
        wren_test::SysCallFaults faults;
        ASSERT_TRUE(sigdata::LoadSigs(state()));
        EXPECT_EQ(faults.mmaps, 0);
        // One read for the data and one that finds the end of the file.
        EXPECT_LE(faults.reads, 2);
    }
}

struct SaveCase {
    std::vector<std::string> texts;
    std::string bytes;
};

TEST_F(SigDatabase, SavingWritesOneRecordPerSig) {
    using S = std::string;
    // An empty sig is a lone NUL, so "A", "" and "B" take 5 bytes. A sig that begins with 26 is
    // written unchanged, although a load would end there.
    const std::vector<SaveCase> cases = {
        {{}, ""},
        {{"A", "", "B"}, S("A\0\0B\0", 5)},
        {{S(1201, 'a'), "b"}, S(1201, 'a') + S("b\0", 2)},  // 1201 characters go without a NUL
        {{"line 1\r\nline 2\r\n"}, S("line 1\r\nline 2\r\n\0", 17)},
        {{"\x1a"
          "X"},
         S("\x1a"
           "X\0",
           3)},
    };
    state().SigsDbPath = "SIGS.DB";
    for (const auto& c : cases) {
        SCOPED_TRACE(escaped(c.bytes.substr(0, 40)));
        setTexts(c.texts);
        EXPECT_TRUE(sigdata::SaveSigs(state()));
        EXPECT_EQ(readBytes("SIGS.DB"), c.bytes);
    }
    // Successful saves report nothing, over all the cases together.
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(SigDatabase, SaveAndLoadGiveTheSameTextsBack) {
    using S = std::string;
    // The sig of 1201 characters is followed by another on purpose: without a NUL between them,
    // only the length limit separates the two. The one of 1200 is the longest that still gets its
    // NUL, and the 26 stands inside a sig, where it is an ordinary character.
    const std::vector<std::string> list = {"first",
                                           "",
                                           "with\r\nline\r\nbreaks\r\n",
                                           "lone\nLF",
                                           "tab\there",
                                           S(1201, 'L'),
                                           "after the long one",
                                           "mid\x1a"
                                           "26",
                                           S(1200, 'm')};
    setTexts(list);
    state().SigsDbPath = "SIGS.DB";
    ASSERT_TRUE(sigdata::SaveSigs(state()));
    for (auto variant : {LoadSigsVariant::Manager, LoadSigsVariant::CommandLine}) {
        sigdata::FreeSigs(state());
        useTestReports(variant);
        ASSERT_TRUE(sigdata::LoadSigs(state()));
        EXPECT_EQ(texts(), list);
        ASSERT_NE(state().SigCurrent, nullptr);
        EXPECT_EQ(std::string(state().SigCurrent->Text), list.back());
    }
}

TEST_F(SigDatabase, ASigBeginningWith26IsSavedButEndsTheNextLoad) {
    // The file holds all three records, but the load takes the 26 at the start of the second as
    // the end, so "C" is lost along with it.
    setTexts({"A",
              "\x1a"
              "B",
              "C"});
    state().SigsDbPath = "SIGS.DB";
    ASSERT_TRUE(sigdata::SaveSigs(state()));
    sigdata::FreeSigs(state());
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    EXPECT_EQ(texts(), std::vector<std::string>{"A"});
}

TEST_F(SigDatabase, AFailedSaveIsReportedOnceAndLeavesTheFile) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*arm)(wren_test::SysCallFaults&);
    };
    const std::vector<Case> cases = {
        {"write", [](wren_test::SysCallFaults& f) { f.writeFailsAt = 1; }},
        {"fsync", [](wren_test::SysCallFaults& f) { f.fsyncFailsAt = 1; }},
        {"rename", [](wren_test::SysCallFaults& f) { f.renameFails = true; }},
    };
    state().SigsDbPath = "SIGS.DB";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("SIGS.DB", std::string("old\0", 4));
        // Enough records to need several buffer flushes.
        std::vector<std::string> list(2000, std::string(100, 'n'));
        // 2000 records of 101 bytes make 202000 bytes.
        setTexts(list);
        events.clear();
        wren_test::SysCallFaults faults;
        c.arm(faults);
        EXPECT_FALSE(sigdata::SaveSigs(state()));
        EXPECT_EQ(events, std::vector<std::string>{"io 101"});
        // The old bytes survive a failure at any of the three steps, so the new contents cannot
        // have been written over the file itself; it is replaced only by the final rename.
        EXPECT_EQ(readBytes("SIGS.DB"), std::string("old\0", 4));
        EXPECT_EQ(texts().size(), 2000u) << "the change in memory stands";
    }
}

// A database that exists but could not be opened (denied, a read error) loads as an empty list;
// saving that list over it would destroy every sig it holds, so the save is refused and reported
// until a load of it succeeds.
TEST_F(SigDatabase, ADatabaseThatCouldNotBeOpenedIsNeverSavedOver) {
    const std::string old("old one\0old two\0", 16);
    writeBytes("SIGS.DB", old);
    state().SigsDbPath = "SIGS.DB";
    files::SysCalls& calls = files::sysCalls();
    // Makes every open fail as if access were denied, while the file stays intact on disk.
    calls.open = [](const char*, int, mode_t) -> int {
        errno = EACCES;
        return -1;
    };
    EXPECT_FALSE(sigdata::LoadSigs(state()));
    // Opening works again from here on, so the refusal below can come only from the remembered
    // failed load, not from a second failure.
    files::resetSysCalls();
    EXPECT_EQ(events, std::vector<std::string>{"io 5"});

    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "new"));
    events.clear();
    EXPECT_FALSE(sigdata::SaveSigs(state()));
    EXPECT_EQ(events, std::vector<std::string>{"io 5"});
    EXPECT_EQ(readBytes("SIGS.DB"), old);
    EXPECT_EQ(texts(), std::vector<std::string>{"new"}) << "the change in memory stands";

    // Another database is saved as usual; so is this one once it has been read.
    state().SigsDbPath = "OTHER.DB";
    EXPECT_TRUE(sigdata::SaveSigs(state()));
    sigdata::FreeSigs(state());
    state().SigsDbPath = "SIGS.DB";
    // A successful load lifts the refusal. It also puts the old sigs in the list, which is why the
    // save after it gives the same bytes back.
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    EXPECT_TRUE(sigdata::SaveSigs(state()));
    EXPECT_EQ(readBytes("SIGS.DB"), old);
}

// A database that does not exist yet is created by the first save, as before.
TEST_F(SigDatabase, AMissingDatabaseIsCreatedByTheFirstSave) {
    state().SigsDbPath = "SIGS.DB";
    // The load fails here too, but a missing file has nothing to lose, so this failure must not
    // block the save.
    EXPECT_FALSE(sigdata::LoadSigs(state()));
    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "first"));
    EXPECT_TRUE(sigdata::SaveSigs(state()));
    EXPECT_EQ(readBytes("SIGS.DB"), std::string("first\0", 6));
}

// A save that cannot even begin is reported like any other failed save; the list keeps the sig.
TEST_F(SigDatabase, ADatabaseThatCannotBeCreatedIsReportedOnce) {
    setTexts({"A"});
    // A save does not create missing folders; it gives the same code as a load from one.
    state().SigsDbPath = "no-dir/SIGS.DB";
    EXPECT_FALSE(sigdata::SaveSigs(state()));
    EXPECT_EQ(events, std::vector<std::string>{"io 3"});
    EXPECT_EQ(texts(), std::vector<std::string>{"A"});
}

TEST_F(SigDatabase, FreeSigsLeavesNoNodeToFollow) {
    // Three sigs, the last without a NUL, so the list is not empty before it is freed.
    load(std::string("A\0B\0C", 5), LoadSigsVariant::Manager);
    sigdata::FreeSigs(state());
    // Both pointers and the count must be reset together, or later code could follow a freed node.
    EXPECT_EQ(state().SigHead, nullptr);
    EXPECT_EQ(state().SigCurrent, nullptr);
    EXPECT_EQ(state().SigCount, 0u);
}

TEST_F(SigDatabase, CountsAreWideEnoughForLargeDatabases) {
    // More than 65535, so a 16-bit count would wrap around to 4464.
    const std::size_t n = 70000;
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += std::to_string(i) + '\0';
    EXPECT_EQ(load(bytes, LoadSigsVariant::CommandLine).size(), n);
    EXPECT_EQ(state().SigCount, n);
}

}  // namespace
