/*
 * Edits one line of UTF-8 text, keeping byte offsets for the cursor and selection and display
 * columns for scrolling. Keys and mouse events change the text through insertText and
 * deleteSelection or move the cursor through moveCursor, and then scrollToCursor brings the cursor
 * into view and redraws. moveCursor and SelectAll keep the cursor, the anchor and the selection
 * range in step, so code that sets CurPos directly must update the others as well. Byte offsets
 * and columns differ for multi-byte or wide characters; columnOf and positionAt convert between
 * them.
 */
#include "tv/widgets/input_line.h"

#include <algorithm>
#include <cstring>

#include "tv/core/utf8.h"

namespace tv {

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(maxLen < 0 ? 0 : maxLen) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

int TInputLine::columnOf(std::size_t pos) const {
    return utf8::displayWidth(std::string_view(data_).substr(0, pos));
}

void TInputLine::Draw() {
    const int w = Size.x;
    if (w <= 0 || Size.y <= 0) return;
    // The first and last columns are reserved for the scroll arrows, so text starts at column 1.
    const int textColumns = std::max(0, w - 2);
    const bool showSelection = (State & sfFocused) && hasSelection();
    TDrawBuffer b;
    b.MoveChar(0, U' ', Attr::InputNormal, w);
    int column = 0;
    for (std::size_t pos = 0; pos < data_.size();) {
        const std::size_t after = utf8::next(data_, pos);
        const int cw = utf8::width(utf8::decode(data_, pos).ch);
        // A character is drawn only if it fits whole. A wide character cut by either edge leaves a
        // blank there.
        if (column >= FirstPos && column + cw <= FirstPos + textColumns) {
            const bool selected = showSelection && pos >= SelStart && pos < SelEnd;
            b.MoveStr(1 + column - FirstPos, std::string_view(data_).substr(pos, after - pos),
                      selected ? Attr::InputSelected : Attr::InputNormal);
        }
        column += cw;
        pos = after;
    }
    if (FirstPos > 0) b.MoveChar(0, U'◄', Attr::InputArrow, 1);
    // After the loop, column holds the width of the whole text, which tells whether anything
    // remains to the right.
    if (column - FirstPos > textColumns) b.MoveChar(w - 1, U'►', Attr::InputArrow, 1);
    WriteLine(0, 0, w, Size.y, b);
    SetCursor(1 + columnOf(CurPos) - FirstPos, 0);
}

void TInputLine::scrollToCursor() {
    const int textColumns = std::max(1, Size.x - 2);
    const int total = utf8::displayWidth(data_);
    // The extra column leaves room for the cursor after the last character. With 10 text columns
    // and a text 15 wide, FirstPos can reach 6, which puts the end cursor in the tenth column. The
    // clamp also scrolls back after the text has become shorter.
    FirstPos = std::clamp(FirstPos, 0, std::max(0, total + 1 - textColumns));
    const int c = columnOf(CurPos);
    if (c < FirstPos) FirstPos = c;
    if (c - FirstPos >= textColumns) FirstPos = c - textColumns + 1;
    DrawView();
}

// Either way the cursor goes to the end; with false the selection is empty there. The anchor is
// set to the start or the cursor to match.
void TInputLine::SelectAll(bool enable) {
    CurPos = data_.size();
    anchor_ = enable ? 0 : CurPos;
    SelStart = enable ? 0 : CurPos;
    SelEnd = CurPos;
    scrollToCursor();
}

void TInputLine::SetText(std::string_view text) {
    data_ = std::string(utf8::truncateBytes(text, static_cast<std::size_t>(MaxLen)));
    FirstPos = 0;
    SelectAll(true);
}

void TInputLine::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Only gaining the focus selects the text; losing it keeps the selection, which Draw then no
    // longer highlights.
    if ((aState & sfFocused) && enable) SelectAll(true);
}

// The record must have room for DataSize bytes. Only the text and its NUL are written; the bytes
// after them stay as they were.
void TInputLine::GetData(void* rec) {
    auto* out = static_cast<char*>(rec);
    std::memcpy(out, data_.data(), data_.size());
    out[data_.size()] = '\0';
}

void TInputLine::SetData(const void* rec) {
    const auto* in = static_cast<const char*>(rec);
    // The scan stops after MaxLen bytes, so a record without a NUL in that range is not read
    // further.
    SetText(std::string_view(in, strnlen(in, static_cast<std::size_t>(MaxLen))));
}

std::size_t TInputLine::DataSize() {
    return static_cast<std::size_t>(MaxLen) + 1;
}

// An extending move fixes the anchor only when no selection exists yet, so later moves can shrink
// it or cross over. From 5, extending to 3 selects 3..5; extending on to 7 selects 5..7.
void TInputLine::moveCursor(std::size_t to, bool extend) {
    to = std::min(to, data_.size());
    if (extend) {
        if (!hasSelection()) anchor_ = CurPos;
        CurPos = to;
        SelStart = std::min(anchor_, CurPos);
        SelEnd = std::max(anchor_, CurPos);
    } else {
        CurPos = to;
        anchor_ = to;
        SelStart = SelEnd = to;
    }
}

void TInputLine::deleteSelection() {
    data_.erase(SelStart, SelEnd - SelStart);
    CurPos = SelStart;
    anchor_ = SelStart;
    SelEnd = SelStart;
}

// Typed text replaces the selection if there is one, or one character in overwrite mode, or else
// is inserted. At the end of the text, overwrite mode inserts too.
void TInputLine::insertText(std::string_view text) {
    std::size_t removed = hasSelection() ? SelEnd - SelStart : 0;
    const bool overwrite = (State & sfCursorIns) && !hasSelection() && CurPos < data_.size();
    if (overwrite) removed = utf8::next(data_, CurPos) - CurPos;
    // A character that does not fit is refused, and nothing else changes.
    if (data_.size() - removed + text.size() > static_cast<std::size_t>(MaxLen)) return;
    if (hasSelection()) {
        deleteSelection();
    } else if (overwrite) {
        data_.erase(CurPos, removed);
    }
    data_.insert(CurPos, text);
    moveCursor(CurPos + text.size(), false);
}

// Either half of a wide character maps to its start. Unscrolled, with a one-column character
// followed by a wide one, x = 2 and x = 3 both give the wide one. A position left of the text
// gives 0, one past its end gives the text size.
std::size_t TInputLine::positionAt(int localX) const {
    const int target = localX - 1 + FirstPos;
    int column = 0;
    for (std::size_t pos = 0; pos < data_.size();) {
        const int cw = utf8::width(utf8::decode(data_, pos).ch);
        if (target < column + cw) return pos;
        column += cw;
        pos = utf8::next(data_, pos);
    }
    return data_.size();
}

namespace {

// Stepping by bytes is enough here: a space byte cannot occur inside a multi-byte UTF-8 character,
// so the result is a character boundary. In "foo bar", 7 goes to 4, and 4 to 0.
std::size_t wordLeft(const std::string& s, std::size_t pos) {
    while (pos > 0 && s[pos - 1] == ' ') --pos;
    while (pos > 0 && s[pos - 1] != ' ') --pos;
    return pos;
}

// Skips the rest of the word and then the spaces, landing on the start of the next word: in "foo
// bar", 0 goes to 4.
std::size_t wordRight(const std::string& s, std::size_t pos) {
    while (pos < s.size() && s[pos] != ' ') ++pos;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    return pos;
}

}  // namespace

// Returns true for a key it handles, even if nothing changed, such as Backspace at the start.
// False leaves the event for other views, which is how a history button can receive Down.
bool TInputLine::handleKey(TEvent& event) {
    const std::uint16_t key = event.keyDown.keyCode;
    const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
    switch (key) {
        case kbLeft:
            moveCursor(utf8::prev(data_, CurPos), shift);
            break;
        case kbRight:
            moveCursor(utf8::next(data_, CurPos), shift);
            break;
        case kbCtrlLeft:
            moveCursor(wordLeft(data_, CurPos), shift);
            break;
        case kbCtrlRight:
            moveCursor(wordRight(data_, CurPos), shift);
            break;
        case kbHome:
            moveCursor(0, shift);
            break;
        case kbEnd:
            moveCursor(data_.size(), shift);
            break;
        case kbBack:
            if (hasSelection()) {
                deleteSelection();
            } else if (CurPos > 0) {
                const std::size_t p = utf8::prev(data_, CurPos);
                data_.erase(p, CurPos - p);
                moveCursor(p, false);
            }
            break;
        case kbDel:
            if (hasSelection()) {
                deleteSelection();
            } else if (CurPos < data_.size()) {
                data_.erase(CurPos, utf8::next(data_, CurPos) - CurPos);
                moveCursor(CurPos, false);
            }
            break;
        case kbIns:
            // The flag being set means overwrite mode, as insertText reads it.
            SetState(sfCursorIns, !(State & sfCursorIns));
            break;
        case kbCtrlY:
            data_.clear();
            moveCursor(0, false);
            break;
        default: {
            const std::string_view text = event.keyDown.Text();
            // Text typed with Ctrl or Alt held is not inserted, so such combinations stay
            // available to other views.
            if (text.empty() || (event.keyDown.controlKeyState & (kbCtrlShift | kbAltShift))) {
                return false;
            }
            insertText(text);
            break;
        }
    }
    scrollToCursor();
    return true;
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The test follows the base call, so a selection change made there already counts.
    if (!(State & sfSelected)) return;
    if (event.what == evMouseDown) {
        if (event.mouse.eventFlags & meDoubleClick) {
            SelectAll(true);
        } else {
            // This plain move also sets the anchor, from which the extending moves of the drag
            // below select.
            moveCursor(positionAt(MakeLocal(event.mouse.where).x), false);
            scrollToCursor();
            while (MouseEvent(event, evMouseMove)) {
                const int x = MakeLocal(event.mouse.where).x;
                // Dragging past an end scrolls by one character.
                std::size_t to = positionAt(x);
                if (x < 1) to = utf8::prev(data_, std::min(CurPos, to));
                moveCursor(to, true);
                scrollToCursor();
            }
        }
        ClearEvent(event);
    } else if (event.what == evKeyDown && handleKey(event)) {
        ClearEvent(event);
    }
}

}  // namespace tv
