/*
 * Gives each screen role its colours and its monochrome style from one constant table. ColorOf and
 * MonoOf both go through lookOf, which uses the numeric value of the Attr as the row number, so
 * the rows must stay in the order of the enumeration. A value past the last role gets a plain look
 * instead of a row.
 */
#include "tv/backend/terminal_palette.h"

#include <cstddef>
#include <iterator>

namespace tv {
namespace {

// The two ways of showing one role, side by side in one row. The monochrome style is not derived
// from the colours: FrameIcon and FrameDragging share light green on blue, and only the underline
// bit tells them apart.
struct Look {
    ColorPair color;
    // 0 is plain text. Each style has its own bit, so MenuHot with reverse, bold and underline is
    // 0x01 | 0x02 | 0x04 = 0x07. In menus the plain style marks the selected item, since the
    // normal items around it are reversed.
    std::uint8_t mono;  // kMono* bits
};

using C = Color;

// One row per attribute, in the order of Attr.
constexpr Look kLooks[] = {
    {{C::LightGray, C::Blue}, 0},                                         // Desktop
    {{C::Black, C::LightGray}, kMonoReverse},                             // MenuNormal
    {{C::Red, C::LightGray}, kMonoReverse | kMonoBold | kMonoUnderline},  // MenuHot
    {{C::Black, C::Green}, 0},                                            // MenuSelected
    {{C::Red, C::Green}, kMonoBold | kMonoUnderline},                     // MenuSelectedHot
    {{C::DarkGray, C::LightGray}, kMonoReverse | kMonoDim},               // MenuDisabled
    {{C::DarkGray, C::Green}, kMonoDim},                                  // MenuSelectedDisabled
    {{C::Black, C::LightGray}, kMonoReverse},                             // StatusNormal
    {{C::Red, C::LightGray}, kMonoReverse | kMonoBold | kMonoUnderline},  // StatusHot
    {{C::Black, C::Green}, 0},                                            // StatusSelected
    {{C::Red, C::Green}, kMonoBold | kMonoUnderline},                     // StatusSelectedHot
    {{C::DarkGray, C::LightGray}, kMonoReverse | kMonoDim},               // StatusDisabled
    {{C::LightGray, C::Blue}, 0},                                         // FramePassive
    {{C::White, C::Blue}, kMonoBold},                                     // FrameActive
    {{C::LightGreen, C::Blue}, kMonoBold},                                // FrameIcon
    {{C::LightGreen, C::Blue}, kMonoBold | kMonoUnderline},               // FrameDragging
    {{C::Black, C::LightGray}, 0},                                        // DialogFramePassive
    {{C::White, C::LightGray}, kMonoBold},                                // DialogFrameActive
    {{C::LightGreen, C::LightGray}, kMonoBold},                           // DialogFrameIcon
    {{C::LightGreen, C::LightGray}, kMonoBold | kMonoUnderline},          // DialogFrameDragging
    {{C::Black, C::LightGray}, 0},                                        // DialogInterior
    {{C::Yellow, C::Blue}, 0},                                            // WindowInterior
    {{C::Black, C::LightGray}, 0},                                        // StaticText
    {{C::Black, C::LightGray}, 0},                                        // LabelNormal
    {{C::Yellow, C::LightGray}, kMonoBold | kMonoUnderline},              // LabelHot
    {{C::White, C::LightGray}, kMonoBold},                                // LabelSelected
    {{C::Black, C::Green}, kMonoReverse},                                 // ButtonNormal
    {{C::LightCyan, C::Green}, kMonoReverse | kMonoBold},                 // ButtonDefault
    {{C::White, C::Green}, kMonoBold | kMonoUnderline},                   // ButtonSelected
    {{C::DarkGray, C::Green}, kMonoReverse | kMonoDim},                   // ButtonDisabled
    {{C::Yellow, C::Green}, kMonoReverse | kMonoBold | kMonoUnderline},   // ButtonHot
    {{C::Black, C::LightGray}, 0},                                        // ButtonShadow
    {{C::White, C::Blue}, kMonoReverse},                                  // InputNormal
    {{C::White, C::Green}, 0},                                            // InputSelected
    {{C::LightGreen, C::Blue}, kMonoReverse | kMonoBold},                 // InputArrow
    {{C::Yellow, C::Blue}, 0},                                            // EditorNormal
    {{C::Black, C::Cyan}, kMonoReverse},                                  // EditorSelected
    {{C::Black, C::Cyan}, 0},                                             // MemoNormal
    {{C::White, C::Blue}, kMonoReverse},                                  // MemoSelected
    {{C::Black, C::Cyan}, 0},                                             // ListNormal
    {{C::White, C::Green}, kMonoReverse},                                 // ListFocused
    {{C::Yellow, C::Cyan}, kMonoBold},                                    // ListSelected
    {{C::Blue, C::Cyan}, 0},                                              // ListDivider
    {{C::Blue, C::Cyan}, 0},                                              // ScrollBar
    {{C::Blue, C::Cyan}, 0},                                              // ScrollBarControls
    {{C::Yellow, C::Blue}, 0},                                            // InfoPane
    {{C::Black, C::Green}, kMonoReverse},                                 // HistoryArrow
    {{C::Green, C::LightGray}, 0},                                        // HistorySides
    {{C::DarkGray, C::Black}, kMonoDim},                                  // Shadow
};
// Stops the build when a role is added to Attr without a row, or a row without a role. It compares
// only the counts: two rows in the wrong order still compile and swap the looks of their roles, so
// a new row goes at the same place as its enumerator.
static_assert(std::size(kLooks) == static_cast<std::size_t>(Attr::Count), "one row per attribute");

// What a cell with a value outside Attr shows.
constexpr Look kPlain{{C::LightGray, C::Black}, 0};

// The bounds test keeps a stray value from reading past the table: Shadow is 48 and takes the last
// row, while Count, 49, gets kPlain. Both constants have static lifetime, so the returned
// reference stays valid.
const Look& lookOf(Attr attr) {
    const auto index = static_cast<std::size_t>(attr);
    return index < std::size(kLooks) ? kLooks[index] : kPlain;
}

}  // namespace

// Returns a copy of the pair; a value outside the roles gives light gray on black.
ColorPair ColorOf(Attr attr) {
    return lookOf(attr).color;
}

// For such a value the result is 0, no style bits at all.
std::uint8_t MonoOf(Attr attr) {
    return lookOf(attr).mono;
}

}  // namespace tv
