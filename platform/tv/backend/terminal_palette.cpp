#include "tv/backend/terminal_palette.h"

namespace tv {

ColorPair ColorOf(Attr attr) {
    using C = Color;
    switch (attr) {
        case Attr::Desktop:
            return {C::LightGray, C::Blue};
        case Attr::MenuNormal:
        case Attr::StatusNormal:
            return {C::Black, C::LightGray};
        case Attr::MenuHot:
        case Attr::StatusHot:
            return {C::Red, C::LightGray};
        case Attr::MenuSelected:
        case Attr::StatusSelected:
            return {C::Black, C::Green};
        case Attr::MenuSelectedHot:
        case Attr::StatusSelectedHot:
            return {C::Red, C::Green};
        case Attr::MenuDisabled:
        case Attr::StatusDisabled:
            return {C::DarkGray, C::LightGray};
        case Attr::MenuSelectedDisabled:
            return {C::DarkGray, C::Green};
        case Attr::FramePassive:
            return {C::LightGray, C::Blue};
        case Attr::FrameActive:
            return {C::White, C::Blue};
        case Attr::FrameIcon:
        case Attr::FrameDragging:
            return {C::LightGreen, C::Blue};
        case Attr::DialogFramePassive:
            return {C::Black, C::LightGray};
        case Attr::DialogFrameActive:
            return {C::White, C::LightGray};
        case Attr::DialogFrameIcon:
        case Attr::DialogFrameDragging:
            return {C::LightGreen, C::LightGray};
        case Attr::DialogInterior:
        case Attr::StaticText:
        case Attr::LabelNormal:
            return {C::Black, C::LightGray};
        case Attr::WindowInterior:
            return {C::Yellow, C::Blue};
        case Attr::LabelHot:
            return {C::Yellow, C::LightGray};
        case Attr::LabelSelected:
            return {C::White, C::LightGray};
        case Attr::ButtonNormal:
            return {C::Black, C::Green};
        case Attr::ButtonDefault:
            return {C::LightCyan, C::Green};
        case Attr::ButtonSelected:
            return {C::White, C::Green};
        case Attr::ButtonDisabled:
            return {C::DarkGray, C::Green};
        case Attr::ButtonHot:
            return {C::Yellow, C::Green};
        case Attr::ButtonShadow:
            return {C::Black, C::LightGray};
        case Attr::InputNormal:
            return {C::White, C::Blue};
        case Attr::InputSelected:
            return {C::White, C::Green};
        case Attr::InputArrow:
            return {C::LightGreen, C::Blue};
        case Attr::EditorNormal:
            return {C::Yellow, C::Blue};
        case Attr::EditorSelected:
            return {C::Black, C::Cyan};
        case Attr::MemoNormal:
            return {C::Black, C::Cyan};
        case Attr::MemoSelected:
            return {C::White, C::Blue};
        case Attr::ListNormal:
            return {C::Black, C::Cyan};
        case Attr::ListFocused:
            return {C::White, C::Green};
        case Attr::ListSelected:
            return {C::Yellow, C::Cyan};
        case Attr::ListDivider:
            return {C::Blue, C::Cyan};
        case Attr::ScrollBar:
        case Attr::ScrollBarControls:
            return {C::Blue, C::Cyan};
        case Attr::InfoPane:
            return {C::Yellow, C::Blue};
        case Attr::HistoryArrow:
            return {C::Black, C::Green};
        case Attr::HistorySides:
            return {C::Green, C::LightGray};
        case Attr::Shadow:
            return {C::DarkGray, C::Black};
        case Attr::Count:
            break;
    }
    return {C::LightGray, C::Black};
}

std::uint8_t MonoOf(Attr attr) {
    switch (attr) {
        case Attr::MenuNormal:
        case Attr::StatusNormal:
            return kMonoReverse;
        case Attr::MenuHot:
        case Attr::StatusHot:
            return kMonoReverse | kMonoBold | kMonoUnderline;
        case Attr::MenuSelected:
        case Attr::StatusSelected:
            return 0;
        case Attr::MenuSelectedHot:
        case Attr::StatusSelectedHot:
            return kMonoBold | kMonoUnderline;
        case Attr::MenuDisabled:
        case Attr::StatusDisabled:
            return kMonoReverse | kMonoDim;
        case Attr::MenuSelectedDisabled:
            return kMonoDim;
        case Attr::FrameActive:
        case Attr::DialogFrameActive:
        case Attr::FrameIcon:
        case Attr::DialogFrameIcon:
            return kMonoBold;
        case Attr::FrameDragging:
        case Attr::DialogFrameDragging:
            return kMonoBold | kMonoUnderline;
        case Attr::LabelHot:
            return kMonoBold | kMonoUnderline;
        case Attr::LabelSelected:
            return kMonoBold;
        case Attr::ButtonNormal:
            return kMonoReverse;
        case Attr::ButtonDefault:
            return kMonoReverse | kMonoBold;
        case Attr::ButtonSelected:
            return kMonoBold | kMonoUnderline;
        case Attr::ButtonDisabled:
            return kMonoReverse | kMonoDim;
        case Attr::ButtonHot:
            return kMonoReverse | kMonoBold | kMonoUnderline;
        case Attr::InputNormal:
            return kMonoReverse;
        case Attr::InputSelected:
            return 0;
        case Attr::InputArrow:
            return kMonoReverse | kMonoBold;
        case Attr::EditorSelected:
        case Attr::MemoSelected:
            return kMonoReverse;
        case Attr::ListFocused:
            return kMonoReverse;
        case Attr::ListSelected:
            return kMonoBold;
        case Attr::HistoryArrow:
            return kMonoReverse;
        case Attr::Shadow:
            return kMonoDim;
        default:
            return 0;
    }
}

}  // namespace tv
