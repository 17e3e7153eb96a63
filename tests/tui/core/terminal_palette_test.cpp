// The terminal's colours and monochrome stand-ins: what must look different does.

#include "tv/backend/terminal_palette.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace tv;

TEST(TerminalPalette, MonochromeKeepsStatesApart) {
    // Within each group every role must look different from the others.
    const std::vector<std::vector<Attr>> groups = {
        {Attr::MenuNormal, Attr::MenuHot, Attr::MenuSelected, Attr::MenuSelectedHot,
         Attr::MenuDisabled},
        {Attr::StatusNormal, Attr::StatusHot, Attr::StatusSelected, Attr::StatusDisabled},
        {Attr::ButtonNormal, Attr::ButtonDefault, Attr::ButtonSelected, Attr::ButtonDisabled,
         Attr::ButtonHot},
        {Attr::LabelNormal, Attr::LabelHot, Attr::LabelSelected},
        {Attr::InputNormal, Attr::InputSelected},
        {Attr::DialogFramePassive, Attr::DialogFrameActive},
    };
    for (const auto& group : groups) {
        std::set<std::uint8_t> looks;
        for (Attr a : group) looks.insert(MonoOf(a));
        EXPECT_EQ(looks.size(), group.size())
            << "group starting with " << static_cast<int>(group[0]);
    }
    // Disabled differs from normal even on a terminal without dim: the hot letter is not lit.
    EXPECT_NE(MonoOf(Attr::MenuDisabled) & ~kMonoDim, MonoOf(Attr::MenuHot));
}

}  // namespace
