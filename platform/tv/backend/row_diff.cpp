/*
 * Compares two grids row by row and lists the runs to send, or each whole row when the sizes
 * differ.
 */
#include "tv/backend/row_diff.h"

namespace tv {

std::vector<RowSpan> ChangedSpans(const CellBuffer& before, const CellBuffer& after) {
    std::vector<RowSpan> spans;
    const int w = after.width();
    const bool sameSize = before.width() == w && before.height() == after.height();
    for (int y = 0; y < after.height(); ++y) {
        if (!sameSize) {
            if (w > 0) spans.push_back({y, 0, w});
            continue;
        }
        const TCell* a = before.row(y);
        const TCell* b = after.row(y);
        int x = 0;
        while (x < w) {
            if (a[x] == b[x]) {
                ++x;
                continue;
            }
            int start = x;
            int end = x + 1;
            // Runs separated by a few equal cells are sent as one: cheaper than moving the cursor.
            while (end < w) {
                int equal = 0;
                while (end + equal < w && a[end + equal] == b[end + equal] && equal < 4) ++equal;
                // Gaps of up to three equal cells are absorbed: changes at columns 2 and 6 give
                // one span 2..7, while changes at 2 and 7 have four equal cells between them and
                // give two.
                if (end + equal >= w || equal >= 4) break;
                end += equal + 1;
            }
            // A ch of 0 is the right half of a wide character, so the run takes in its left half
            // too.
            if (start > 0 && b[start].ch == 0) --start;
            if (end < w && b[end].ch == 0) ++end;
            spans.push_back({y, start, end});
            x = end;
        }
    }
    return spans;
}

}  // namespace tv
