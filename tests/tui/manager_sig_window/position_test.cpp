#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sig_window_fixture.h"

// Where am I: in browse mode the sig window's bottom frame line shows the current sig's position
// and the count, after every step, delete, random choice and change of database.

namespace wren_test {
namespace {

using namespace wrenlist;

using Position = SigWindowTest;

struct PositionCase {
    const char* name;
    Sigs sigs;
    std::vector<WindowStep> steps;
    std::string note;
};
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

const Sigs kFive = {"A", "B", "C", "D", "E"};

const PositionCase kCases[] = {
    {"BrowseOpensOnTheFirst", kFive, {{Act::OpenBrowse}}, "1 of 5"},
    {"Forward", kFive, {{Act::OpenBrowse}, {Act::Forward}, {Act::Forward}}, "3 of 5"},
    {"Back", kFive, {{Act::OpenBrowse}, {Act::Last}, {Act::Back}}, "4 of 5"},
    {"Last", kFive, {{Act::OpenBrowse}, {Act::Last}}, "5 of 5"},
    {"DeleteInTheMiddleStepsBack",
     kFive,
     {{Act::OpenBrowse}, {Act::Forward}, {Act::Forward}, {Act::Delete}},
     "2 of 4"},
    {"DeleteTheFirst", kFive, {{Act::OpenBrowse}, {Act::Delete}}, "1 of 4"},
    {"DeleteTheOnlyOne", {"A"}, {{Act::OpenBrowse}, {Act::Delete}}, ""},
    {"AnEmptyListShowsNone", {}, {{Act::OpenBrowse}}, ""},
    {"AddModeShowsNone", kFive, {{Act::OpenBrowse}, {Act::OpenAdd}}, ""},
    {"AnAddInAddModeThenBrowsing",
     kFive,
     {{Act::OpenAdd}, {Act::Type, "new"}, {Act::Add}, {Act::OpenBrowse}, {Act::Last}},
     "6 of 6"},
};

class PositionCases : public Position, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionCases, ShowInTheFrame) {
    startWith(GetParam().sigs);
    perform(GetParam().steps);
    EXPECT_EQ(shownNote(), GetParam().note) << harness.screen().line(kWindowTop + 16);
}

INSTANTIATE_TEST_SUITE_P(Steps, PositionCases, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Position, ThousandsAreSeparatedAndTheEndsCountRight) {
    Sigs many;
    for (int i = 0; i < 5000; ++i) many.push_back("sig " + std::to_string(i));
    startWith(many);
    openToBrowse();
    EXPECT_EQ(shownNote(), "1 of 5,000");
    perform(WindowStep{Act::Last});
    EXPECT_EQ(shownNote(), "5,000 of 5,000");
    perform(WindowStep{Act::Back});
    EXPECT_EQ(shownNote(), "4,999 of 5,000");
}

TEST_F(Position, FollowsARandomChoiceAndAnotherDatabase) {
    startWith(kFive);
    openToBrowse();
    for (std::uint64_t seed = 1; seed < 12; ++seed) {
        state().options.randomSeed = [seed] { return seed; };
        chooseRandomSig();
        const std::string c = current();
        const std::size_t at = static_cast<std::size_t>(c[0] - 'A') + 1;
        EXPECT_EQ(shownNote(), std::to_string(at) + " of 5") << "chose " << c;
    }
    // A reload ends on the last sig of the new list.
    switchDatabase("OTHER.DB", {"X", "Y", "Z"});
    EXPECT_EQ(shownNote(), "3 of 3");
    switchDatabase("EMPTY.DB", {});
    EXPECT_EQ(shownNote(), "");
}

TEST_F(Position, KeysAsTheUserPressesThem) {
    startWith(kFive);
    std::vector<std::string> notes;
    const auto note = [&](tv::HeadlessBackend&) { notes.push_back(shownNote()); };
    harness.thenKey(tv::kbF8);
    harness.then(note);
    // From the memo to Forward (the disabled Add sig and Back take no focus), pressed twice.
    harness.thenKey(tv::kbTab);
    harness.thenKey(tv::kbTab);
    harness.thenKey(tv::kbSpace);
    harness.thenKey(tv::kbSpace);
    harness.then(note);
    // Sigs > Add Sig (F6 would select the next window): add mode shows no position.
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    harness.thenText("a");
    harness.then(note);
    app->Run();
    EXPECT_EQ(notes, (std::vector<std::string>{"1 of 5", "3 of 5", ""}));
}

}  // namespace
}  // namespace wren_test
