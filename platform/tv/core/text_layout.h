#pragma once

#include <string>
#include <string_view>
#include <vector>

// Breaks static text into rows: "\n" ends a line, a leading character 3 centres it, and a line
// wider than the width wraps at its last blank that fits (or is cut when it has none). Blanks at
// a break are dropped.

namespace tv {

struct TextRow {
    std::string text;
    bool centred = false;
};

std::vector<TextRow> LayoutText(std::string_view text, int width);

}  // namespace tv
