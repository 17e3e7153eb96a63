/*
 * Keeps the text as one string of bytes and finds lines, words and columns by scanning it, with no
 * line index to keep up to date. The edits end in replace, which saves the undo state, changes the
 * text and collapses the selection to the cursor. The text never grows beyond capacity_: setText
 * cuts and insert refuses. Cursor moves and edits also reset two pieces of memory, the goal column
 * of vertical moves and the current undo run.
 */
#include "tv/editor/editor_buffer.h"

#include <algorithm>

#include "tv/editor/editor_utf8.h"

namespace tv {

namespace {

using editor_utf8::isLineBreakByte;

// Bytes from 0x80 up count as word bytes, so letters outside ASCII stay within their word, and so
// does punctuation outside ASCII.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z') || u == '_';
}

}  // namespace

EditorBuffer::EditorBuffer(std::size_t capacity) : capacity_(capacity) {
    text_.reserve(capacity);
}

void EditorBuffer::setText(std::string_view text) {
    text_.assign(text.substr(0, std::min(text.size(), capacity_)));
    cursor_ = anchor_ = 0;
    goalColumn_ = -1;
    modified_ = false;
    hasUndo_ = false;
    undoText_.clear();
    run_ = Run::none;
}

std::string_view EditorBuffer::selectedText() const {
    return std::string_view(text_).substr(selStart(), selEnd() - selStart());
}

void EditorBuffer::moveTo(std::size_t pos, bool extend) {
    cursor_ = editor_utf8::floorBoundary(text_, std::min(pos, text_.size()));
    if (!extend) anchor_ = cursor_;
    goalColumn_ = -1;
    // Typing after a cursor move starts a new undo step, even when the cursor has come back to the
    // same place.
    run_ = Run::none;
}

void EditorBuffer::select(std::size_t anchor, std::size_t cursor) {
    moveTo(anchor, false);
    moveTo(cursor, true);
}

// Going down from column 10 through a line of 3 characters to a long one gives column 3, then 10
// again, since the goal is kept and not the column reached.
void EditorBuffer::moveLines(int delta, bool extend) {
    if (goalColumn_ < 0) goalColumn_ = columnOf(cursor_);
    const int goal = goalColumn_;
    std::size_t start = lineStart(cursor_);
    // A line end short of the text end means a line break follows, and so another line; moves past
    // the first or last line stop there.
    for (; delta > 0 && lineEnd(start) < text_.size(); --delta) start = nextLine(start);
    for (; delta < 0 && start > 0; ++delta) start = prevLine(start);
    cursor_ = posAtColumn(start, goal);
    if (!extend) anchor_ = cursor_;
    goalColumn_ = goal;
    run_ = Run::none;
}

std::size_t EditorBuffer::charLeft(std::size_t pos) const {
    return pos == 0 ? 0 : editor_utf8::prevBoundary(text_, pos);
}

std::size_t EditorBuffer::charRight(std::size_t pos) const {
    return pos >= text_.size() ? text_.size() : editor_utf8::nextBoundary(text_, pos);
}

std::size_t EditorBuffer::lineStart(std::size_t pos) const {
    while (pos > 0 && !isLineBreakByte(text_[pos - 1])) --pos;
    return pos;
}

std::size_t EditorBuffer::lineEnd(std::size_t pos) const {
    while (pos < text_.size() && !isLineBreakByte(text_[pos])) ++pos;
    return pos;
}

std::size_t EditorBuffer::nextLine(std::size_t pos) const {
    return charRight(lineEnd(pos));
}

std::size_t EditorBuffer::prevLine(std::size_t pos) const {
    const std::size_t start = lineStart(pos);
    return start == 0 ? 0 : lineStart(charLeft(start));
}

// Skips the rest of the word and the gap after it: in "foo  bar" 0 leads to 5. It stops before a
// line break, and the next call steps over that.
std::size_t EditorBuffer::wordRight(std::size_t pos) const {
    if (pos >= text_.size()) return text_.size();
    if (isLineBreakByte(text_[pos])) return charRight(pos);
    while (pos < text_.size() && isWordByte(text_[pos])) pos = charRight(pos);
    while (pos < text_.size() && !isWordByte(text_[pos]) && !isLineBreakByte(text_[pos])) {
        pos = charRight(pos);
    }
    return pos;
}

// Skips the gap and then the word before it: in "foo  bar" 5 leads to 0. From a line start it goes
// to the end of the line before.
std::size_t EditorBuffer::wordLeft(std::size_t pos) const {
    if (pos == 0) return 0;
    const std::size_t start = lineStart(pos);
    if (pos == start) return charLeft(pos);
    while (pos > start && !isWordByte(text_[charLeft(pos)])) pos = charLeft(pos);
    while (pos > start && isWordByte(text_[charLeft(pos)])) pos = charLeft(pos);
    return pos;
}

std::pair<std::size_t, std::size_t> EditorBuffer::wordAround(std::size_t pos) const {
    pos = editor_utf8::floorBoundary(text_, std::min(pos, text_.size()));
    const std::size_t start = lineStart(pos);
    const std::size_t end = lineEnd(pos);
    std::size_t first = pos;
    while (first > start && isWordByte(text_[charLeft(first)])) first = charLeft(first);
    std::size_t last = pos;
    while (last < end && isWordByte(text_[last])) last = charRight(last);
    return {first, last};
}

int EditorBuffer::lineOf(std::size_t pos) const {
    int line = 0;
    // charRight takes CR LF in one step, so the pair counts as one line. The walk starts at the
    // beginning of the text and gets longer with pos.
    for (std::size_t at = 0; at < pos && at < text_.size(); at = charRight(at)) {
        if (isLineBreakByte(text_[at])) ++line;
    }
    return line;
}

int EditorBuffer::columnOf(std::size_t pos) const {
    int column = 0;
    for (std::size_t at = lineStart(pos); at < pos; at = charRight(at)) {
        column += editor_utf8::unitColumns(text_, at, column);
    }
    return column;
}

int EditorBuffer::lineCount() const {
    return lineOf(text_.size()) + 1;
}

std::size_t EditorBuffer::lineStartOf(int line) const {
    std::size_t start = 0;
    for (; line > 0 && lineEnd(start) < text_.size(); --line) start = nextLine(start);
    return start;
}

std::size_t EditorBuffer::posAtColumn(std::size_t start, int column) const {
    const std::size_t end = lineEnd(start);
    std::size_t pos = start;
    // A wide character that spans the column is not passed.
    for (int at = 0; pos < end;) {
        // With "a" and then a wide character, column 2 falls inside the wide one: next would be 3,
        // so the result is the position after "a".
        const int next = at + editor_utf8::unitColumns(text_, pos, at);
        if (next > column) break;
        at = next;
        pos = charRight(pos);
    }
    return pos;
}

bool EditorBuffer::insert(std::string_view bytes, bool typing) {
    // The selection's bytes are free for the new text: with capacity 10, 8 bytes stored and 3
    // selected, kept is 5 and up to 5 bytes fit. The subtraction below cannot wrap, as kept is at
    // most capacity_.
    const std::size_t kept = text_.size() - (selEnd() - selStart());
    if (bytes.size() > capacity_ - kept) return false;
    // Nothing to do counts as success and leaves the undo step and the modified flag alone.
    if (bytes.empty() && !hasSelection()) return true;
    replace(selStart(), selEnd(), bytes, typing ? Run::typing : Run::none);
    return true;
}

bool EditorBuffer::deleteSelection() {
    if (!hasSelection()) return false;
    replace(selStart(), selEnd(), {}, Run::none);
    return true;
}

bool EditorBuffer::backspace() {
    if (hasSelection()) return deleteSelection();
    if (cursor_ == 0) return false;
    replace(charLeft(cursor_), cursor_, {}, Run::backspacing);
    return true;
}

bool EditorBuffer::deleteForward() {
    if (hasSelection()) return deleteSelection();
    if (cursor_ >= text_.size()) return false;
    replace(cursor_, charRight(cursor_), {}, Run::deleting);
    return true;
}

void EditorBuffer::setUndoEnabled(bool enabled) {
    undoEnabled_ = enabled;
    if (!enabled) {
        hasUndo_ = false;
        undoText_.clear();
        undoText_.shrink_to_fit();
    }
}

void EditorBuffer::undo() {
    if (!canUndo()) return;
    // The replaced text is then dropped, so an undo cannot itself be undone.
    text_.swap(undoText_);
    cursor_ = undoCursor_;
    anchor_ = undoAnchor_;
    hasUndo_ = false;
    undoText_.clear();
    goalColumn_ = -1;
    run_ = Run::none;
    modified_ = true;
}

// Typing "abc" saves the text before "a" only; "b" and "c" find the cursor at runEnd_ and add to
// that step, so one undo removes all three. Typing over a selection starts a new step.
void EditorBuffer::rememberForUndo(Run run) {
    if (!undoEnabled_) return;
    // A run of typing, or of deleting in one direction, is undone as one step.
    const bool continuesRun =
        hasUndo_ && run != Run::none && run == run_ && cursor_ == runEnd_ && !hasSelection();
    if (continuesRun) return;
    undoText_ = text_;
    undoCursor_ = cursor_;
    undoAnchor_ = anchor_;
    hasUndo_ = true;
}

void EditorBuffer::replace(std::size_t from, std::size_t to, std::string_view bytes, Run run) {
    // Has to come first: it saves the old text and selection and compares the old cursor with
    // runEnd_, all of which change below.
    rememberForUndo(run);
    text_.replace(from, to - from, bytes);
    cursor_ = anchor_ = from + bytes.size();
    goalColumn_ = -1;
    modified_ = true;
    run_ = run;
    runEnd_ = cursor_;
}

}  // namespace tv
