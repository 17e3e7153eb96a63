/*
 * Checks wrenlist's editing, undo, import and export from both sides: the text on the screen and
 * the exact bytes in SIGS.DB. A test first writes its own database and starts the program on it
 * through startWith, then sends keys, and ends with leave, which wants exit status 0. Keys go to a
 * separate process, so a test waits for the screen or the file to show a step's result before it
 * relies on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// The built wrenlist in tmux, used as a person would: change a shown sig and save it, take
// changes back, import only what is a sig, export, and type the next sig straight after "Add sig".

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::records;
using wren_test::TmuxSession;
using wren_test::writeBytes;

class ChangesInTmux : public ::testing::Test {
  protected:
    // The database must be on disk before the session starts, since wrenlist runs as soon as its
    // pane does. A setup is passed only when the program needs its own environment; without one
    // the session just gets the directory. The wait for the status line keeps a test's first keys
    // from being sent before the program is drawn.
    void startWith(std::initializer_list<std::string> sigs,
                   const wren_test::SessionSetup* setup = nullptr) {
        wren_test::writeSigFolder(dir.path(), records(sigs));
        const std::string command = wren_test::runNotingStatus(WRENLIST_PATH, "status.txt");
        t = setup ? std::make_unique<TmuxSession>(*setup, command)
                  : std::make_unique<TmuxSession>(dir.path(), command);
        ASSERT_TRUE(t->waitFor({"Alt-X Exit"})) << t->screen();
    }
    // Sigs > Import Sigs..., the dialog open (listing `listed`), the name typed, Enter.
    void importFrom(const std::string& name, std::vector<std::string> listed = {}) {
        t->keys("M-s m");
        // The title is put in front of the names to wait for, so an empty `listed` still waits for
        // the dialog before the name is typed.
        listed.insert(listed.begin(), "Import Sigs From File");
        ASSERT_TRUE(t->waitFor(listed)) << t->screen();
        t->text(name);
        t->keys("Enter");
    }
    void leave() {
        t->keys("M-x");
        EXPECT_EQ(wren_test::waitForStatus(dir.file("status.txt")), "0\n") << t->screen();
    }
    // The placeholder lets a failed comparison tell a missing database from an empty one.
    std::string db() const { return readBytes(dir.file("SIGS.DB")).value_or("(missing)"); }

    // Declared before the session, so it is destroyed after it: the session goes first, while its
    // directory still exists.
    wren_test::TempDir dir;
    std::unique_ptr<TmuxSession> t;
};

TEST_F(ChangesInTmux, AShownSigIsEditedAndSavedWithF2) {
    startWith({"Carpe diem", "Veni vidi vici"});
    t->keys("F8");
    // The blank after "1 of 2" matters: a changed sig shows "1 of 2, changed", which this text
    // does not match.
    ASSERT_TRUE(t->waitFor({"Carpe diem", "1 of 2 "})) << t->screen();
    t->text("Quote: ");
    ASSERT_TRUE(t->waitFor({"Quote: Carpe diem", "1 of 2, changed"})) << t->screen();
    t->keys("F2");
    const std::string saved = records({"Quote: Carpe diem", "Veni vidi vici"});
    // The wait returns what the file holds in the end, so a save that never comes fails here with
    // the real bytes, escaped to be readable.
    EXPECT_EQ(escaped(wren_test::waitForBytes(dir.file("SIGS.DB"), saved)), escaped(saved));
    ASSERT_TRUE(t->waitForGone({"changed"})) << t->screen();
    EXPECT_TRUE(t->waitFor({"1 of 2 "})) << t->screen();
    leave();
}

TEST_F(ChangesInTmux, UndoTakesBackADelete) {
    startWith({"one", "two", "three"});
    t->keys("F8");
    ASSERT_TRUE(t->waitFor({"1 of 3"})) << t->screen();
    t->keys("Tab Tab Enter");  // past the dimmed Add sig and Back: Cancel, Forward
    ASSERT_TRUE(t->waitFor({"2 of 3"})) << t->screen();
    t->keys("M-d");
    ASSERT_TRUE(t->waitFor({"Delete this sig"})) << t->screen();
    t->keys("y");
    EXPECT_EQ(wren_test::waitForBytes(dir.file("SIGS.DB"), records({"one", "three"})),
              records({"one", "three"}));
    t->keys("M-u");
    EXPECT_EQ(wren_test::waitForBytes(dir.file("SIGS.DB"), records({"one", "two", "three"})),
              records({"one", "two", "three"}));
    // The window shows the sig put back.
    EXPECT_TRUE(t->waitFor({"two", "2 of 3"})) << t->screen();
    // Nothing left to take back: Alt+U does nothing.
    t->keys("M-u");
    // Keys are handled in order, so once the first sig is shown the Alt+U before it has been dealt
    // with, and the database read below would show anything it had changed.
    t->keys("F8");
    ASSERT_TRUE(t->waitFor({"one", "1 of 3"})) << t->screen();
    EXPECT_EQ(db(), records({"one", "two", "three"}));
    leave();
}

TEST_F(ChangesInTmux, ImportRefusesAProgramAndAsksBeforeItSaves) {
    startWith({"Carpe diem"});
    const auto program = readBytes("/bin/true");
    ASSERT_TRUE(program.has_value());
    writeBytes(dir.file("true"), *program);
    // One entry of each kind: "Carpe diem" is already in the list, "New one" is new, and the 1300
    // bytes are over the limit of 1200. So the box below offers 1 sig and counts 1 for each reason
    // to skip.
    writeBytes(dir.file("quotes"), "Carpe diem\n%\nNew one\n%\n" + std::string(1300, 'x') + "\n%\n");
    ASSERT_NO_FATAL_FAILURE(importFrom("true"));
    ASSERT_TRUE(t->waitFor({"true holds no sigs:", "it is not a text file."})) << t->screen();
    t->keys("Enter");
    ASSERT_TRUE(t->waitForGone({"holds no sigs"})) << t->screen();
    EXPECT_EQ(db(), records({"Carpe diem"}));

    ASSERT_NO_FATAL_FAILURE(importFrom("quotes"));
    ASSERT_TRUE(t->waitFor({"Import 1 sig from quotes?",
                            "1 over 1200 bytes, 1 already in the list", "Import", "Cancel"}))
        << t->screen();
    // Escape must leave the database as it was; the same import is then started again and accepted
    // with its hot letter.
    t->keys("Escape");
    ASSERT_TRUE(t->waitForGone({"Import 1 sig"})) << t->screen();
    EXPECT_EQ(db(), records({"Carpe diem"}));
    ASSERT_NO_FATAL_FAILURE(importFrom("quotes"));
    ASSERT_TRUE(t->waitFor({"Import 1 sig from quotes?"})) << t->screen();
    t->keys("i");
    const std::string saved = records({"Carpe diem", "New one"});
    EXPECT_EQ(escaped(wren_test::waitForBytes(dir.file("SIGS.DB"), saved)), escaped(saved));
    leave();
}

TEST_F(ChangesInTmux, TheImportDialogReadsTildeAsHomeAndStartsWhereTheLastImportWas) {
    wren_test::SessionSetup setup;
    setup.dir = dir.path();
    std::filesystem::create_directories(dir.path() / "home" / "quotes");
    // HOME points into the test's own directory, so ~/quotes/first means home/quotes/first there
    // and the real home is not touched.
    setup.env.push_back("HOME=" + dir.file("home"));
    writeBytes(dir.file("home/quotes/first"), "First\n%\n");
    writeBytes(dir.file("home/quotes/second"), "Second\n%\n");
    startWith({"A"}, &setup);
    ASSERT_NO_FATAL_FAILURE(importFrom("~/quotes/first"));
    ASSERT_TRUE(t->waitFor({"Import 1 sig from first?"})) << t->screen();
    t->keys("Enter");
    EXPECT_EQ(wren_test::waitForBytes(dir.file("SIGS.DB"), records({"A", "First"})),
              records({"A", "First"}));
    // The next import lists that folder.
    ASSERT_NO_FATAL_FAILURE(importFrom("second", {"second"}));
    ASSERT_TRUE(t->waitFor({"Import 1 sig from second?"})) << t->screen();
    t->keys("Enter");
    EXPECT_EQ(wren_test::waitForBytes(dir.file("SIGS.DB"), records({"A", "First", "Second"})),
              records({"A", "First", "Second"}));
    leave();
}

TEST_F(ChangesInTmux, ExportWritesAQuotationFile) {
    startWith({"Carpe diem", "Two\r\nlines"});
    t->keys("M-s e");
    ASSERT_TRUE(t->waitFor({"Export Sigs To File"})) << t->screen();
    t->text("out.txt");
    t->keys("Enter");
    ASSERT_TRUE(t->waitFor({"2 sigs exported to"})) << t->screen();
    // Each sig is followed by a line with a single %, the last one too, and the CR LF inside the
    // second sig is written as a plain LF. The database keeps its CR LF, as the last check shows.
    EXPECT_EQ(readBytes(dir.file("out.txt")), "Carpe diem\n%\nTwo\nlines\n%\n");
    t->keys("Enter");
    // Over the database: refused.
    t->keys("M-s e");
    ASSERT_TRUE(t->waitFor({"Export Sigs To File"})) << t->screen();
    t->text("SIGS.DB");
    t->keys("Enter");
    ASSERT_TRUE(t->waitFor({"That file is", "the sig database -", "no sigs exported."}))
        << t->screen();
    t->keys("Enter");
    EXPECT_EQ(db(), records({"Carpe diem", "Two\r\nlines"}));
    leave();
}

TEST_F(ChangesInTmux, TheNextSigIsTypedStraightAfterAddSigAndATabShowsAsBlanks) {
    startWith({"a\tb"});
    t->keys("F6");
    ASSERT_TRUE(t->waitFor({"Sig. Window"})) << t->screen();
    t->text("Carpe diem");
    // Tab goes from the text to the button and Enter presses it, which saves the sig without
    // closing the window.
    t->keys("Tab Enter");
    EXPECT_EQ(wren_test::waitForBytes(dir.file("SIGS.DB"), records({"a\tb", "Carpe diem"})),
              records({"a\tb", "Carpe diem"}));
    // Straight on: an 'a' or a blank on the button would have pressed it.
    t->text("Hasta la vista");
    t->keys("Tab Enter");
    const std::string saved = records({"a\tb", "Carpe diem", "Hasta la vista"});
    EXPECT_EQ(escaped(wren_test::waitForBytes(dir.file("SIGS.DB"), saved)), escaped(saved));
    // Cancel, then browse: the tab reaches column 8.
    t->keys("Tab Tab Enter");
    ASSERT_TRUE(t->waitForGone({"Sig. Window"})) << t->screen();
    t->keys("F8");
    ASSERT_TRUE(t->waitFor({"\u2551a       b ", "1 of 3"})) << t->screen();
    leave();
}

}  // namespace
