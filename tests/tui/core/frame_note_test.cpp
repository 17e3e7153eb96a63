// The short text a window shows at the right of its bottom frame line.

#include <string>

#include "support/tv_test_app.h"
#include "tv/widgets/window.h"

namespace wren_test {
namespace {

using namespace tv;

struct NoteCase {
    const char* name;
    int width;
    std::string note;
    std::string bottom;  // the window's bottom row as drawn
};
void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

const NoteCase kNoteCases[] = {
    {"Fits", 30, "12 of 5,000", "╚══════════════ 12 of 5,000 ═╝"},
    {"None", 30, "", "╚════════════════════════════╝"},
    // Two columns of a wide character count as two.
    {"WideCharacters", 20, "日本 1", "╚═════════ 日本 1 ═╝"},
    // Corner, a gap of two, blanks around the text, a gap of one, corner: 8 columns of frame.
    // A cut note would read as another text.
    {"TooLongIsLeftOut", 12, "1,000,000 of 1,000,000", "╚══════════╝"},
    {"FitsExactly", 16, "1,000,000", "╚══ 1,000,000 ═╝"},
    {"TooNarrowForAny", 8, "7 of 9", "╚══════╝"},
};

class FrameNotes : public TvTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(FrameNotes, StandAtTheRightOfTheBottomLine) {
    const NoteCase& c = GetParam();
    auto* w = new TWindow(TRect(0, 0, c.width, 5), "W", wnNoNumber);
    app->InsertWindow(w);
    w->SetFrameNote(c.note);
    refresh();
    EXPECT_EQ(screen->text(0, 5, c.width), c.bottom);
    EXPECT_EQ(screen->attrsAt(0, 5, c.width), std::string(c.width, 'F'))
        << "the note is drawn in the frame's colours";
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameNotes, ::testing::ValuesIn(kNoteCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TvTest, AFrameNoteIsRedrawnWhenItChangesAndFollowsTheFrameStyle) {
    auto* w = new TWindow(TRect(0, 0, 24, 5), "W", wnNoNumber);
    app->InsertWindow(w);
    w->SetFrameNote("1 of 3");
    refresh();
    EXPECT_EQ(screen->text(0, 5, 24), "╚═════════════ 1 of 3 ═╝");
    // A shorter text leaves no trace of the longer one.
    w->SetFrameNote("2 of 3");
    w->SetFrameNote("3");
    refresh();
    EXPECT_EQ(screen->text(0, 5, 24), "╚══════════════════ 3 ═╝");
    // Behind another window the frame is single, the note stays.
    app->InsertWindow(new TWindow(TRect(30, 0, 50, 5), "Front", wnNoNumber));
    refresh();
    EXPECT_EQ(screen->text(0, 5, 24), "└────────────────── 3 ─┘");
    w->SetFrameNote("");
    refresh();
    EXPECT_EQ(screen->text(0, 5, 24), "└──────────────────────┘");
}

}  // namespace
}  // namespace wren_test
