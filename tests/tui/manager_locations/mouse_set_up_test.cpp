#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/locations_window.h"
#include "locations_fixture.h"
#include "tv/app/desktop.h"
#include "tv/widgets/input_line.h"

namespace wren_test {
namespace {

using namespace wrenlist;

// The screen column of a byte offset in a row of UTF-8 text (every character one column wide).
int columnAt(const std::string& row, std::size_t offset) {
    int column = 0;
    for (std::size_t i = 0; i < offset && i < row.size(); ++i) {
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// Clicks the first place on the screen (searched from the top) that shows the text.
void clickOn(tv::HeadlessBackend& b, const std::string& text) {
    for (int y = 0; y < b.size().y; ++y) {
        const std::string row = b.line(y);
        const std::size_t at = row.find(text);
        if (at == std::string::npos) continue;
        b.pushClick(columnAt(row, at) + 1, y);
        return;
    }
    ADD_FAILURE() << "\"" << text << "\" is not on the screen\n" << b.dump();
}

void clickButton(tv::HeadlessBackend& b, const std::string& title) {
    tv::TFileDialog* d = fileDialogInFront();
    tv::TButton* button = d ? buttonOf(*d, title) : nullptr;
    if (!button) {
        ADD_FAILURE() << "no button " << title << "\n" << b.dump();
        return;
    }
    const tv::TPoint p = centreOf(*button);
    b.pushClick(p.x, p.y);
}

using MouseSetUp = LocationsTest;

TEST_F(MouseSetUp, TheMouseAloneSetsTheLocationsWritesASigAndShowsThem) {
    write("SIGS.DB", std::string("Carpe diem", 10) + '\0');
    write("EMAIL.INF", "A. Writer\r\nTown\r\n");
    write("ACTIVE.SIG", "an older sig, longer than the new one\r\n");
    harness.answerAllWith(clickFirstButton);
    std::vector<std::string> shownPaths;
    bool closedByIcon = false;

    auto menuItem = [&](const std::string& item) {
        harness.then([](tv::HeadlessBackend& b) { clickOn(b, "File"); });
        harness.then([item](tv::HeadlessBackend& b) { clickOn(b, item); });
    };
    // The database: a click on the entry, then OK.
    menuItem("Set Sigbase");
    harness.then([&](tv::HeadlessBackend& b) { clickEntry(b, "SIGS.DB"); });
    harness.then([&](tv::HeadlessBackend& b) { clickButton(b, "O~K~"); });
    // The active sig file: a click on the entry, then Open.
    menuItem("Active Sig");
    harness.then([&](tv::HeadlessBackend& b) { clickEntry(b, "ACTIVE.SIG"); });
    harness.then([&](tv::HeadlessBackend& b) { clickButton(b, "~O~pen"); });
    // The e-mail info file: a double click on the entry.
    menuItem("E-mail info file");
    harness.then([&](tv::HeadlessBackend& b) {
        clickEntry(b, "EMAIL.INF");
        clickEntry(b, "EMAIL.INF", tv::meDoubleClick);
    });
    // Choose Sig on the bar writes the active sig file.
    harness.then([](tv::HeadlessBackend& b) { clickOn(b, "Choose Sig"); });
    menuItem("View file locations");
    harness.then([&](tv::HeadlessBackend& b) {
        TLocationsWindow* w = locationsWindow();
        ASSERT_NE(w, nullptr);
        for (tv::TView* v : w->Subviews()) {
            if (auto* line = dynamic_cast<tv::TInputLine*>(v)) shownPaths.push_back(line->Text());
        }
        const tv::TPoint icon = w->MakeGlobal({3, 0});
        b.pushClick(icon.x, icon.y);
    });
    harness.then([&](tv::HeadlessBackend&) { closedByIcon = locationsWindow() == nullptr; });

    run();

    EXPECT_EQ(startUpBoxes, 4u);
    EXPECT_TRUE(harness.boxes.empty()) << harness.boxes.front().text;
    EXPECT_EQ(
        wren_test::escaped(bytes(kConfigFileName).value_or("<none>")),
        wren_test::escaped(configBytes(path("SIGS.DB"), path("ACTIVE.SIG"), path("EMAIL.INF"))));
    EXPECT_EQ(wren_test::escaped(*bytes("ACTIVE.SIG")),
              "-- \\r\\nCarpe diem\\r\\n\\r\\nA. Writer\\r\\nTown\\r\\n");
    EXPECT_EQ(shownPaths,
              (std::vector<std::string>{path("SIGS.DB"), path("ACTIVE.SIG"), path("EMAIL.INF")}));
    EXPECT_TRUE(closedByIcon);
    EXPECT_EQ(commandStates(), std::vector<bool>(5, true));
}

}  // namespace
}  // namespace wren_test
