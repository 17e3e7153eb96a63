// A run-time stop or an out-of-memory thrown while a menu or a window drag waits for input
// leaves nothing of the loop behind: the modal top view is the one from before the run, no menu
// box is left in the program, the bar is not lit and no window is still dragging. (A dialog's
// run: screen_test.cpp.)

#include <functional>
#include <new>

#include "platform/files/run_time_stop.h"
#include "support/test_names.h"
#include "support/tv_test_app.h"
#include "tv/menus/menu_box.h"
#include "tv/widgets/window.h"

namespace wren_test {
namespace {

using namespace tv;

// Window "W" at (10,5)-(40,15) on the screen (the desktop starts at row 1).
constexpr TPoint kTitle{20, 5};
constexpr TPoint kGrowCorner{39, 14};

struct StopCase {
    const char* name;
    // Input that brings the program into the loop; the stop comes when the loop next waits.
    std::function<void(HeadlessBackend&)> enter;
};

const StopCase kStopCases[] = {
    {"the File box", [](HeadlessBackend& s) { s.pushKey(kbAltF); }},
    {"the bar after F10", [](HeadlessBackend& s) { s.pushKey(kbF10); }},
    {"the Edit box reached from File",
     [](HeadlessBackend& s) {
         s.pushKey(kbAltF);
         s.pushKey(kbRight);
     }},
    {"the box a held mouse button opened",
     [](HeadlessBackend& s) { s.pushMouse(evMouseDown, 2, 0); }},
    {"a window moved by the keyboard", [](HeadlessBackend& s) { s.pushCommand(cmResize); }},
    {"a window moved by the mouse",
     [](HeadlessBackend& s) { s.pushMouse(evMouseDown, kTitle.x, kTitle.y); }},
    {"a window grown by the mouse",
     [](HeadlessBackend& s) { s.pushMouse(evMouseDown, kGrowCorner.x, kGrowCorner.y); }},
};

enum class Thrown { RunTimeStop, OutOfMemory };

class ModalStop : public TvTest,
                  public ::testing::WithParamInterface<std::tuple<StopCase, Thrown>> {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        window = new TWindow(TRect(10, 4, 40, 14), "W", 1);
        Desktop->Insert(window);
        refresh();
        barBefore = screen->attrs(0);
    }

    // Throws the chosen exception the next time the program waits with nothing queued.
    void throwWhenIdle(Thrown thrown) {
        screen->setIdleHook([thrown](HeadlessBackend&) {
            if (thrown == Thrown::OutOfMemory) throw std::bad_alloc();
            throw files::RunTimeStop(101, "writing the sig database");
        });
    }

    // Nothing the loop set up is left once the exception has left it.
    void expectNothingLeft() {
        EXPECT_EQ(TView::TopView(), nullptr);
        for (TView* v : app->Subviews()) EXPECT_EQ(dynamic_cast<TMenuBox*>(v), nullptr);
        EXPECT_FALSE(window->GetState(sfDragging));
        screen->setIdleHook({});
        refresh();
        EXPECT_EQ(screen->attrs(0), barBefore) << "the bar is still lit";
    }

    TWindow* window = nullptr;
    std::string barBefore;
};

TEST_P(ModalStop, LeavesNoLoopBehind) {
    const auto& [c, thrown] = GetParam();
    c.enter(*screen);
    throwWhenIdle(thrown);
    // One event handled outside the program's run, so that no outer loop puts the top view
    // back on the way out.
    TEvent first;
    app->GetEvent(first);
    if (thrown == Thrown::OutOfMemory) {
        EXPECT_THROW(app->HandleEvent(first), std::bad_alloc);
    } else {
        EXPECT_THROW(app->HandleEvent(first), files::RunTimeStop);
    }
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Loops, ModalStop,
                         ::testing::Combine(::testing::ValuesIn(kStopCases),
                                            ::testing::Values(Thrown::RunTimeStop,
                                                              Thrown::OutOfMemory)),
                         [](const auto& testCase) {
                             const Thrown thrown = std::get<1>(testCase.param);
                             return wren_test::wordsName(std::get<0>(testCase.param).name) +
                                    (thrown == Thrown::OutOfMemory ? "_OutOfMemory"
                                                                   : "_RunTimeStop");
                         });

}  // namespace
}  // namespace wren_test
