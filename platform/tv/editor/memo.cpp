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

// The record may be smaller than TMemoData (room for BufSize() bytes only), so it is read and
// written as bytes, never through a TMemoData.
static_assert(offsetof(TMemoData, buffer) == kMemoRecordTextOffset);

void TMemo::GetData(void* rec) {
    auto* bytes = static_cast<char*>(rec);
    const std::string_view text = Text();
    const auto length = static_cast<std::uint16_t>(text.size());
    std::memcpy(bytes, &length, sizeof length);
    std::memcpy(bytes + kMemoRecordTextOffset, text.data(), text.size());
}

void TMemo::SetData(const void* rec) {
    const auto* bytes = static_cast<const char*>(rec);
    std::uint16_t count = 0;
    std::memcpy(&count, bytes, sizeof count);
    const std::size_t length = std::min<std::size_t>(count, BufSize());
    SetText(std::string_view(bytes + kMemoRecordTextOffset, length));
}

std::size_t TMemo::DataSize() {
    return kMemoRecordTextOffset + BufSize();
}

}  // namespace tv
