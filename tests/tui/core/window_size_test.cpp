// Growing a window by the mouse or by the keyboard keeps it between the smallest window and the
// desktop's right and bottom edges.

#include <functional>

#include "support/test_names.h"
#include "support/tv_test_app.h"
#include "tv/widgets/window.h"

namespace wren_test {
namespace {

using namespace tv;

// The window stands at (10,4)-(40,14) in the 80x23 desktop, which starts at screen row 1; its
// grow corner is at screen cell (39,14).
struct SizeCase {
    const char* name;
    std::function<void(HeadlessBackend&)> input;
    TRect bounds;  // in the desktop
};

void mouseGrowTo(HeadlessBackend& s, int x, int y) {
    s.pushMouse(evMouseDown, 39, 14);
    s.pushMouse(evMouseMove, x, y);
    s.pushMouse(evMouseUp, x, y);
}

void keyboardGrow(HeadlessBackend& s, std::uint16_t key, int times) {
    s.pushCommand(cmResize);
    for (int i = 0; i < times; ++i) s.pushKey(key, kbShift);
    s.pushKey(kbEnter);
}

const SizeCase kSizeCases[] = {
    {"the mouse grows it", [](HeadlessBackend& s) { mouseGrowTo(s, 49, 16); },
     TRect(10, 4, 50, 16)},
    {"the mouse stops at the desktop's edges", [](HeadlessBackend& s) { mouseGrowTo(s, 79, 24); },
     TRect(10, 4, 80, 23)},
    {"the mouse stops at the smallest window", [](HeadlessBackend& s) { mouseGrowTo(s, 12, 6); },
     TRect(10, 4, 26, 10)},
    {"the keyboard stops at the right edge",
     [](HeadlessBackend& s) { keyboardGrow(s, kbRight, 60); }, TRect(10, 4, 80, 14)},
    {"the keyboard stops at the bottom edge",
     [](HeadlessBackend& s) { keyboardGrow(s, kbDown, 30); }, TRect(10, 4, 40, 23)},
    {"the keyboard stops at the smallest window",
     [](HeadlessBackend& s) { keyboardGrow(s, kbLeft, 30); }, TRect(10, 4, 26, 14)},
};

class WindowSize : public TvTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSize, StaysBetweenTheSmallestWindowAndTheDesktopsEdges) {
    auto* window = new TWindow(TRect(10, 4, 40, 14), "W", 1);
    Desktop->Insert(window);
    GetParam().input(*screen);
    run();
    EXPECT_EQ(window->GetBounds(), GetParam().bounds);
}

INSTANTIATE_TEST_SUITE_P(Grow, WindowSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& testCase) {
                             return wren_test::wordsName(testCase.param.name);
                         });

}  // namespace
}  // namespace wren_test
