/*
 * Runs the sig window's delete through its confirm box and checks the list, the current sig, the
 * memo, the button states and the database together. One table of cases feeds two tests: one
 * accepts the box and compares with the row's expected result, the other declines it and expects
 * the state from before. A last test empties the list by deleting, then adds to it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sig_window_fixture.h"

namespace wren_test {
namespace {

using Lines = std::vector<std::string>;

struct DeleteCase {
    const char* name;
    Sigs sigs;
    // Zero-based and must be below sigs.size(), since the declining test indexes sigs with it; a
    // row therefore needs at least one sig.
    std::size_t shown;  // browsed to before deleting
    Expected expected;
};
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

// Deleting steps backwards: the sig before the deleted one is shown, except after the first.
const DeleteCase kDeleteCases[] = {
    {"FirstOfTwo", {"A", "B"}, 0, {{"B"}, "B", "B", "---DHL"}},
    {"FirstOfThree", {"A", "B", "C"}, 0, {{"B", "C"}, "B", "B", "--FDHL"}},
    {"LastOfThree", {"A", "B", "C"}, 2, {{"A", "B"}, "B", "B", "-B-DHL"}},
    {"LastOfTwo", {"A", "B"}, 1, {{"A"}, "A", "A", "---DHL"}},
    {"MiddleOfThree", {"A", "B", "C"}, 1, {{"A", "C"}, "A", "A", "--FDHL"}},
    {"MiddleOfFour", {"A", "B", "C", "D"}, 2, {{"A", "B", "D"}, "B", "B", "-BFDHL"}},
    {"TheOnlySig", {"only"}, 0, {{}, "(none)", "", "------"}},
};

class DeleteSig : public SigWindowTest, public ::testing::WithParamInterface<DeleteCase> {
  protected:
    // Opening in browse mode makes the first sig current, so index steps forward land on that sig:
    // 2 in A, B, C shows C.
    void browseTo(std::size_t index) {
        openToBrowse();
        for (std::size_t i = 0; i < index; ++i) window().StepForward();
    }
};

TEST_P(DeleteSig, AfterYes) {
    const DeleteCase& c = GetParam();
    startWith(c.sigs);
    browseTo(c.shown);
    window().DeleteCurrentSig();  // the harness answers with Enter: "Yes", the default

    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Confirm");
    EXPECT_EQ(harness.boxes[0].lines(), (Lines{"Delete this sig", "Are you sure?"}));
    expectWindow(c.expected);
}

TEST_P(DeleteSig, NoOrEscChangesNothingAndWritesNothing) {
    const DeleteCase& c = GetParam();
    startWith(c.sigs);
    browseTo(c.shown);
    const std::string statesBefore = states();
    // A save puts a new file in place, so an unchanged inode shows that nothing was written, even
    // where a rewrite would have left the same bytes.
    const ino_t before = dbInode();
    const std::uint16_t answers[] = {tv::kbAltN, 'n', tv::kbEsc};
    for (std::uint16_t answer : answers) {
        SCOPED_TRACE(answer);
        // Boxes accumulate across answers, so without this the count of one below would fail on
        // the second pass.
        harness.boxes.clear();
        harness.answerWith(answer);
        window().DeleteCurrentSig();

        ASSERT_EQ(harness.boxes.size(), 1u);
        expectWindow({c.sigs, c.sigs[c.shown], c.sigs[c.shown], statesBefore});
        EXPECT_EQ(dbInode(), before) << "the database was rewritten";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteSig, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using DeleteAll = SigWindowTest;

// After the only sig is gone, adding mode has nothing to move Last to; the empty database can be
// filled again.
TEST_F(DeleteAll, ThenAddModeKeepsLastDisabledAndAddsToTheEmptyList) {
    startWith({"A", "B"});
    openToBrowse();
    window().DeleteCurrentSig();
    // The first delete left B current, so this one removes the last sig.
    window().DeleteCurrentSig();
    expectWindow({{}, "(none)", "", "------"});
    EXPECT_EQ(db(), "");

    openToAdd();
    EXPECT_EQ(states(), "A-----");
    setMemo("new");
    window().AddMemoAsSig();
    expectWindow({{"new"}, "new", "", "A-----"});
}

}  // namespace
}  // namespace wren_test
