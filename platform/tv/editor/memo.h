#pragma once

#include <cstddef>
#include <cstdint>

#include "tv/editor/editor.h"

// An editor for a dialog: Tab moves on to the next control, and the text moves in and out as
// a TMemoData record.

namespace tv {

inline constexpr std::size_t kMemoDataCapacity = 65520;

// A 16-bit byte count and the bytes (no terminator). A memo reads and writes the count and at
// most BufSize() bytes (DataSize() in all), so a record with room for the memo's buffer size
// is enough: TMemoRecord<BufSize>. TMemoData holds the largest text any memo can have.
template <std::size_t Capacity>
struct TMemoRecord {
    std::uint16_t length;
    char buffer[Capacity];
};
using TMemoData = TMemoRecord<kMemoDataCapacity>;

// Where the bytes begin in every record, whatever its capacity.
inline constexpr std::size_t kMemoRecordTextOffset = sizeof(std::uint16_t);

class TMemo : public TEditor {
  public:
    TMemo(const TRect& bounds, std::size_t bufSize);

    void HandleEvent(TEvent& event) override;

    // Writes the length and the bytes of the text.
    void GetData(void* rec) override;
    // Replaces the whole text by the record's bytes (the first BufSize() of them when there
    // are more): cursor at the start, nothing selected, not modified.
    void SetData(const void* rec) override;
    // The count and room for BufSize() bytes.
    std::size_t DataSize() override;

  protected:
    Attr normalAttr() const override { return Attr::MemoNormal; }
    Attr selectedAttr() const override { return Attr::MemoSelected; }
};

}  // namespace tv
