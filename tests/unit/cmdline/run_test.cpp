/*
 * Runs the program through wrenpick::run in a temporary folder, with string streams as console,
 * error output and input. A test writes the config, database and e-mail info files it wants, runs,
 * and then checks the status, the text on the streams and the files on disk. The two tables cover
 * ordinary outcomes and the effect of the settings, while other tests break a stream or a path to
 * reach the run-time stops. Status 1 marks a problem reported on the console; a run-time stop
 * gives its own code.
 */
#include "cmdline/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sigdata/state.h"
#include "support/console_texts.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using V = std::vector<std::string>;
using wren_test::escaped;
using wren_test::kBanner;
using wren_test::kFolderConfig;
using wren_test::linesOf;
using wren_test::readBytes;
using wren_test::writeBytes;

// The length is given because the text ends in a NUL, which closes the sig in the database: 10
// characters and the NUL make 11.
const std::string kSig = std::string("Carpe diem\0", 11);
const std::string kInfo = "A. Writer\r\nTown\r\n";
const std::string kOld = "old active sig";
// The active sig file is the line "-- ", the sig, a blank line and the e-mail info, with CR LF
// throughout. The database holds just one sig, so the random choice has one possible result.
const std::string kFull = "-- \r\nCarpe diem\r\n\r\nA. Writer\r\nTown\r\n";
const std::string kNoInfo = "-- \r\nCarpe diem\r\n\r\n";
const V kNoInfoFile = {"Wrenpick:- error opening e-mail info file, no e-mail info added.",
                       "Sig will be usable, but have no extra information specified by you.",
                       "Press return"};

// For the three files, nullopt means absent and "" means present but empty. The run tells these
// apart: a missing config file cannot be opened, while an empty one opens but names no database.
struct RunCase {
    const char* name;
    std::optional<std::string> config;
    std::optional<std::string> db;
    std::optional<std::string> info;
    V lines;
    int waits;
    std::string active;  // the active sig file afterwards (kOld: untouched)
    int status;
    std::string errHas = {};  // the line naming a file that would not open ("": nothing on err)
};

V concat(std::initializer_list<V> parts) {
    V all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class WrenpickRun : public ::testing::Test {
  protected:
    WrenpickRun() : inDir_(dir.path()) {}

    // Runs wrenpick with five lines of input; waits counts the lines it consumed.
    int runWith(std::string& out, std::string& err, int& waits) {
        std::ostringstream o, e;
        std::istringstream in("1\n2\n3\n4\n5\n");
        const int status = wrenpick::run(o, e, in);
        out = o.str();
        err = e.str();
        // Reads what is left straight from the buffer, so an end-of-file flag set during the run
        // does not matter. With "2\n3\n4\n5\n" left, 4 lines remain and waits is 1.
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        waits = 5 - static_cast<int>(linesOf(rest).size());
        return status;
    }

    // Declared before inDir_, so the folder exists when inDir_ is built from its path and is still
    // there when inDir_ is destroyed.
    wren_test::TempDir dir;

  private:
    wren_test::InDirectory inDir_;
};

TEST_F(WrenpickRun, EveryConsoleCaseShowsItsLinesAndWaits) {
    const V start = {kBanner, "Reading sigs..."};
    const V writing = {"Writing random chosen sig..."};
    const V finished = {"Finished writing sig file."};
    // The config file names the database, the active sig file and the e-mail info file, in that
    // order. Trouble with the first two ends these runs with status 1 and the old active sig kept.
    // Without the e-mail info the sig is still written and the status is 0. A path left empty puts
    // nothing on err; a named file that will not open puts one line there.
    const std::vector<RunCase> cases = {
        {"normal run", kFolderConfig, kSig, kInfo, concat({start, writing, finished}), 0, kFull, 0},
        {"no SIGSDB.CFG",
         std::nullopt,
         kSig,
         kInfo,
         {kBanner,
          "Error opening config file - the file locations must be entered unsing Wrenlist.",
          "Press return to exit"},
         1,
         kOld,
         1,
         "wrenpick: cannot open the configuration file \""},
        {"empty SIGSDB.CFG",
         "",
         kSig,
         kInfo,
         {kBanner,
          "Sigs DB file not found, please enter location (option in the file menu of Wrenlist).  "
          "Vorbo",
          "Press return to exit"},
         1,
         kOld,
         1},
        {"only the database path", "SIGS.DB\r\n", kSig, kInfo,
         concat({start,
                 {"Active sig file not found, please enter location (option in",
                  "the file menu of Wrenlist).  Vorbo", "Press return to exit"}}),
         1, kOld, 1},
        {"database missing", kFolderConfig, std::nullopt, kInfo,
         concat({start, {"ERROR:2 - File could not be found", "press return"}}), 1, kOld, 1,
         "wrenpick: cannot open the sig database \"SIGS.DB\": File could not be found\n"},
        {"database directory missing", "gone/SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n", kSig, kInfo,
         concat({start, {"ERROR:3 - Path not be found", "press return"}}), 1, kOld, 1,
         "wrenpick: cannot open the sig database \"gone/SIGS.DB\": Path not be found\n"},
        {"database is a directory", ".\r\nACTIVE.SIG\r\nEMAIL.INF\r\n", kSig, kInfo,
         concat({start, {"ERROR:5 - File access denied", "press return"}}), 1, kOld, 1,
         "wrenpick: cannot open the sig database \".\": File access denied\n"},
        {"empty e-mail info path", "SIGS.DB\r\nACTIVE.SIG\r\n", kSig, kInfo,
         concat({start,
                 {"e-mail info file not found, please enter location (option in",
                  "the file menu of Wrenlist).  Vorbo"},
                 writing,
                 kNoInfoFile,
                 finished}),
         1, kNoInfo, 0},
        {"e-mail info file missing", kFolderConfig, kSig, std::nullopt,
         concat({start, writing, kNoInfoFile, finished}), 1, kNoInfo, 0,
         "wrenpick: cannot open the e-mail info file \"EMAIL.INF\": the sig is written without "
         "it\n"},
        {"empty database", kFolderConfig, "", kInfo,
         concat({start,
                 {"Wrenpick:- the sig database holds no sigs, no sig written.", "Press return"}}),
         1, kOld, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the files of the case before must go first. The result of
        // remove is ignored, since a file may not be there.
        for (const char* name : {sigdata::kConfigFileName, "SIGS.DB", "EMAIL.INF"})
            std::remove(name);
        if (c.config) writeBytes(sigdata::kConfigFileName, *c.config);
        if (c.db) writeBytes("SIGS.DB", *c.db);
        if (c.info) writeBytes("EMAIL.INF", *c.info);
        // A known text in the active sig file shows whether the run left it alone.
        writeBytes("ACTIVE.SIG", kOld);
        std::string out, err;
        int waits = 0;
        EXPECT_EQ(runWith(out, err, waits), c.status);
        EXPECT_EQ(linesOf(out), c.lines);
        EXPECT_EQ(out.find('\r'), std::string::npos) << "console lines end with LF alone";
        if (c.errHas.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.errHas), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(readBytes("ACTIVE.SIG"), c.active);
        // A missing file reads as nullopt, so these two checks also show that the run creates no
        // config file or database where there was none.
        EXPECT_EQ(readBytes(sigdata::kConfigFileName), c.config);
        EXPECT_EQ(readBytes("SIGS.DB"), c.db);
    }
}

// The missing folder is met when the active sig file is created, after the database was read. The
// status is the stop's own code 3, not 1. EMAIL.INF is absent too, but the stop comes first, so
// nothing is said about it.
TEST_F(WrenpickRun, ARunTimeStopEndsTheRunWithItsCode) {
    writeBytes(sigdata::kConfigFileName, "SIGS.DB\r\nno-dir/ACTIVE.SIG\r\nEMAIL.INF\r\n");
    writeBytes("SIGS.DB", kSig);
    std::string out, err;
    int waits = 0;
    EXPECT_EQ(runWith(out, err, waits), 3);
    EXPECT_EQ(linesOf(out), (V{kBanner, "Reading sigs...", "Writing random chosen sig..."}));
    EXPECT_EQ(err,
              "wrenpick: run-time stop 3 (Path not be found): creating the active sig file "
              "\"no-dir/ACTIVE.SIG\"\n");
}

// A stream buffer whose reads or writes fail like a broken console.
class BrokenBuf : public std::streambuf {
  protected:
    // No buffer is set, so the first byte written comes here, and eof makes the output stream bad.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // The input functions of a stream turn this exception into badbit, which tells a broken read
    // from a plain end of input.
    int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST_F(WrenpickRun, AFailedConsoleWriteOrReadIsARunTimeStop) {
    BrokenBuf broken;
    std::ostream brokenOut(&broken);
    std::istream brokenIn(&broken);
    std::ostringstream out, err;
    std::istringstream noInput;
    // The folder has no config file, yet err holds the stop alone: the console write fails before
    // the missing file is reported.
    EXPECT_EQ(wrenpick::run(brokenOut, err, noInput), 101);
    EXPECT_EQ(err.str(),
              "wrenpick: run-time stop 101 (Disk write error): writing to the console\n");

    err.str("");
    EXPECT_EQ(wrenpick::run(out, err, brokenIn), 100);  // no SIGSDB.CFG: it waits for Enter
    const V errLines = linesOf(err.str());
    ASSERT_EQ(errLines.size(), 2u) << err.str();
    EXPECT_EQ(errLines[0].rfind("wrenpick: cannot open the configuration file", 0), 0u);
    EXPECT_EQ(errLines[1], "wrenpick: run-time stop 100 (Disk read error): reading from the console");
}

// A wait reads one line at most, and never more than a few KiB of an input without a line end.
TEST_F(WrenpickRun, AWaitReadsABoundedLine) {
    std::ostringstream out, err;
    std::istringstream endless(std::string(1 << 20, 'x'));
    EXPECT_EQ(wrenpick::run(out, err, endless), 1);  // no SIGSDB.CFG: one wait
    EXPECT_LE(endless.tellg(), 4096);
}

// The settings the options give: no waits, no progress lines, the written sig printed.
struct SettingsCase {
    const char* name;
    std::optional<std::string> db;  // the database (nullopt: missing)
    std::optional<std::string> info;
    // Drops the banner and the progress lines; lines about a problem stay.
    bool quiet;
    bool print;
    V lines;          // on the console
    int status;
    std::string printed;  // what --print gave
};

TEST_F(WrenpickRun, TheOptionsSettingsChangeOnlyWhatTheySay) {
    // The sig mixes CR LF, a lone CR and a lone LF; when printed, each becomes one LF. The NUL
    // that closes it in the database is not printed.
    const std::string twoLines = std::string("Veni\r\nvidi\rvici\nend") + '\0';
    const std::string printedTwoLines = "-- \nVeni\nvidi\nvici\nend\n\nA. Writer\nTown\n";
    const V progress = {kBanner, "Reading sigs...", "Writing random chosen sig...",
                        "Finished writing sig file."};
    // A problem still shows "Press return", even though these runs do not wait for it.
    const std::vector<SettingsCase> cases = {
        {"quiet normal run", twoLines, kInfo, true, false, {}, 0, ""},
        {"quiet with a problem", twoLines, std::nullopt, true, false, kNoInfoFile, 0, ""},
        {"quiet, no sigs", "", kInfo, true, false,
         {"Wrenpick:- the sig database holds no sigs, no sig written.", "Press return"}, 1, ""},
        {"print", twoLines, kInfo, false, true, progress, 0, printedTwoLines},
        {"print without e-mail info", twoLines, std::nullopt, false, true,
         concat({{kBanner, "Reading sigs...", "Writing random chosen sig..."}, kNoInfoFile,
                 {"Finished writing sig file."}}),
         0, "-- \nVeni\nvidi\nvici\nend\n\n"},
        {"print, database missing", std::nullopt, kInfo, false, true,
         {kBanner, "Reading sigs...", "ERROR:2 - File could not be found", "press return"}, 1,
         ""},
        {"quiet print", twoLines, kInfo, true, true, {}, 0, printedTwoLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ACTIVE.SIG is removed as well, unlike in the console cases, so that a failed run can be
        // seen to leave none behind.
        for (const char* name : {"SIGS.DB", "EMAIL.INF", "ACTIVE.SIG"}) std::remove(name);
        writeBytes(sigdata::kConfigFileName, kFolderConfig);
        if (c.db) writeBytes("SIGS.DB", *c.db);
        if (c.info) writeBytes("EMAIL.INF", *c.info);
        std::ostringstream console, err, printed;
        std::istringstream in("1\n2\n3\n");
        wrenpick::RunOptions options;
        options.waitForEnter = false;
        options.quiet = c.quiet;
        if (c.print) options.printSig = &printed;
        EXPECT_EQ(wrenpick::run(console, err, in, options), c.status);
        EXPECT_EQ(linesOf(console.str()), c.lines);
        EXPECT_EQ(escaped(printed.str()), escaped(c.printed));
        EXPECT_EQ(in.tellg(), 0) << "a run that does not wait reads nothing";
        if (c.status != 0) {
            EXPECT_FALSE(readBytes("ACTIVE.SIG").has_value());
        }
    }
}

// The sig is printed after the file is in place: a print that fails is a stop, the file written.
TEST_F(WrenpickRun, AFailedPrintIsARunTimeStopAfterTheFileIsWritten) {
    writeBytes(sigdata::kConfigFileName, kFolderConfig);
    writeBytes("SIGS.DB", kSig);
    writeBytes("EMAIL.INF", kInfo);
    BrokenBuf broken;
    std::ostream brokenOut(&broken);
    std::ostringstream console, err;
    std::istringstream in;
    wrenpick::RunOptions options;
    // Only the printing stream is broken. The code 101 is the same as for a failed console write,
    // so the text on err has to tell which output it was.
    options.printSig = &brokenOut;
    EXPECT_EQ(wrenpick::run(console, err, in, options), 101);
    EXPECT_EQ(err.str(),
              "wrenpick: run-time stop 101 (Disk write error): printing the sig on standard "
              "output\n");
    EXPECT_EQ(readBytes("ACTIVE.SIG"), kFull);
}

// With no config file the run reaches its wait and finds no input. It ends with status 1, as after
// a real Enter, where a broken read gives 100.
TEST_F(WrenpickRun, TheEndOfTheInputCountsAsEnter) {
    std::ostringstream out, err;
    std::istringstream empty;
    EXPECT_EQ(wrenpick::run(out, err, empty), 1);
    EXPECT_EQ(linesOf(out.str()).back(), "Press return to exit");
}

}  // namespace
