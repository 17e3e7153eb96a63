/*
 * Plays back scripted input and keeps a copy of the last drawn frame. The push methods feed one
 * queue in which events and size changes keep their order, and nextEvent() takes one item from its
 * front per call. flush() copies the program's frame into screen_, and the reading methods work on
 * that copy, so they show nothing drawn since. A queued resize changes size_ as soon as it is
 * taken, while screen_ keeps its old dimensions until the next flush.
 */
#include "tv/backend/headless_backend.h"

#include "tv/backend/row_diff.h"
#include "tv/core/commands.h"
#include "tv/core/screen.h"
#include "tv/core/utf8.h"

namespace tv {
namespace {

// The counter is raised before it is compared, so 100 closing commands in a row are handed out and
// the 101st request throws.
constexpr int kMaxClosingInARow = 100;

}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height)
    : size_{width, height}, screen_(width, height) {}

std::shared_ptr<HeadlessBackend> HeadlessBackend::Install(int width, int height) {
    auto backend = std::make_shared<HeadlessBackend>(width, height);
    InstallBackend(backend);
    return backend;
}

void HeadlessBackend::pushEvent(const TEvent& event) {
    queue_.push_back(event);
}

void HeadlessBackend::pushKey(std::uint16_t keyCode, std::uint8_t controlKeyState) {
    pushEvent(MakeKeyEvent(keyCode, controlKeyState));
}

void HeadlessBackend::pushText(std::string_view text) {
    // Each pass pushes the bytes from pos up to the start of the next character: "aé" gives "a"
    // (byte 0), then "é" (bytes 1 and 2).
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t after = utf8::next(text, pos);
        pushEvent(MakeCharEvent(text.substr(pos, after - pos)));
        pos = after;
    }
}

void HeadlessBackend::pushCommand(std::uint16_t command) {
    pushEvent(MakeCommandEvent(command, nullptr));
}

// Only the press carries eventFlags; the release has neither buttons nor flags.
void HeadlessBackend::pushClick(int x, int y, std::uint8_t eventFlags) {
    pushMouse(evMouseDown, x, y, mbLeftButton, eventFlags);
    pushMouse(evMouseUp, x, y, 0, 0);
}

void HeadlessBackend::pushMouse(std::uint16_t what, int x, int y, std::uint8_t buttons,
                                std::uint8_t eventFlags) {
    pushEvent(MakeMouseEvent(what, TPoint{x, y}, buttons, eventFlags));
}

void HeadlessBackend::pushResize(int width, int height) {
    queue_.push_back(Resize{width, height});
}

TEvent HeadlessBackend::nextEvent(std::uint16_t closeCommand) {
    // The queue is tested again after the hook, because the hook may have pushed events through
    // the reference it gets.
    if (queue_.empty() && idleHook_) idleHook_(*this);
    if (queue_.empty()) {
        if (++closingInARow_ > kMaxClosingInARow) {
            throw HeadlessStall("headless backend: a loop does not end on its closing command");
        }
        return MakeCommandEvent(closeCommand, nullptr);
    }
    // Any queued item restarts the count, a resize included.
    closingInARow_ = 0;
    // Copied before pop_front(), which would leave a reference to the front item dangling.
    auto item = queue_.front();
    queue_.pop_front();
    if (const auto* resize = std::get_if<Resize>(&item)) {
        size_ = TPoint{resize->width, resize->height};
        // The caller gets an empty event and learns the new dimensions from size().
        return TEvent{};
    }
    return std::get<TEvent>(item);
}

void HeadlessBackend::flush(const CellBuffer& screen, const CursorState& cursor) {
    lastChanged_ = 0;
    // The comparison needs the previous frame, so it has to come before screen_ is overwritten. A
    // span with x0 = 3 and x1 = 7 adds 4.
    for (const RowSpan& span : ChangedSpans(screen_, screen)) lastChanged_ += span.x1 - span.x0;
    screen_ = screen;
    cursor_ = cursor;
    ++flushes_;
}

std::string HeadlessBackend::line(int y) const {
    return screen_.rowText(y);
}

std::vector<std::string> HeadlessBackend::lines() const {
    std::vector<std::string> rows;
    for (int y = 0; y < screen_.height(); ++y) rows.push_back(line(y));
    return rows;
}

std::string HeadlessBackend::attrs(int y) const {
    return screen_.rowLetters(y);
}

std::string HeadlessBackend::text(int x, int y, int width) const {
    std::string out;
    if (y < 0 || y >= screen_.height()) return out;
    for (int i = x; i < x + width && i < screen_.width(); ++i) {
        // Columns left of the screen are skipped, not shifted: x = -2 with width 5 reads columns 0
        // to 2.
        if (i < 0) continue;
        const TCell& c = screen_.at(i, y);
        // A cell with character 0 adds no text, so the result can hold fewer characters than
        // width.
        if (c.ch == 0) continue;
        utf8::append(out, c.ch);
        if (c.mark) utf8::append(out, c.mark);
    }
    return out;
}

std::string HeadlessBackend::attrsAt(int x, int y, int width) const {
    std::string out;
    // Cells off the screen come back from attrAt() as blanks, so the string has one letter per
    // requested column, whereas text() cuts such columns off.
    for (int i = x; i < x + width; ++i) out += attrAt(i, y);
    return out;
}

char HeadlessBackend::attrAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= screen_.width() || y >= screen_.height()) return ' ';
    return attrLetter(screen_.at(x, y).attr);
}

int HeadlessBackend::findLine(std::string_view needle) const {
    for (int y = 0; y < screen_.height(); ++y) {
        // Rows are searched one at a time, so text that continues on the next row is not found.
        if (line(y).find(needle) != std::string::npos) return y;
    }
    return -1;
}

std::string HeadlessBackend::dump() const {
    std::string out;
    for (int y = 0; y < screen_.height(); ++y) {
        out += line(y);
        out += '\n';
    }
    return out;
}

}  // namespace tv
