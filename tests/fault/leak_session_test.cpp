// A whole wrenlist session on the headless screen, as a process: the about box, adding, browsing,
// deleting and choosing sigs, F9, the locations window, all three file dialogs, the clipboard,
// resizes, and Alt+X. In the sanitizer build LeakSanitizer checks the process at its exit, and a
// leak fails the run.

#include <gtest/gtest.h>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

namespace {

using namespace wren_test;

// What the session does, step by step. Screen positions on 80x25: the sig window's buttons lie on
// row 18 (Add at column 6, Back 28, Forward 39, Delete 50, Choose 61, Last 72).
struct SessionStep {
    const char* what;
    std::vector<std::string> inputs;
};
const SessionStep kSession[] = {
    {"the about box", {"Alt+A"}},
    {"add a sig and close the window", {"F6", "text:A new sig", "Click:6,18", "Alt+F3"}},
    {"browse back, forward, to the last", {"F8", "Click:28,18", "Click:39,18", "Click:72,18"}},
    {"choose the shown sig", {"Click:61,18", "Alt+F3"}},
    {"a random sig", {"F9"}},
    {"the locations window", {"Alt+V", "Alt+F3"}},
    {"a new, empty database", {"F3", "text:OTHER.DB", "Enter"}},
    {"the clipboard in the memo",
     {"F6", "text:first", "Home", "ShiftDel", "ShiftIns", "CtrlIns", "ShiftIns"}},
    {"add that sig", {"text:second", "Click:6,18", "Alt+F3"}},
    {"another active sig file", {"F4", "text:NEW.SIG", "Enter", "F9"}},
    {"the e-mail info file again", {"F5", "text:EMAIL.INF", "Enter"}},
    {"delete, confirmed", {"F8", "Click:50,18"}},
    {"resizes", {"Resize:100x40", "Resize:40x12", "Resize:80x25"}},
    {"the menu's delete, and the end", {"F7", "Alt+X"}},
};

TEST(LeakSession, AWholeSessionEndsCleanlyWithNothingLeaked) {
    wren_test::TempDir temp;
    const fs::path work = fs::canonical(temp.path());
    const std::string oldDb = std::string("one\0two\r\nlines\0three\0", 21);
    wren_test::writeSigFolder(work, oldDb);

    RunOptions options;
    options.cwd = work.string();
    options.timeout = std::chrono::seconds(60);
    std::string asan = "detect_leaks=1";
    if (const char* old = getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
    options.env = {"ASAN_OPTIONS=" + asan};
    std::vector<std::string> argv = {kHeadlessWrenlist};
    for (const SessionStep& step : kSession)
        argv.insert(argv.end(), step.inputs.begin(), step.inputs.end());
    const RunResult run = runProgram(argv, options);

    ASSERT_TRUE(run.exited()) << run.describe();
    EXPECT_EQ(run.status, 0) << run.describe();
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.describe();
    EXPECT_NE(run.out.find("box Information: Corvanel | Wrenlist ver 1.3"), std::string::npos)
        << run.describe();
    EXPECT_NE(run.out.find("box Confirm: Delete this sig"), std::string::npos) << run.describe();
    // What the session did, file by file.
    EXPECT_EQ(escaped(readBytes((work / "SIGS.DB").string()).value_or("(missing)")),
              escaped(oldDb + "A new sig" + '\0'));
    EXPECT_EQ(readBytes((work / "OTHER.DB").string()), "");
    EXPECT_EQ(escaped(readBytes((work / "NEW.SIG").string()).value_or("(missing)")),
              escaped("-- \r\nsecondfirst\r\n\r\nA. Writer\r\n"));
    EXPECT_EQ(readBytes((work / kConfigFileName).string()),
              (work / "OTHER.DB").string() + "\r\n" + (work / "NEW.SIG").string() + "\r\n" +
                  (work / "EMAIL.INF").string() + "\r\n");
    EXPECT_TRUE(debris(work).empty());
}

}  // namespace
