#pragma once

#include <cstdint>

// What a screen cell shows, by role rather than by colour: the terminal backend turns each role
// into colours (or monochrome attributes), and the headless backend into one letter, so tests
// read highlighting as text. The letter of each role is given beside it; roles of different
// views share a letter when they mean the same thing ('n' normal, 'h' hot letter, 's' selected
// or focused, 'd' disabled).

namespace tv {

enum class Attr : std::uint8_t {
    Desktop,               // p  the patterned background
    MenuNormal,            // n
    MenuHot,               // h  hot letter of an item
    MenuSelected,          // s  the highlighted item
    MenuSelectedHot,       // S
    MenuDisabled,          // d
    MenuSelectedDisabled,  // D
    StatusNormal,          // n
    StatusHot,             // h
    StatusSelected,        // s  item under a held mouse button
    StatusSelectedHot,     // S
    StatusDisabled,        // d
    FramePassive,          // f  frame of a window that is not selected
    FrameActive,           // F  frame and title of the selected window
    FrameIcon,             // i  close and zoom icons
    FrameDragging,         // g  frame while the window is moved with the keyboard
    DialogFramePassive,    // f  the same for dialogs (grey windows)
    DialogFrameActive,     // F
    DialogFrameIcon,       // i
    DialogFrameDragging,   // g
    DialogInterior,        // n  background inside a dialog
    WindowInterior,        // w  background inside a plain (blue) window
    StaticText,            // n
    LabelNormal,           // n
    LabelHot,              // h
    LabelSelected,         // s  label of the focused view
    ButtonNormal,          // b
    ButtonDefault,         // B  the default button
    ButtonSelected,        // s  the focused button
    ButtonDisabled,        // d
    ButtonHot,             // h
    ButtonShadow,          // z
    InputNormal,           // t
    InputSelected,         // T  selected text
    InputArrow,            // a  scroll arrows at the ends
    EditorNormal,          // e
    EditorSelected,        // E
    MemoNormal,            // m
    MemoSelected,          // M
    ListNormal,            // l
    ListFocused,           // L  the focused item of a focused list
    ListSelected,          // c  the chosen item
    ListDivider,           // v
    ScrollBar,             // r
    ScrollBarControls,     // R
    InfoPane,              // o
    HistoryArrow,          // y
    HistorySides,          // Y
    Shadow,                // z  cells under a window's shadow
    Count
};

constexpr int kAttrCount = static_cast<int>(Attr::Count);

// The letter the headless backend shows for a role.
char attrLetter(Attr attr);

}  // namespace tv
