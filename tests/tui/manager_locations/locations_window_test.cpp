/*
 * Plays key presses through the running program on a headless screen and checks the window that
 * opens, its texts and its place among other windows. Each test queues its steps first, then run()
 * works through them in order, and values the steps copied into locals are compared afterwards. A
 * key pushed in one step takes effect before a later step looks, so a press and the check of its
 * result are kept in separate steps. The steps capture locals by reference, which is sound because
 * run() is called in the same scope.
 */
#include "manager/locations_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/sig_window.h"
#include "locations_fixture.h"
#include "tv/app/desktop.h"
#include "tv/editor/memo.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"
#include "tv/widgets/window.h"

namespace wren_test {
namespace {

using namespace wrenlist;

int locationsWindowsOnDesktop() {
    int n = 0;
    // The comparison adds 1 for a TLocationsWindow and 0 for other views, so one such window among
    // three views gives 1.
    for (tv::TView* v : tv::Desktop->Subviews()) n += dynamic_cast<TLocationsWindow*>(v) != nullptr;
    return n;
}

// The desktop's frontmost visible window.
tv::TView* frontWindow() {
    // Searched from the end, where the front view is taken to be. Hidden views are passed over, so
    // null means that nothing on the desktop is visible.
    const auto& views = tv::Desktop->Subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->GetState(tv::sfVisible)) return *it;
    }
    return nullptr;
}

// The texts come in subview order: database, active sig file, e-mail info file. Labels fail the
// cast and are left out. Callers dereference locationsWindow() for the argument, so the window has
// to be open by then.
std::vector<std::string> lineTexts(TLocationsWindow& w) {
    std::vector<std::string> out;
    for (tv::TView* v : w.Subviews()) {
        if (auto* line = dynamic_cast<tv::TInputLine*>(v)) out.push_back(line->Text());
    }
    return out;
}

// Only queues the key; the window can be looked up in a later step, not right after this call.
void pressAltV(tv::HeadlessBackend& b) {
    b.pushKey(tv::kbAltV, tv::kbAltShift);
}

using LocationsWindow = LocationsTest;

TEST_F(LocationsWindow, IsBuiltAsTheLayoutSays) {
    // Rectangles are left, top, right, bottom with the last two exclusive: {19, 2, 69, 3} is 50
    // columns wide and one row high.
    struct Row {
        tv::TRect line;
        tv::TRect label;
        const char* caption;
    };
    const Row rows[] = {
        {{19, 2, 69, 3}, {1, 2, 18, 3}, "SigBase file:"},
        {{19, 3, 69, 4}, {1, 3, 18, 4}, "Active sig file:"},
        {{19, 4, 69, 5}, {1, 4, 18, 5}, "E-mail inf file:"},
    };
    TLocationsWindow* shown = nullptr;
    // Copied inside the step, while the window is showing, because the rows are searched after
    // run() has returned.
    std::vector<std::string> screen;
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend& b) {
        shown = locationsWindow();
        screen = b.lines();
        // A failed ASSERT in a step leaves only that lambda, not the test. It still has to come
        // first here, as the lines below dereference the pointer.
        ASSERT_NE(shown, nullptr);
        // Three lines, each followed by its label. Line i is subview 2 * i and its label 2 * i +
        // 1, so i = 2 reads 4 and 5, and the size must be settled before the loop indexes.
        ASSERT_EQ(shown->Subviews().size(), 6u);
        EXPECT_EQ(shown->Title, "View Locations");
        EXPECT_EQ(shown->Size, (tv::TPoint{70, 7}));
        // The origin follows from the size: (80 - 70) / 2 = 5 and (23 - 7) / 2 = 8.
        EXPECT_TRUE(shown->Options & tv::ofCentered);
        // Centred on the 80 by 23 desktop.
        EXPECT_EQ(shown->Origin, (tv::TPoint{5, 8}));
        EXPECT_EQ(frontWindow(), shown);
        EXPECT_EQ(tv::Desktop->Current, shown);
        for (int i = 0; i < 3; ++i) {
            auto* line = dynamic_cast<tv::TInputLine*>(shown->Subviews()[2 * i]);
            auto* label = dynamic_cast<tv::TLabel*>(shown->Subviews()[2 * i + 1]);
            ASSERT_NE(line, nullptr) << i;
            ASSERT_NE(label, nullptr) << i;
            EXPECT_EQ(line->GetBounds(), rows[i].line) << i;
            EXPECT_EQ(line->MaxLen, 150) << i;
            EXPECT_EQ(label->GetBounds(), rows[i].label) << i;
            EXPECT_EQ(label->Text, rows[i].caption) << i;
            // Compared by identity, so a label tied to another row's line fails even when its text
            // and place are right.
            EXPECT_EQ(label->Link, line) << i;
        }
        // No buttons.
        EXPECT_EQ(buttonOf(*shown, "O~K~"), nullptr);
    });

    run();

    // Catches a step that never ran or found no window, which would otherwise leave its checks
    // unmade.
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(std::find_if(screen.begin(), screen.end(),
                           [](const std::string& r) { return r.find("View Locations") != r.npos; }),
              screen.end());
    for (const Row& row : rows) {
        EXPECT_NE(std::find_if(screen.begin(), screen.end(),
                               [&](const std::string& r) { return r.find(row.caption) != r.npos; }),
                  screen.end())
            << row.caption;
    }
}

TEST_F(LocationsWindow, ShowsTheWarningsWhereNoLocationIsSet) {
    std::vector<std::string> texts;
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend&) { texts = lineTexts(*locationsWindow()); });

    run();

    EXPECT_EQ(texts, (std::vector<std::string>{
                         "WARNING! NOT DEFINED - A Sigs DB must be used to get the quotes from",
                         "WARNING! NOT DEFINED - An active sig file must be selected",
                         "WARNING! NOT DEFINED - Sig will have no e-mail/other info added"}));
}

// mail/EMAIL.INF is not created here, yet its path is expected: the warning stands for an empty
// location, not for an absent file.
TEST_F(LocationsWindow, ShowsThePathsAndWarnsOnlyWhereOneIsMissing) {
    write(kConfigFileName, configBytes("SIGS.DB", "", "mail/EMAIL.INF"));
    write("SIGS.DB", "");
    std::vector<std::string> texts;
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend&) { texts = lineTexts(*locationsWindow()); });

    run();

    EXPECT_EQ(texts, (std::vector<std::string>{
                         "SIGS.DB", "WARNING! NOT DEFINED - An active sig file must be selected",
                         "mail/EMAIL.INF"}));
}

TEST_F(LocationsWindow, OpensOnceAndComesToTheFrontWhenAskedAgain) {
    write(kConfigFileName, configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"));
    write("SIGS.DB", records({"a sig"}));
    TLocationsWindow* first = nullptr;
    tv::TWindow* other = nullptr;
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend& b) {
        first = locationsWindow();
        pressAltV(b);
    });
    harness.then([&](tv::HeadlessBackend&) {
        EXPECT_EQ(locationsWindowsOnDesktop(), 1);
        EXPECT_EQ(locationsWindow(), first);
        // Another window in front of it.
        other = app->InsertWindow(new tv::TWindow(tv::TRect(0, 0, 75, 20), "Other", 1));
        // Has to hold before the next press; with the locations window still in front, the last
        // step would pass without anything being raised.
        ASSERT_EQ(frontWindow(), other);
    });
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend&) {
        EXPECT_EQ(locationsWindowsOnDesktop(), 1);
        EXPECT_EQ(frontWindow(), first);
        EXPECT_EQ(tv::Desktop->Current, first);
        // The other window must be covered, not closed, by the raise.
        EXPECT_TRUE(tv::Desktop->Contains(other));
    });

    run();

    ASSERT_NE(first, nullptr);
}

TEST_F(LocationsWindow, ComesToTheFrontFromBehindTheSigWindow) {
    write(kConfigFileName, configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"));
    write("SIGS.DB", records({"a sig"}));
    TLocationsWindow* locations = nullptr;
    harness.thenKey(tv::kbF8);  // the sig window
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend& b) {
        locations = locationsWindow();
        ASSERT_EQ(frontWindow(), locations);
        b.pushKey(tv::kbF6);  // the next window: the sig window comes forward
    });
    harness.then([&](tv::HeadlessBackend& b) {
        ASSERT_NE(sigWindow(), nullptr);
        // Confirms that F6 really put the locations window behind, so the next press has something
        // to do.
        ASSERT_EQ(frontWindow(), sigWindow());
        pressAltV(b);
    });
    harness.then([&](tv::HeadlessBackend&) {
        EXPECT_EQ(frontWindow(), locations);
        EXPECT_EQ(locationsWindowsOnDesktop(), 1);
        EXPECT_TRUE(tv::Desktop->Contains(sigWindow()));
    });

    run();

    ASSERT_NE(locations, nullptr);
}

TEST_F(LocationsWindow, TakesItsTextsWhenBuiltAndNewOnesAfterReopening) {
    std::vector<std::string> whileOpen;
    std::vector<std::string> reopened;
    TLocationsWindow* first = nullptr;
    harness.then(pressAltV);
    harness.then([&](tv::HeadlessBackend&) { first = locationsWindow(); });
    // Sets the active sig file while the locations window stays open.
    choose(tv::kbF4, "ACTIVE.SIG");
    harness.then([&](tv::HeadlessBackend& b) {
        whileOpen = lineTexts(*locationsWindow());
        b.pushKey(tv::kbAltF3);  // closes it
    });
    harness.then([&](tv::HeadlessBackend& b) {
        // With the old window gone, the next press has to build a new one instead of raising the
        // old one with its old texts.
        EXPECT_EQ(locationsWindowsOnDesktop(), 0);
        pressAltV(b);
    });
    harness.then([&](tv::HeadlessBackend&) {
        reopened = lineTexts(*locationsWindow());
        EXPECT_EQ(locationsWindowsOnDesktop(), 1);
    });

    run();

    ASSERT_EQ(whileOpen.size(), 3u);
    // The location is already set at this point, but the open window keeps the text it was built
    // with.
    EXPECT_EQ(whileOpen[1], "WARNING! NOT DEFINED - An active sig file must be selected");
    ASSERT_EQ(reopened.size(), 3u);
    EXPECT_EQ(reopened[1], path("ACTIVE.SIG"));
}

TEST_F(LocationsWindow, EditingALineChangesNoLocation) {
    write(kConfigFileName, configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"));
    write("SIGS.DB", "");
    std::vector<std::string> texts;
    harness.then(pressAltV);
    harness.then([](tv::HeadlessBackend& b) {
        // The keys are queued together and handled in order. Typing replaces the old text of a
        // line, and X is expected in the second line, so Enter must leave the focus where it is
        // and Tab alone moves it.
        b.pushText("OTHER.DB");
        b.pushKey(tv::kbEnter);
        b.pushKey(tv::kbTab);
        b.pushText("X");
    });
    harness.then([&](tv::HeadlessBackend&) { texts = lineTexts(*locationsWindow()); });

    run();

    EXPECT_EQ(texts, (std::vector<std::string>{"OTHER.DB", "X", "EMAIL.INF"}));
    // Both the program's state and the saved file are compared, since an edit could reach either
    // one without the other.
    EXPECT_EQ(state().SigsDbPath, "SIGS.DB");
    EXPECT_EQ(state().ActiveSigPath, "ACTIVE.SIG");
    EXPECT_EQ(*bytes(kConfigFileName), configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"));
}

TEST_F(LocationsWindow, ALongPathScrollsWithinItsLine) {
    // 40 + 1 + 34 + 3 = 78 characters: more than the line can show, but under its limit of 150.
    const std::string longName = std::string(40, 'a') + "/" + std::string(34, 'b') + ".DB";
    ASSERT_EQ(longName.size(), 78u);
    write(kConfigFileName, configBytes(longName, "ACTIVE.SIG", "EMAIL.INF"));
    std::string text;
    std::string atStart;
    std::string atEnd;
    // Leaves out the first and last column of the line, so 50 columns give 48 characters of text.
    auto shownPart = [](tv::HeadlessBackend& b, tv::TView& line) {
        const tv::TPoint at = line.MakeGlobal({1, 0});
        return b.text(at.x, at.y, line.Size.x - 2);
    };
    harness.then(pressAltV);
    // Home first, so that the part read next does not depend on where the line stands when the
    // window opens.
    harness.then([](tv::HeadlessBackend& b) { b.pushKey(tv::kbHome); });
    harness.then([&](tv::HeadlessBackend& b) {
        auto* line = dynamic_cast<tv::TInputLine*>(locationsWindow()->Subviews()[0]);
        text = line->Text();
        atStart = shownPart(b, *line);
        b.pushKey(tv::kbEnd);
    });
    harness.then(
        [&](tv::HeadlessBackend& b) { atEnd = shownPart(b, *locationsWindow()->Subviews()[0]); });

    run();

    EXPECT_EQ(text, longName);
    // The first 48 characters are the 40 a's, the slash and 7 of the b's.
    EXPECT_EQ(atStart, longName.substr(0, 48));
    // The end shows, with the cursor's column after it.
    EXPECT_NE(atEnd.find(std::string(34, 'b') + ".DB"), std::string::npos) << atEnd;
}

// An open sig window follows a change of database (its buttons, and the memo when there is a sig
// to show), and nothing follows a missing current sig.
TEST_F(LocationsWindow, AnOpenSigWindowFollowsAnotherDatabase) {
    write(kConfigFileName, configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF"));
    write("SIGS.DB", records({"one", "two"}));
    // Both start as true, so the checks for false after the run fail if the step is not reached or
    // leaves at its ASSERT.
    bool forwardOnEmpty = true;
    bool deleteOnEmpty = true;
    harness.thenKey(tv::kbF8);
    // No such file was written, so choosing the name is expected to create an empty database.
    choose(tv::kbF3, "EMPTY.DB");
    harness.then([&](tv::HeadlessBackend& b) {
        ASSERT_EQ(state().SigCurrent, nullptr);
        forwardOnEmpty = tv::TView::CommandEnabled(cmSigForward);
        deleteOnEmpty = tv::TView::CommandEnabled(cmSigDelete);
        // The window's buttons by key do nothing harmful on the empty list.
        b.pushKey(tv::kbAltD, tv::kbAltShift);
        b.pushKey(tv::kbAltB, tv::kbAltShift);
    });
    choose(tv::kbF3, "SIGS.DB");

    run();

    EXPECT_FALSE(forwardOnEmpty);
    EXPECT_FALSE(deleteOnEmpty);
    ASSERT_NE(SigMemo, nullptr);
    // The last record is current after loading. With "one" before it and none after, going back is
    // enabled and going forward is not.
    EXPECT_EQ(std::string(SigMemo->Text()), "two");
    EXPECT_TRUE(tv::TView::CommandEnabled(cmSigBack));
    EXPECT_FALSE(tv::TView::CommandEnabled(cmSigForward));
    EXPECT_EQ(bytes("EMPTY.DB"), "");
    EXPECT_EQ(bytes("ACTIVE.SIG"), std::nullopt);
}

}  // namespace
}  // namespace wren_test
