// Message boxes: size and place, titles, buttons, results, the text's centring and wrapping,
// and boxes shown from an application's constructor before Run().

#include "tv/app/message_box.h"

#include "support/tv_test_app.h"

namespace wren_test {
namespace {

using namespace tv;

// The box is 40x9 centred on the 80x23 desktop: screen rows 8..16, columns 20..59; its text area
// is rows 10..13, columns 23..57.
constexpr int kLeft = 20;
// (23 - 9) / 2 is 7 on the desktop, which itself starts at screen row 1; (80 - 40) / 2 gives
// kLeft.
constexpr int kTop = 8;

class MessageBoxTest : public TvTest {
  protected:
    // Shows a box and keeps the screen as it first waits; the result of the box.
    std::uint16_t show(std::string_view text, std::uint16_t flags,
                       std::initializer_list<FormatArg> params = {},
                       std::vector<std::uint16_t> keys = {}) {
        // The hook holds its own copy of keys. They are queued from inside the box's wait, after
        // the screen has been copied, so the picture shows the box before they act.
        screen->setIdleHook([this, keys](HeadlessBackend& s) {
            // A later wait adds nothing, so a test that shows a second box must first set shot =
            // {}; otherwise the old picture stays and the new keys are never queued.
            if (!shot.empty()) return;
            shot.cells = s.screen();
            for (std::uint16_t k : keys) s.pushKey(k);
        });
        return MessageBox(text, flags, params);
    }
    // Reads the four text rows of a 40x9 box, 35 columns wide with their padding, from the picture
    // show() kept.
    std::vector<std::string> textRows() const {
        std::vector<std::string> rows;
        for (int y = kTop + 2; y < kTop + 6; ++y) rows.push_back(shot.text(kLeft + 3, y, 35));
        return rows;
    }
    Snapshot shot;
};

// The expected text row: an odd spare column goes to the right, so "Corvanel" (8 in 35) gets 13
// spaces before it and 14 after. s is measured in bytes, so it must be plain ASCII, and no longer
// than width, because left is cast to an unsigned count.
std::string centred(std::string_view s, int width = 35) {
    const int left = (width - static_cast<int>(s.size())) / 2;
    std::string out(static_cast<std::size_t>(left), ' ');
    out += s;
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

TEST_F(MessageBoxTest, WarningWithCentredLinesAndAWrappedLastLine) {
    // \x03 at the start of a line centres it. It stands in a literal of its own here because C, E
    // and f are hex digits and would be read as part of the escape. The last line is 38 columns,
    // so it breaks before "Vorbo", and the rest stays centred without a second \x03.
    show(
        "\x03"
        "Corvanel\n\x03"
        "Error opening config file - the\n\x03"
        "file locations must be entered.  Vorbo",
        mfWarning | mfOKButton);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.text(kLeft, kTop, 40), "╔═[■]══════════ Warning ═══════════════╗");
    EXPECT_EQ(shot.text(kLeft, kTop + 8, 40), "╚══════════════════════════════════════╝");
    EXPECT_EQ(textRows(), (std::vector<std::string>{
                              centred("Corvanel"),
                              centred("Error opening config file - the"),
                              centred("file locations must be entered."),
                              centred("Vorbo"),
                          }));
    // One OK button, centred, focused.
    EXPECT_EQ(shot.text(kLeft + 15, kTop + 6, 10), "   OK    ▄");
    // The hot letter is the K, and the last column is the button's shadow. Ten columns in a box of
    // 40 leave 15 on the left.
    EXPECT_EQ(shot.attrs(kLeft + 15, kTop + 6, 10), "sssshssssz");
}

TEST_F(MessageBoxTest, ALargerBoxGivesItsTextMoreRoomAndKeepsItsButtonsAtTheBottom) {
    // MessageBoxRect is called directly, so this hook takes the place of the one in show().
    screen->setIdleHook([this](HeadlessBackend& s) {
        if (shot.empty()) shot.cells = s.screen();
    });
    // 52x11 centred on the 80x23 desktop: rows 7..17, columns 14..65; text rows 9..14.
    MessageBoxRect(TRect(0, 0, 52, 11), "one\ntwo\nthree\nfour\nfive\nsix\nseven",
                   mfInformation | mfOKButton);
    ASSERT_FALSE(shot.empty());
    // The frame's corners where the larger box has them.
    EXPECT_EQ(shot.text(14, 7, 1) + shot.text(65, 7, 1), "╔╗");
    // The far corners are origin plus size less one: 14 + 52 - 1 = 65 and 7 + 11 - 1 = 17.
    EXPECT_EQ(shot.text(14, 17, 1) + shot.text(65, 17, 1), "╚╝");
    EXPECT_NE(shot.text(14, 7, 52).find(" Information "), std::string::npos);
    // Six rows of text, 47 columns wide; the seventh line does not fit.
    std::vector<std::string> rows;
    // The text area is five less than the box both ways, as in the 40x9 box: 52 - 5 = 47 columns
    // and 11 - 5 = 6 rows.
    for (int y = 9; y < 15; ++y) rows.push_back(shot.text(17, y, 47));
    const auto left = [](std::string s) {
        s.resize(47, ' ');
        return s;
    };
    EXPECT_EQ(rows, (std::vector<std::string>{left("one"), left("two"), left("three"), left("four"),
                                              left("five"), left("six")}));
    // The button row is again the third from the bottom, 7 + 11 - 3 = 15, and (52 - 10) / 2 = 21
    // centres the button.
    EXPECT_EQ(shot.text(14 + 21, 15, 10), "   OK    ▄");
}

TEST_F(MessageBoxTest, UncentredLinesStartAtTheLeftAndLongWordsAreCut) {
    // The 40 x's have no space to break at, so they are cut at 35 and the other 5 go on the fourth
    // and last row.
    show("left\n\x03mid\n" + std::string(40, 'x'), mfInformation | mfOKButton);
    EXPECT_EQ(textRows(), (std::vector<std::string>{
                              "left" + std::string(31, ' '),
                              centred("mid"),
                              std::string(35, 'x'),
                              "xxxxx" + std::string(30, ' '),
                          }));
}

TEST_F(MessageBoxTest, FormatsIntegersAndStrings) {
    // Parameters fill %d and %s in order, and before the centring: "ERROR:5" is placed by its 7
    // characters, not by the 8 of "ERROR:%d".
    show(
        "\x03"
        "Corvanel\n\x03"
        "ERROR:%d\n\x03%s",
        mfError | mfOKButton, {std::int32_t{5}, std::string("File access denied")});
    EXPECT_EQ(shot.text(kLeft, kTop, 40), "╔═[■]═══════════ Error ════════════════╗");
    EXPECT_EQ(textRows()[1], centred("ERROR:5"));
    EXPECT_EQ(textRows()[2], centred("File access denied"));
}

// title doubles as the test's name in the suite below, so it must be made of characters a test
// name can hold, without spaces.
struct TypeCase {
    std::uint16_t flags;
    const char* title;
};

class MessageBoxTitles : public MessageBoxTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(MessageBoxTitles, NameTheType) {
    show("x", GetParam().flags | mfOKButton);
    EXPECT_NE(shot.row(kTop).find(std::string(" ") + GetParam().title + " "), std::string::npos)
        << shot.row(kTop);
}

INSTANTIATE_TEST_SUITE_P(Types, MessageBoxTitles,
                         ::testing::Values(TypeCase{mfWarning, "Warning"},
                                           TypeCase{mfError, "Error"},
                                           TypeCase{mfInformation, "Information"},
                                           TypeCase{mfConfirmation, "Confirm"}),
                         [](const auto& testCase) { return std::string(testCase.param.title); });

TEST_F(MessageBoxTest, ConfirmationWithYesAndNo) {
    EXPECT_EQ(show("\x03"
                   "Delete this sig\n\x03"
                   "Are you sure?",
                   mfConfirmation | mfYesButton | mfNoButton, {}, {kbEnter}),
              cmYes);
    // Two buttons of 10 columns with 2 between them make 22, which leaves 9 on either side.
    EXPECT_EQ(shot.text(kLeft + 9, kTop + 6, 22), "   Yes   ▄     No    ▄");
    shot = {};
    EXPECT_EQ(show("x", mfConfirmation | mfYesButton | mfNoButton, {}, {'n'}), cmNo);
    shot = {};
    // Esc answers cmCancel even though the box has no Cancel button.
    EXPECT_EQ(show("x", mfConfirmation | mfYesButton | mfNoButton, {}, {kbEsc}), cmCancel);
    shot = {};
    // Enter presses the focused button, which is No after one Tab, not the Yes it gave above.
    EXPECT_EQ(show("x", mfConfirmation | mfYesButton | mfNoButton, {}, {kbTab, kbEnter}), cmNo);
}

TEST_F(MessageBoxTest, ClickOnAButton) {
    screen->setIdleHook([](HeadlessBackend& s) {
        // The No button takes up columns 21..30 of the box, so 25 is inside it.
        s.pushClick(kLeft + 25, kTop + 6);  // "No"
        // The hook removes itself, so later waits add no second click.
        s.setIdleHook(nullptr);
    });
    EXPECT_EQ(MessageBox("x", mfConfirmation | mfYesButton | mfNoButton), cmNo);
}

// A test or driver tells the box by its type, whatever its title, and finds its text there; a
// dialog of the program's own, even one titled like a box, is none.
TEST_F(MessageBoxTest, TheBoxInFrontIsAMessageBoxDialogWithItsText) {
    const TMessageBoxDialog* seen = nullptr;
    std::string seenText;
    screen->setIdleHook([&](HeadlessBackend& s) {
        // Null when the view in front is of another type. The text is copied during the wait;
        // after the box has ended, seen is only compared with null.
        seen = dynamic_cast<const TMessageBoxDialog*>(TView::TopView());
        if (seen) seenText = seen->MessageText().Text;
        s.pushKey(kbEnter);
        s.setIdleHook(nullptr);
    });
    MessageBox("Disk %d", mfError | mfOKButton, {101});
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seenText, "Disk 101");

    const TDialog lookalike(TRect(0, 0, 40, 9), "Error");
    // The cast starts from TView, as it does from TopView() above, so the object's run-time type
    // decides and the matching title and size do not.
    EXPECT_EQ(dynamic_cast<const TMessageBoxDialog*>(static_cast<const TView*>(&lookalike)),
              nullptr);
}

// Boxes shown from the constructor, before Run(), as a program's start-up does.
class StartUpApp : public TestApp {
  public:
    explicit StartUpApp(std::vector<std::uint16_t>& results) {
        results.push_back(MessageBox("\x03one", mfWarning | mfOKButton));
        results.push_back(MessageBox("\x03two", mfWarning | mfOKButton));
    }
};

TEST(MessageBoxStartUp, BoxesFromTheConstructorRunOneAfterTheOther) {
    auto screen = HeadlessBackend::Install(80, 25);
    std::vector<std::string> seen;
    // Set before the application exists, because the boxes run inside its constructor. Each wait
    // notes the first text row and answers with Enter, so two entries in seen mean that each box
    // waited once.
    screen->setIdleHook([&](HeadlessBackend& s) {
        seen.push_back(s.text(kLeft + 3, kTop + 2, 35));
        s.pushKey(kbEnter);
    });
    std::vector<std::uint16_t> results;
    {
        StartUpApp app(results);
        // Waits inside Run() must not add to seen or queue more Enters.
        screen->setIdleHook(nullptr);
        app.Run();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{centred("one"), centred("two")}));
    EXPECT_EQ(results, (std::vector<std::uint16_t>{cmOK, cmOK}));
}

TEST(MessageBoxWithoutDesktop, ReturnsCancel) {
    // A plain TEST without the fixture, so no application has made a desktop for the box.
    EXPECT_EQ(MessageBox("x", mfOKButton), cmCancel);
}

}  // namespace
}  // namespace wren_test
