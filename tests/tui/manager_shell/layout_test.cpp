/*
 * Checks message boxes row by row, blanks included, against rows built here by centring each
 * expected line in the text area. The table cases start the app with all locations set, call one
 * report function and compare the single box the harness has recorded. The start-up and About
 * tests use the same helpers for boxes whose text wraps. Expected lines are therefore written as
 * they look after wrapping, not as the program passes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "manager/about_box.h"
#include "manager/reports.h"
#include "manager_harness/sig_app_harness.h"
#include "sigdata/version.h"

namespace wren_test {
namespace {

constexpr int kTextWidth = 35;  // a message box's text area is 35 columns by 4 rows

// A row of the text area holding s centred (any odd blank goes to the right).
std::string centred(const std::string& s) {
    // "Corvanel" has 8 characters: (35 - 8) / 2 gives 13 blanks on the left, and the resize below
    // adds 14 on the right. s must be ASCII and no longer than 35 characters, or left could turn
    // negative and the cast would make it huge.
    const int left = (kTextWidth - static_cast<int>(s.size())) / 2;
    std::string row(static_cast<std::size_t>(left), ' ');
    row += s;
    row.resize(kTextWidth, ' ');
    return row;
}

// Fills up with blank rows to four, because the harness records the whole text area. A list longer
// than four is not cut, so it can't match a four-row box.
std::vector<std::string> centredRows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const auto& l : lines) rows.push_back(centred(l));
    while (rows.size() < 4) rows.push_back(std::string(kTextWidth, ' '));
    return rows;
}

struct LayoutCase {
    const char* name;
    // Held as a function because the table is built before any application exists; it may run only
    // after start().
    std::function<void()> show;
    std::string title;
    std::vector<std::string> lines;  // as the rows show them
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Codes 110, 111, 203, -2 and 32767 share one fallback text, while the number itself is still
// shown, sign included. EmailInfoNotOpened fills all four rows, so it needs no padding.
const LayoutCase kLayouts[] = {
    {"IoError5",
     [] { wrenlist::ReportIoError(5); },
     "Error",
     {"Corvanel", "ERROR:5", "File access denied"}},
    {"IoError2",
     [] { wrenlist::ReportIoError(2); },
     "Error",
     {"Corvanel", "ERROR:2", "File could not be found"}},
    {"IoError3",
     [] { wrenlist::ReportIoError(3); },
     "Error",
     {"Corvanel", "ERROR:3", "Path not be found"}},
    {"IoError101",
     [] { wrenlist::ReportIoError(101); },
     "Error",
     {"Corvanel", "ERROR:101", "Disk write error"}},
    {"IoError110",
     [] { wrenlist::ReportIoError(110); },
     "Error",
     {"Corvanel", "ERROR:110", "unknown, no message"}},
    {"IoError111",
     [] { wrenlist::ReportIoError(111); },
     "Error",
     {"Corvanel", "ERROR:111", "unknown, no message"}},
    {"IoError203",
     [] { wrenlist::ReportIoError(203); },
     "Error",
     {"Corvanel", "ERROR:203", "unknown, no message"}},
    {"IoErrorNegative",
     [] { wrenlist::ReportIoError(-2); },
     "Error",
     {"Corvanel", "ERROR:-2", "unknown, no message"}},
    {"IoErrorLargest",
     [] { wrenlist::ReportIoError(32767); },
     "Error",
     {"Corvanel", "ERROR:32767", "unknown, no message"}},
    {"EmailInfoNotOpened",
     [] { wrenlist::ReportEmailInfoNotOpened(); },
     "Warning",
     {"Corvanel", "Error opening e-mail info file -", "No e-mail info added to the end.", "Vorbo"}},
    {"NoSigs",
     [] { wrenlist::ReportNoSigs(); },
     "Warning",
     {"Corvanel", "The sig database holds no sigs -", "no sig written.  Vorbo"}},
};

class BoxLayout : public SigAppTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BoxLayout, ShowsItsLinesCentredAndWrappedAtABlank) {
    // SIGSDB.CFG with every location set, so that start-up shows no box.
    writeLocations({"a sig"});
    start();
    // Start-up boxes land in the same list, so it must be empty here for boxes[0] to be the box of
    // this case.
    ASSERT_TRUE(harness.boxes.empty());

    // No Run() is needed: the box has been shown and recorded by the time the call returns.
    GetParam().show();
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, GetParam().title);
    EXPECT_EQ(harness.boxes[0].rows, centredRows(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using StartUpLayout = SigAppTest;

TEST_F(StartUpLayout, TheLongLastLineOfTheNoConfigBoxWrapsBeforeTheSignOff) {
    start();
    ASSERT_FALSE(harness.boxes.empty());
    // The wraps follow from the width of 35. "Error opening config file - the" has 31 characters,
    // and " file" would make 36. "file locations must be entered." also has 31, and a blank with
    // "Vorbo" would make at least 37.
    EXPECT_EQ(harness.boxes[0].rows, centredRows({"Corvanel", "Error opening config file - the",
                                                  "file locations must be entered.", "Vorbo"}));
}

using AboutBox = SigAppTest;

TEST_F(AboutBox, ShowsTitleVersionWithNoticeAndTheLineAboutTheProgram) {
    writeLocations({"a sig"});
    start();
    wrenlist::ShowAboutBox();
    ASSERT_EQ(harness.boxes.size(), 1u);
    const ShownBox& box = harness.boxes[0];
    EXPECT_EQ(box.title, "Information");

    // Built from the program's own constants, so a new version text needs no change here unless it
    // grows beyond one row.
    const std::string versionWithNotice =
        std::string(sigdata::kVersionLine) + " " + std::string(sigdata::kMakersNotice);
    // Line 3 takes two rows, so line 2 must keep to one for the box to show everything.
    EXPECT_LE(versionWithNotice.size(), static_cast<std::size_t>(kTextWidth));
    // One row for the name, one for the version and two for the wrapped sentence use up all four.
    // "Keeps your sigs; puts one under" has 31 characters, so " every" no longer fits.
    EXPECT_EQ(box.rows, centredRows({"Corvanel", versionWithNotice,
                                     "Keeps your sigs; puts one under", "every mail."}));
}

}  // namespace
}  // namespace wren_test
