/*
 * Checks how the active sig file is built, replaced and chosen. A test loads sigs with setTexts,
 * sets paths in state(), calls WriteActiveSig or ChooseRandomSig, and compares the bytes on disk
 * with the result code and with what the fixture gathered in events and announcedSig. Those two
 * keep their contents between calls, so a loop that looks at events clears it first. The random
 * tests steer the draw through the fixture's drawSeed and read the result from SigCurrent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/run_time_stop.h"
#include "sigdata_fixture.h"
#include "support/sys_call_faults.h"

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;

class ActiveSig : public wren_test::SigDataTest {
  protected:
    ActiveSig() {
        state().ActiveSigPath = "ACTIVE.SIG";
        state().EmailInfoPath = "EMAIL.INF";
    }
};

// An empty info string and nullopt give the same bytes in the output but not the same events: an
// empty file is accepted silently, an absent one is reported as "no e-mail info".
struct WriteCase {
    std::string sig;
    std::optional<std::string> info;  // nullopt: no e-mail info file
    std::string expected;
};

TEST_F(ActiveSig, WritesSeparatorSigEmptyLineAndEmailInfo) {
    using S = std::string;
    const S info = "A. Writer\r\nTown\r\n";
    // The separator is left out when the sig itself begins with '-', as "-dash" shows. An info
    // line is cut at 160 characters, so 200 come out as 160 and the next line still starts at its
    // own beginning. A last line without an end gets CR LF, and \x1a ends the info, so "B" is not
    // written. The sig itself is not cut, even at 1201 bytes.
    const std::vector<WriteCase> cases = {
        {"Carpe diem", info, "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n"},
        {"-- \r\nOwn separator", info, "-- \r\nOwn separator\r\n\r\nA. Writer\r\nTown\r\n"},
        {"-dash", "", "-dash\r\n\r\n"},
        {"ends\r\n", "", "-- \r\nends\r\n\r\n"},  // a sig ending in CR or LF gets no added line end
        {"ends\n", "", "-- \r\nends\n\r\n"},
        {"ends\r", "", "-- \r\nends\r\r\n"},
        {"", info, "-- \r\n\r\n\r\nA. Writer\r\nTown\r\n"},
        {"s", S(200, 'i') + "\r\nnext\r\n", "-- \r\ns\r\n\r\n" + S(160, 'i') + "\r\nnext\r\n"},
        {"s", "last line", "-- \r\ns\r\n\r\nlast line\r\n"},
        {"s",
         "A\r\n\x1a"
         "B\r\n",
         "-- \r\ns\r\n\r\nA\r\n"},
        // Unix line ends (a file from a Unix editor): the same lines, ended by CR LF.
        {"s", "a\nb\nc\n", "-- \r\ns\r\n\r\na\r\nb\r\nc\r\n"},
        {"s", S(200, 'i') + "\nnext\n", "-- \r\ns\r\n\r\n" + S(160, 'i') + "\r\nnext\r\n"},
        {"s", "a\n\nb", "-- \r\ns\r\n\r\na\r\n\r\nb\r\n"},
        {"s", "a\rb\r", "-- \r\ns\r\n\r\na\r\nb\r\n"},
        {"s", "\r\n\r\n", "-- \r\ns\r\n\r\n\r\n\r\n"},
        {S(1201, 'L'), "", "-- \r\n" + S(1201, 'L') + "\r\n\r\n"},
        {"s", std::nullopt, "-- \r\ns\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(escaped(c.sig.substr(0, 30)) + " / " +
                     (c.info ? escaped(c.info->substr(0, 30)) : "none"));
        // Without this the nullopt case would find the file of the case before it and no report
        // would come.
        std::remove("EMAIL.INF");
        if (c.info) writeBytes("EMAIL.INF", *c.info);
        // 5000 bytes is longer than any expected result (the longest is 1210), so leftovers of the
        // old content would show in the comparison.
        writeBytes("ACTIVE.SIG", std::string(5000, 'o'));  // replaced, not overwritten in place
        setTexts({c.sig});
        events.clear();
        announcedSig.reset();
        EXPECT_EQ(sigdata::WriteActiveSig(state()), sigdata::ActiveSigWrite::Written);
        // A missing file compares as "(none)", which no case expects, so it fails with a readable
        // message.
        EXPECT_EQ(escaped(readBytes("ACTIVE.SIG").value_or("(none)")), escaped(c.expected));
        EXPECT_EQ(announcedSig, c.expected) << "the bytes announced are the bytes written";
        EXPECT_EQ(events,
                  c.info ? std::vector<std::string>{} : std::vector<std::string>{"no e-mail info"});
    }
}

TEST_F(ActiveSig, AnEmailInfoThatCannotBeOpenedIsReportedWithoutACode) {
    setTexts({"s"});
    // An empty path, a name that does not exist and a directory all count as no info. The
    // directory must not end up as a read error, which would be "io 100" and a failed write.
    for (const std::string& path : {std::string(), std::string("missing"), std::string(".")}) {
        SCOPED_TRACE("path '" + path + "'");
        state().EmailInfoPath = path;
        events.clear();
        EXPECT_EQ(sigdata::WriteActiveSig(state()), sigdata::ActiveSigWrite::Written);
        EXPECT_EQ(events, std::vector<std::string>{"no e-mail info"});
        EXPECT_EQ(readBytes("ACTIVE.SIG"), "-- \r\ns\r\n\r\n");
    }
}

// The fixture's list is empty until setTexts is called. ChooseRandomSig has to notice that before
// it announces a choice, since its only event here is "no sigs".
TEST_F(ActiveSig, WithNoSigNothingIsWritten) {
    writeBytes("ACTIVE.SIG", "old");
    EXPECT_EQ(sigdata::WriteActiveSig(state()), sigdata::ActiveSigWrite::NotBegun);
    EXPECT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::NotBegun);
    EXPECT_EQ(events, (std::vector<std::string>{"no sigs", "no sigs"}));
    EXPECT_EQ(readBytes("ACTIVE.SIG"), "old");
}

// Whatever fails, the old file stays and no temporary file is left. The manager reports the
// failure once and goes on; the command line stops with the code.
TEST_F(ActiveSig, FailuresKeepTheOldFileAndAreOneReportOrOneStop) {
    // The read fault needs an info file that opens; with none there, the write would go on without
    // reading and succeed.
    writeBytes("EMAIL.INF", "info\r\n");
    setTexts({"s"});
    // The code is expected either as the event "io N" or as the code of the RunTimeStop, depending
    // on the mode. The faults are armed through plain function pointers, which lambdas without
    // captures convert to.
    struct Case {
        const char* name;
        std::string activePath;
        void (*arm)(wren_test::SysCallFaults&);
        int code;
    };
    const std::vector<Case> cases = {
        {"directory missing", "no-dir/ACTIVE.SIG", [](wren_test::SysCallFaults&) {}, 3},
        {"write", "ACTIVE.SIG", [](wren_test::SysCallFaults& f) { f.writeFailsAt = 1; }, 101},
        {"fsync", "ACTIVE.SIG", [](wren_test::SysCallFaults& f) { f.fsyncFailsAt = 1; }, 101},
        {"rename", "ACTIVE.SIG", [](wren_test::SysCallFaults& f) { f.renameFails = true; }, 101},
        {"reading the e-mail info", "ACTIVE.SIG",
         [](wren_test::SysCallFaults& f) { f.readFailsAt = 1; }, 100},
        {"device full", "/dev/full", [](wren_test::SysCallFaults&) {}, 101},
    };
    for (auto mode : {sigdata::ActiveSigFailures::Report, sigdata::ActiveSigFailures::Stop}) {
        state().options.activeSigFailures = mode;
        const bool reports = mode == sigdata::ActiveSigFailures::Report;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reports ? " (manager)" : " (command line)"));
            // Put back for each case, and before the faults are armed, so that this helper's own
            // write is not the one that fails.
            writeBytes("ACTIVE.SIG", "old");
            state().ActiveSigPath = c.activePath;
            events.clear();
            int stopCode = 0;
            {
                // The faults live only in this block; the checks below read the disk after they
                // are gone.
                wren_test::SysCallFaults faults;
                c.arm(faults);
                try {
                    // When a stop is thrown, this comparison is skipped and stopCode decides. A
                    // missing stop leaves stopCode at 0, which fails against the case's code; an
                    // unwanted one in report mode fails against 0.
                    EXPECT_EQ(sigdata::WriteActiveSig(state()), sigdata::ActiveSigWrite::Failed);
                } catch (const files::RunTimeStop& stop) {
                    stopCode = stop.code();
                }
            }
            EXPECT_EQ(stopCode, reports ? 0 : c.code);
            EXPECT_EQ(events, reports ? std::vector<std::string>{"io " + std::to_string(c.code)}
                                      : std::vector<std::string>{});
            EXPECT_EQ(readBytes("ACTIVE.SIG"), "old");
            EXPECT_EQ(debris(), std::vector<std::string>{});
            EXPECT_EQ(announcedSig, std::nullopt) << "nothing announced when nothing was written";
        }
    }
}

TEST_F(ActiveSig, TheRandomChoiceCanReachEverySigAndMakesItCurrent) {
    std::vector<std::string> list;
    for (int i = 0; i < 5; ++i) list.push_back("sig " + std::to_string(i));
    setTexts(list);
    std::set<std::string> chosen;
    // The loop counts in the fixture's own drawSeed, so each round draws with a new seed. Five
    // sigs and 200 seeds leave practically no chance that a fair draw misses one.
    for (drawSeed = 0; drawSeed < 200; ++drawSeed) {
        events.clear();
        ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
        // An assertion that ends the test, because the next line follows the pointer.
        ASSERT_NE(state().SigCurrent, nullptr);
        const std::string text = state().SigCurrent->Text;
        EXPECT_EQ(readBytes("ACTIVE.SIG"), "-- \r\n" + text + "\r\n\r\n");
        // Only the first event is compared: no EMAIL.INF exists here, so the write adds its own
        // report after this one.
        EXPECT_EQ(events.front(), "Writing random chosen sig...");
        chosen.insert(text);
    }
    // Comparing whole sets also shows that no text from outside the list was chosen.
    EXPECT_EQ(chosen, std::set<std::string>(list.begin(), list.end()));
}

TEST_F(ActiveSig, TheSameSeedChoosesTheSameSig) {
    setTexts({"a", "b", "c", "d", "e", "f", "g"});
    drawSeed = 42;
    ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
    const auto* first = state().SigCurrent;
    // This call starts with SigCurrent on the sig chosen before, so neither that nor an earlier
    // draw may influence the result.
    ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
    EXPECT_EQ(state().SigCurrent, first);
}

// The draw picks the same node whether the walk starts at the head or, when SigCurrent is the
// last sig, from the tail.
TEST_F(ActiveSig, TheChoiceDoesNotDependOnWhereTheCurrentSigStands) {
    std::vector<std::string> list;
    for (int i = 0; i < 9; ++i) list.push_back("sig " + std::to_string(i));
    setTexts(list);
    // The pointer is used through all 400 choices below, which relies on a choice leaving the
    // nodes of the list where they are.
    sigdata::TSigNode* last = state().SigHead;
    while (last->Next) last = last->Next;
    for (drawSeed = 0; drawSeed < 200; ++drawSeed) {
        state().SigCurrent = state().SigHead;
        ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
        const sigdata::TSigNode* fromHead = state().SigCurrent;
        // Set again because the first choice has moved SigCurrent.
        state().SigCurrent = last;
        ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
        EXPECT_EQ(state().SigCurrent, fromHead) << "seed " << drawSeed;
    }
}

TEST_F(ActiveSig, SigsBeyond65535CanBeChosen) {
    std::string bytes;
    // Each record holds its own index as text, so the number read back from the chosen sig is its
    // position in the list.
    for (int i = 0; i < 70000; ++i) bytes += std::to_string(i) + '\0';
    writeBytes("SIGS.DB", bytes);
    state().SigsDbPath = "SIGS.DB";
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    // The text is of no interest here, so the hundred writes go to the null device.
    state().ActiveSigPath = "/dev/null";
    int highest = 0;
    for (drawSeed = 0; drawSeed < 100; ++drawSeed) {
        ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
        highest = std::max(highest, std::stoi(state().SigCurrent->Text));
    }
    // 4464 of the 70000 sigs, about 6 in 100, lie above 65535, so a hundred draws should reach
    // several. An index cut to 16 bits could never get there.
    EXPECT_GT(highest, 65535);
}

}  // namespace
