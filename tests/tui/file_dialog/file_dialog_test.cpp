/*
 * Runs a modal TFileDialog on the headless screen against a small directory tree that is made the
 * current directory. A test queues keys, text or clicks, calls runDialog, and checks the command
 * returned, the path written back into name, and the screens recorded. A screen is recorded
 * whenever the input runs out; the backend then closes the innermost dialog with cmCancel, so a
 * test that only wants to look at the dialog simply stops sending input. Input has to be queued
 * before the run, since the call returns only when the dialog has closed.
 */
#include "tv/file_dialog/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_test.h"
#include "support/temp_dir.h"
#include "tv/widgets/history_list.h"

namespace wren_test {
namespace {

using namespace tv;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// Rows are joined with line breaks, so a text is found only when it lies within one row.
bool shows(const std::vector<std::string>& lines, std::string_view text) {
    return joined(lines).find(text) != std::string::npos;
}

// A directory tree as the current directory:
//   other/  sub/ (deeper/, inner.db)  notes.txt  README  sigs.db (3 bytes)
class FileDialogTest : public TuiTest {
  protected:
    void SetUp() override {
        TuiTest::SetUp();
        tree.makeDirs("sub/deeper");
        tree.makeDirs("other");
        tree.put("sub/inner.db");
        tree.put("sigs.db", "abc");
        tree.put("notes.txt");
        tree.put("README");
        // The old directory is saved before the change, so that TearDown can go back to it.
        // Relative names in the tests, such as "locked", then lie in the tree.
        saved = std::filesystem::current_path();
        std::filesystem::current_path(tree.path().string());
        root = tree.path().string();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the process has left the
        // tree by the time its TempDir goes.
        std::filesystem::current_path(saved);
        TuiTest::TearDown();
    }

    // Runs a dialog set up as the programs set theirs up, on the input pushed before. The
    // screen is kept each time the input runs out (the dialog, and any box over it).
    std::uint16_t runDialog(std::string& name) {
        // Indexes into snapshots count from the start of this run. Clearing also ends the life of
        // what lastScreen() returned for an earlier run, so take positions or texts from it before
        // running again. After a run that never ran out of input the list is empty and
        // lastScreen() must not be called.
        snapshots.clear();
        screen->setIdleHook(
            [this](HeadlessBackend& backend) { snapshots.push_back(backend.lines()); });
        // The last argument is the number of the history list; the history test reads the same
        // list with historyCount(1).
        auto* dialog = new TFileDialog("*.*", "Select SigsBase File", "~F~ile name",
                                       fdOKButton | fdOpenButton, 1);
        // name is both input and output: it gives the starting pattern or path and receives the
        // chosen path, but keeps its value on cmCancel.
        const std::uint16_t result = app->ExecuteDialog(dialog, &name);
        screen->setIdleHook(nullptr);
        return result;
    }
    std::uint16_t runDialog(const std::vector<InputStep>& steps, std::string& name) {
        push(steps);
        return runDialog(name);
    }
    // The screen when the dialog last waited for input.
    const std::vector<std::string>& lastScreen() const { return snapshots.back(); }

    // Screen position of a text (its first character), or {-1, -1}.
    TPoint find(const std::vector<std::string>& lines, std::string_view text) const {
        // Rows are searched from the top and the first match wins, so a text that also stands
        // higher up is reported there.
        for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
            const std::size_t at = lines[static_cast<std::size_t>(y)].find(text);
            if (at == std::string::npos) continue;
            // Columns, not bytes: the frame's characters take several bytes each.
            const std::string before = lines[static_cast<std::size_t>(y)].substr(0, at);
            int columns = 0;
            // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. A frame
            // character of the bytes E2 95 91 therefore adds one column: E2 & C0 is C0 and counts,
            // while 95 and 91 both give 80 and do not.
            for (unsigned char c : before) columns += (c & 0xC0) != 0x80;
            return {columns, y};
        }
        return {-1, -1};
    }

    wren_test::TempDir tree;
    std::filesystem::path saved;
    std::string root;
    std::vector<std::vector<std::string>> snapshots;
};

TEST_F(FileDialogTest, ListsTheCurrentDirectoryDirectoriesFirst) {
    std::string name = "*.*";
    // With no input at all the dialog is drawn once, recorded, and then cancelled by the backend.
    EXPECT_EQ(runDialog(name), cmCancel);
    const auto& lines = lastScreen();
    EXPECT_TRUE(shows(lines, "Select SigsBase File")) << joined(lines);
    const TPoint up = find(lines, "../");
    const TPoint other = find(lines, "other/");
    const TPoint sub = find(lines, "sub/");
    const TPoint notes = find(lines, "notes.txt");
    const TPoint readme = find(lines, "README");
    const TPoint sigs = find(lines, "sigs.db");
    // A text not found has y = -1, which would make the row sums below meaningless, so the test
    // stops here.
    ASSERT_GE(up.y, 0) << joined(lines);
    EXPECT_EQ(other.y, up.y + 1);
    EXPECT_EQ(sub.y, up.y + 2);
    EXPECT_EQ(notes.y, up.y + 3);
    // notes.txt comes before README, so case is ignored in the order; by byte values the capital R
    // would come first.
    EXPECT_EQ(readme.y, up.y + 4);
    EXPECT_EQ(sigs.y, up.y + 5);
    EXPECT_TRUE(shows(lines, root + "/*.*")) << joined(lines);
    EXPECT_EQ(name, "*.*");  // cancelled: the data as it was
}

TEST_F(FileDialogTest, WhatTheDialogReturns) {
    struct Case {
        const char* what;
        std::vector<InputStep> steps;
        std::uint16_t result;
        std::string path;  // relative to the tree; "" for unchanged
    };
    // Enter on a directory or a wildcard keeps the dialog open, and the next name is taken
    // relative to the new place: "sub", Enter, "fresh.db", Enter gives /sub/fresh.db. Tab goes
    // from the name line to the list, where typed letters move to the entry that begins with them,
    // so "si" finds sigs.db. The list keeps the focus after entering a directory, which is why
    // "inner" is enough to choose inner.db.
    const Case cases[] = {
        {"a new file typed", {T("new.db"), K(kbEnter)}, cmFileOpen, "/new.db"},
        {"an existing file typed", {T("sigs.db"), K(kbEnter)}, cmFileOpen, "/sigs.db"},
        {"a typed directory, then a file",
         {T("sub"), K(kbEnter), T("fresh.db"), K(kbEnter)},
         cmFileOpen,
         "/sub/fresh.db"},
        {"a typed path through directories",
         {T("sub/deeper/x.db"), K(kbEnter)},
         cmFileOpen,
         "/sub/deeper/x.db"},
        {"a path with . and .. steps", {T("./sub/../sigs.db"), K(kbEnter)}, cmFileOpen, "/sigs.db"},
        {"into a directory and back up by ..",
         {T("sub"), K(kbEnter), T(".."), K(kbEnter), T("README"), K(kbEnter)},
         cmFileOpen,
         "/README"},
        {"a file chosen in the list", {K(kbTab), T("si"), K(kbEnter)}, cmFileOpen, "/sigs.db"},
        {"a directory entered in the list, then a file in it",
         {K(kbTab), T("sub"), K(kbEnter), T("inner"), K(kbEnter)},
         cmFileOpen,
         "/sub/inner.db"},
        {"the list's .. entry",
         {T("sub"), K(kbEnter), K(kbTab), K(kbHome), K(kbEnter), T("notes"), K(kbEnter)},
         cmFileOpen,
         "/notes.txt"},
        {"the focused entry goes into the name line",
         {K(kbTab), T("RE"), K(kbShiftTab), K(kbEnter)},
         cmFileOpen,
         "/README"},
        {"a wildcard, then a file",
         {T("*.db"), K(kbEnter), T("z.db"), K(kbEnter)},
         cmFileOpen,
         "/z.db"},
        {"Esc", {T("new.db"), K(kbEsc)}, cmCancel, ""},
        {"Esc after changing directory", {T("sub"), K(kbEnter), K(kbEsc)}, cmCancel, ""},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, because a run that chooses a file overwrites it.
        std::string name = "*.*";
        EXPECT_EQ(runDialog(c.steps, name), c.result) << c.what;
        EXPECT_EQ(name, c.path.empty() ? "*.*" : root + c.path) << c.what;
    }
}

TEST_F(FileDialogTest, AWildcardFiltersTheFiles) {
    std::string name = "*.*";
    // The input ends after the wildcard's Enter, so the last screen shows the filtered list before
    // the dialog is cancelled.
    runDialog({T("*.db"), K(kbEnter)}, name);
    const auto& lines = lastScreen();
    EXPECT_TRUE(shows(lines, "sigs.db")) << joined(lines);
    EXPECT_TRUE(shows(lines, "sub/")) << joined(lines);  // directories stay
    EXPECT_FALSE(shows(lines, "notes.txt")) << joined(lines);
    EXPECT_FALSE(shows(lines, "README")) << joined(lines);
    EXPECT_TRUE(shows(lines, root + "/*.db")) << joined(lines);
}

TEST_F(FileDialogTest, ADataRecordWithAWildcardStartsThere) {
    std::string name = "sub/*.db";
    runDialog(name);
    const auto& lines = lastScreen();
    EXPECT_TRUE(shows(lines, "inner.db")) << joined(lines);
    EXPECT_TRUE(shows(lines, "deeper/")) << joined(lines);
    // sigs.db matches the pattern too but lies one level up, so its absence shows that the list is
    // that of sub.
    EXPECT_FALSE(shows(lines, "sigs.db")) << joined(lines);
}

TEST_F(FileDialogTest, TheInfoPaneShowsTheFocusedEntry) {
    std::string name = "*.*";
    runDialog({K(kbTab), T("si")}, name);
    const auto& lines = lastScreen();
    const TPoint info = find(lines, root + "/*.*");
    ASSERT_GE(info.y, 0) << joined(lines);
    // The pane's first row holds the directory with the pattern, and the row below it describes
    // the focused entry.
    const std::string& entryRow = lines[static_cast<std::size_t>(info.y + 1)];
    EXPECT_NE(entryRow.find("sigs.db"), std::string::npos) << entryRow;
    // The blanks on both sides keep the 3 from matching a digit inside a longer number, such as a
    // date.
    EXPECT_NE(entryRow.find(" 3  "), std::string::npos) << entryRow;  // the size in bytes
}

TEST_F(FileDialogTest, TheMouseWorksTheList) {
    std::string name = "*.*";
    // This run only finds out where the entries are drawn. Later runs open the same dialog on the
    // same directory, so the positions still hold.
    runDialog(name);
    const TPoint sub = find(lastScreen(), "sub/");
    const TPoint sigs = find(lastScreen(), "sigs.db");
    ASSERT_GE(sub.y, 0);
    // A double click on a directory goes into it; then one on a file chooses it.
    screen->pushClick(sub.x, sub.y);
    screen->pushClick(sub.x, sub.y, meDoubleClick);
    EXPECT_EQ(runDialog(name), cmCancel);
    EXPECT_TRUE(shows(lastScreen(), "inner.db")) << joined(lastScreen());
    // The run before was cancelled, so name is still "*.*" and the new dialog lists the tree's top
    // again, with sigs.db at the position found first.
    screen->pushClick(sigs.x, sigs.y);
    screen->pushClick(sigs.x, sigs.y, meDoubleClick);
    EXPECT_EQ(runDialog(name), cmFileOpen);
    EXPECT_EQ(name, root + "/sigs.db");
}

TEST_F(FileDialogTest, TheButtonsWorkWithTheMouse) {
    std::string name = "*.*";
    runDialog(name);
    const TPoint cancel = find(lastScreen(), "Cancel");
    const TPoint ok = find(lastScreen(), "OK");
    ASSERT_GE(cancel.y, 0);
    ASSERT_GE(ok.y, 0);
    // The text is queued ahead of the click, so it already stands in the name line when the button
    // is pressed: Cancel drops it, OK returns it.
    push({T("typed.db")});
    screen->pushClick(cancel.x, cancel.y);
    EXPECT_EQ(runDialog(name), cmCancel);
    EXPECT_EQ(name, "*.*");
    push({T("typed.db")});
    screen->pushClick(ok.x, ok.y);
    EXPECT_EQ(runDialog(name), cmFileOpen);
    EXPECT_EQ(name, root + "/typed.db");
}

TEST_F(FileDialogTest, AMissingDirectoryIsRefusedWithAMessage) {
    std::string name = "*.*";
    EXPECT_EQ(runDialog({T("missing/x.db"), K(kbEnter)}, name), cmCancel);
    // The input runs out twice: first with the message box in front, which the backend closes,
    // then with the file dialog waiting again. That makes snapshot 0 the box and snapshot 1 the
    // dialog without it.
    ASSERT_GE(snapshots.size(), 2u);
    EXPECT_TRUE(shows(snapshots[0], "No such directory")) << joined(snapshots[0]);
    EXPECT_FALSE(shows(snapshots[1], "No such directory")) << joined(snapshots[1]);
    EXPECT_TRUE(shows(snapshots[1], "Select SigsBase File"));  // still open after the box
    EXPECT_EQ(name, "*.*");
    // A file standing where a directory is asked for is no directory either.
    EXPECT_EQ(runDialog({T("sigs.db/x.db"), K(kbEnter)}, name), cmCancel);
    EXPECT_TRUE(shows(snapshots[0], "No such directory"));
}

TEST_F(FileDialogTest, APathLongerThan79BytesComesBackWhole) {
    const std::string deep = std::string(40, 'd') + "/" + std::string(40, 'e');
    // The directories must exist, or the dialog would refuse the path.
    tree.makeDirs(deep);
    std::string name = "*.*";
    EXPECT_EQ(runDialog({T(deep + "/sigs.db"), K(kbEnter)}, name), cmFileOpen);
    EXPECT_EQ(name, root + "/" + deep + "/sigs.db");
    // The part below root alone has 90 bytes: a slash, 40 + 1 + 40 for the directories and 8 for
    // "/sigs.db". The limit is passed however short root is.
    EXPECT_GT(name.size(), 79u);
}

TEST_F(FileDialogTest, TheChosenPathGoesIntoTheHistory) {
    std::string name = "*.*";
    runDialog({T("sub/inner.db"), K(kbEnter)}, name);
    ASSERT_EQ(historyCount(1), 1u);
    EXPECT_EQ(historyStr(1, 0), root + "/sub/inner.db");
    // The next dialog offers it under the name line.
    name = "*.*";
    // Down opens the history list, the first Enter copies its newest entry into the name line, and
    // the second accepts it.
    EXPECT_EQ(runDialog({K(kbDown), K(kbEnter), K(kbEnter)}, name), cmFileOpen);
    EXPECT_EQ(name, root + "/sub/inner.db");
    // Choosing the same path again does not add a second entry.
    EXPECT_EQ(historyCount(1), 1u);
}

TEST_F(FileDialogTest, AnUnreadableDirectoryShowsAnEmptyList) {
    tree.makeDirs("locked");
    tree.put("locked/secret.db");
    std::filesystem::permissions("locked", std::filesystem::perms::none);
    // Opens the tree's top to other users, since the child may have become one and still has to
    // list and enter it.
    std::filesystem::permissions(root, std::filesystem::perms::all);
    // Root reads every directory: the dialog runs in a child that has given that up.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child reports through its exit status, as a failed expectation there would not reach
        // the parent's results: 0 is the expected screen, 1 means root could not be given up, 2 a
        // wrong screen. It leaves by _exit so that it never returns into the test runner.
        int status = 1;
        // The group has to go first: once the user id is given up, the process may no longer
        // change its group.
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            std::string name = "*.*";
            runDialog({T("locked"), K(kbEnter)}, name);
            const auto& lines = lastScreen();
            const bool ok = shows(lines, "../") && !shows(lines, "secret.db") &&
                            shows(lines, root + "/locked/*.*");
            status = ok ? 0 : 2;
        }
        ::_exit(status);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Gives the owner access again, without which an ordinary user could not list or empty the
    // directory.
    std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace wren_test
