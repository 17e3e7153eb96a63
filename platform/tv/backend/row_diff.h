#pragma once

#include <vector>

#include "tv/core/cell_buffer.h"

// Which cells differ between the last flushed grid and the new one, row by row, as runs of
// columns; a flush sends only those.

namespace tv {

struct RowSpan {
    int y;
    int x0;  // first changed column
    int x1;  // one past the last changed column
};

// Grids of different sizes differ everywhere. A changed run is widened so that it never starts
// or ends inside a wide character.
std::vector<RowSpan> ChangedSpans(const CellBuffer& before, const CellBuffer& after);

}  // namespace tv
