#include "tv/editor/memo.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tv {

TMemo::TMemo(const TRect& bounds, std::size_t bufSize)
    : TEditor(bounds, std::min(bufSize, kMemoDataCapacity)) {}

void TMemo::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown &&
        (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab)) {
        return;
    }
    TEditor::HandleEvent(event);
}

void TMemo::GetData(void* rec) {
    auto* data = static_cast<TMemoData*>(rec);
    const std::string_view text = Text();
    data->length = static_cast<std::uint16_t>(text.size());
    std::memcpy(data->buffer, text.data(), text.size());
}

void TMemo::SetData(const void* rec) {
    const auto* data = static_cast<const TMemoData*>(rec);
    const std::size_t length = std::min<std::size_t>(data->length, BufSize());
    SetText(std::string_view(data->buffer, length));
}

std::size_t TMemo::DataSize() {
    return offsetof(TMemoData, buffer) + BufSize();
}

}  // namespace tv
