/*
 * Formats and draws the pane that shows the current path and the focused entry. Update stores
 * copies of what the dialog passes and redraws; Draw then builds the rows through PathRow and
 * EntryRow. Widths are counted in screen columns rather than bytes, and cuts fall between whole
 * characters.
 */
#include "tv/file_dialog/file_dialog_info.h"

#include <ctime>

#include "tv/core/utf8.h"
#include "tv/file_dialog/file_dialog_path.h"

namespace tv {

namespace {

// The last columns of text that fit width, with "…" in front when some had to go.
std::string tailThatFits(const std::string& text, int width) {
    if (utf8::displayWidth(text) <= width) return text;
    if (width <= 0) return {};
    std::size_t start = 0;
    while (start < text.size() &&
           utf8::displayWidth(std::string_view(text).substr(start)) > width - 1) {
        start = utf8::next(text, start);
    }
    return "…" + text.substr(start);
}

// The first columns of text that fit width.
std::string headThatFits(const std::string& text, int width) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = utf8::next(text, end);
        // The whole prefix is measured, so a wide character that would cross the limit is left out
        // entirely.
        if (utf8::displayWidth(std::string_view(text).substr(0, next)) > width) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string timeText(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return {};
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, length);
}

}  // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {}

std::string TFileInfoPane::PathRow(const std::string& directory, const std::string& wildcard,
                                   int width) {
    return tailThatFits(joinPath(directory, wildcard), width);
}

// The right part keeps its full width and the name is cut. At width 56, a size of 1234 and a
// 16-column time take 22 columns, leaving 32 for the name and at least 2 blanks between.
std::string TFileInfoPane::EntryRow(const DirEntry& entry, int width) {
    std::string right;
    if (entry.hasInfo) {
        right = (entry.isDirectory ? std::string("Directory") : std::to_string(entry.size)) + "  " +
                timeText(entry.modified);
    }
    const int rightWidth = utf8::displayWidth(right);
    const int nameWidth = width - rightWidth - 2;
    // With no column left for the name beside the details, the details are dropped instead.
    if (nameWidth < 1) return headThatFits(entryLabel(entry), width);
    std::string row = headThatFits(entryLabel(entry), nameWidth);
    row.append(static_cast<std::size_t>(width - rightWidth - utf8::displayWidth(row)), ' ');
    return row + right;
}

void TFileInfoPane::Update(const std::string& directory, const std::string& wildcard,
                           const DirEntry* entry) {
    directory_ = directory;
    wildcard_ = wildcard;
    hasEntry_ = entry != nullptr;
    // Copied because the pointer leads into the list's storage, which the next NewList replaces.
    // On null the old entry_ stays, and hasEntry_ keeps it from being drawn.
    if (entry != nullptr) entry_ = *entry;
    DrawView();
}

void TFileInfoPane::Draw() {
    const int width = Size.x - 2;
    TDrawBuffer row;
    for (int y = 0; y < Size.y; ++y) {
        row.MoveChar(0, U' ', Attr::InfoPane, Size.x);
        if (y == 0) row.MoveStr(1, PathRow(directory_, wildcard_, width), Attr::InfoPane, width);
        if (y == 1 && hasEntry_) row.MoveStr(1, EntryRow(entry_, width), Attr::InfoPane, width);
        WriteLine(0, y, Size.x, 1, row);
    }
}

}  // namespace tv
