// The flush's comparison with the grid shown last.

#include "tv/backend/row_diff.h"

#include <gtest/gtest.h>

namespace {

using namespace tv;

// One row with a cell for each code point, all in one attribute, so two grids of equal length
// differ only where their characters do.
CellBuffer gridOf(const std::u32string& row) {
    CellBuffer g(static_cast<int>(row.size()), 1);
    for (int x = 0; x < g.width(); ++x)
        g.put(x, 0, TCell{row[static_cast<std::size_t>(x)], 0, Attr::StaticText});
    return g;
}

TEST(RowDiff, OnlyChangedRunsAreSent) {
    struct Case {
        std::u32string before, after;
        // first is where a run starts and second the column after its last: {2, 3} is column 2
        // alone.
        std::vector<std::pair<int, int>> spans;
    };
    // Changes in columns 1 and 3, with one equal cell between, go out as the single run {1, 4};
    // those in columns 1 and 7, with five between, stay two runs.
    const Case cases[] = {
        {U"abcdefghij", U"abcdefghij", {}},
        {U"abcdefghij", U"abXdefghij", {{2, 3}}},
        {U"abcdefghij", U"XbcdefghiY", {{0, 1}, {9, 10}}},
        {U"abcdefghij", U"aXcXefghij", {{1, 4}}},  // a short gap is sent along
        {U"abcdefghij", U"aXcdefgXij", {{1, 2}, {7, 8}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const RowSpan& s : ChangedSpans(gridOf(c.before), gridOf(c.after)))
            got.push_back({s.x0, s.x1});
        EXPECT_EQ(got, c.spans);
    }
}

TEST(RowDiff, AttributeChangesCountAndNewSizesRedrawAll) {
    CellBuffer a = gridOf(U"abc");
    CellBuffer b = a;
    b.setAttr(1, 0, Attr::MenuSelected);
    ASSERT_EQ(ChangedSpans(a, b).size(), 1u);
    EXPECT_EQ(ChangedSpans(a, b)[0].x0, 1);
    // The sizes differ (3x1 and 4x2), so the result is one span for each row of the new grid,
    // reaching its full width.
    CellBuffer bigger(4, 2);
    const auto all = ChangedSpans(a, bigger);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].x1, 4);
}

TEST(RowDiff, ARunNeverSplitsAWideCharacter) {
    CellBuffer a(4, 1);
    CellBuffer b(4, 1);
    // A wide character fills two cells, the second holding 0. A change in column 2 must therefore
    // send the run from column 1, or half a character would be drawn.
    b.put(1, 0, TCell{U'日', 0, Attr::StaticText});
    b.put(2, 0, TCell{0, 0, Attr::StaticText});
    a.put(1, 0, TCell{U'日', 0, Attr::StaticText});
    a.put(2, 0, TCell{0, 0, Attr::StaticText});
    b.setAttr(2, 0, Attr::MenuHot);  // only the right half differs
    const auto spans = ChangedSpans(a, b);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].x0, 1);
}

}  // namespace
