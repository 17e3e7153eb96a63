#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sig_window_fixture.h"

// Another program (a second copy of wrenlist, a script) rewrote the database while the window
// was open. The next add or delete loads it again, makes its one change on that list, saves, says
// so in one box, and the window shows the list as it now is.

namespace wren_test {
namespace {

const std::vector<std::string> kReloadedBox = {"Corvanel", "The sig database was changed by",
                                               "another program: it was reloaded",
                                               "and your change made again.  Vorbo"};

class ChangedDatabase : public SigWindowTest {
  protected:
    // A whole new file put in place, as a save by another copy does it.
    void otherProgramSaves(const Sigs& sigs) {
        writeSigs("OTHER.TMP", sigs);
        std::rename(file("OTHER.TMP").c_str(), file("SIGS.DB").c_str());
    }
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> titles;
        for (const ShownBox& b : harness.boxes) titles.push_back(b.title);
        return titles;
    }
};

TEST_F(ChangedDatabase, AnAddGoesAfterTheSameSigInTheReloadedList) {
    startWith({"a", "b", "c"});
    openToBrowse();
    perform({{Act::Forward}, {Act::OpenAdd}});  // current: b
    setMemo("mine");
    otherProgramSaves({"x", "a", "b", "c", "y"});

    perform(WindowStep{Act::Add});

    ASSERT_EQ(boxTitles(), Sigs{"Warning"});
    EXPECT_EQ(harness.boxes[0].lines(), kReloadedBox);
    expectWindow({{"x", "a", "b", "mine", "c", "y"}, "mine", "", "A----L"});
}

TEST_F(ChangedDatabase, ADeleteRemovesTheSameSigAndTheWindowShowsTheReloadedList) {
    startWith({"a", "b", "c"});
    openToBrowse();
    perform(WindowStep{Act::Forward});  // current: b
    otherProgramSaves({"x", "a", "b", "c"});

    perform(WindowStep{Act::Delete});

    EXPECT_EQ(boxTitles(), (Sigs{"Confirm", "Warning"}));
    EXPECT_EQ(harness.boxes.back().lines(), kReloadedBox);
    expectWindow({{"x", "a", "c"}, "a", "a", "-BFDHL"});
}

TEST_F(ChangedDatabase, ASigDeletedByTheOtherProgramIsNotDeletedTwice) {
    startWith({"a", "b", "c"});
    openToBrowse();
    perform(WindowStep{Act::Forward});
    otherProgramSaves({"c", "a"});

    perform(WindowStep{Act::Delete});

    EXPECT_EQ(boxTitles(), (Sigs{"Confirm", "Warning"}));
    // The list as the other program left it, on its last sig.
    expectWindow({{"c", "a"}, "a", "a", "-B-DHL"});
}

// Without another program, saves never show the box, however many follow each other.
TEST_F(ChangedDatabase, OwnSavesShowNoBox) {
    startWith({"a"});
    openToAdd();
    for (const char* text : {"one", "two", "three"}) perform({{Act::Type, text}, {Act::Add}});
    openToBrowse();
    perform({{Act::Forward}, {Act::Delete}});
    EXPECT_EQ(boxTitles(), Sigs{"Confirm"});
    expectWindow({{"a", "two", "three"}, "a", "a", "--FDHL"});
}

}  // namespace
}  // namespace wren_test
