/*
 * Turns key, mouse and command events into edits and cursor moves on buffer_, then brings the view
 * and the edit commands back in step with it. A user's edit runs in a fixed order: syncUndo before
 * the buffer is touched, then the buffer call, then afterEdit, which reports a refusal, scrolls to
 * the cursor and redraws. Keys for cut, copy, paste, clear and undo go through handleCommand, so
 * they act as the commands do. Editors share the global Clipboard, whose selected text is what a
 * paste inserts.
 */
#include "tv/editor/editor.h"

#include <algorithm>
#include <string>

#include "tv/core/group.h"
#include "tv/editor/clipboard.h"
#include "tv/editor/editor_dialog.h"
#include "tv/editor/editor_utf8.h"

namespace tv {

namespace {

// Judges by the first byte alone: control codes such as Tab and a leading 0 fail, while the lead
// byte of a multi-byte UTF-8 character passes. Ctrl or Alt held down makes the key a shortcut, not
// text.
bool isPrintable(const KeyDownEvent& key) {
    const auto first = static_cast<unsigned char>(key.text[0]);
    return first >= 0x20 && first != 0x7F &&
           (key.controlKeyState & (kbCtrlShift | kbAltShift)) == 0;
}

// Collects a command only if its state has to change, so UpdateCommands, which runs after each
// event of a focused editor, makes no enable or disable call when nothing differs.
void setCommand(TCommandSet& on, TCommandSet& off, std::uint16_t command, bool enable) {
    if (enable != TView::CommandEnabled(command)) (enable ? on : off) += command;
}

}  // namespace

void DisableEditCommands() {
    TView::DisableCommands({cmCut, cmCopy, cmPaste, cmClear, cmUndo});
}

TEditor::TEditor(const TRect& bounds, std::size_t bufSize) : TView(bounds), buffer_(bufSize) {
    Options |= ofSelectable | ofFirstClick;
    ShowCursor();
    DisableEditCommands();
}

TEditor::~TEditor() {
    if (Clipboard == this) Clipboard = nullptr;
}

bool TEditor::Valid(std::uint16_t) {
    return true;
}

void TEditor::SetText(std::string_view text) {
    buffer_.setText(text);
    Delta = {0, 0};
    trackCursor();
    DrawView();
    if (GetState(sfFocused)) UpdateCommands();
}

void TEditor::SetSelect(std::size_t from, std::size_t to) {
    buffer_.select(from, to);
    trackCursor();
    DrawView();
}

bool TEditor::InsertText(std::string_view text, bool selectText) {
    syncUndo();
    const std::string copy(text);  // text may point into this editor's own buffer
    // Taken before the insertion, which replaces the selection and moves the cursor to the end of
    // the new text.
    const std::size_t start = buffer_.selStart();
    const bool done = buffer_.insert(copy);
    if (done && selectText) buffer_.select(start, start + copy.size());
    afterEdit(done);
    return done;
}

bool TEditor::InsertFrom(TEditor* editor) {
    return InsertText(editor->SelectedText(), false);
}

void TEditor::DeleteSelect() {
    syncUndo();
    // With nothing selected the view and the undo step stay as they are.
    if (buffer_.deleteSelection()) afterEdit(true);
}

void TEditor::ClipCopy() {
    if (Clipboard == nullptr || Clipboard == this || !HasSelection()) return;
    // Checked first because setText would silently cut the text to the clipboard's capacity.
    if (SelectedText().size() > Clipboard->BufSize()) {
        EditorDialog(edOutOfMemory, nullptr);
        return;
    }
    Clipboard->buffer_.setText(SelectedText());
    // Paste takes the clipboard's selection, so the copied text has to be selected to be found.
    Clipboard->buffer_.selectAll();
    Clipboard->DrawView();
}

void TEditor::ClipCut() {
    if (Clipboard == nullptr || Clipboard == this || !HasSelection()) return;
    ClipCopy();
    // Only what reached the clipboard is taken out.
    if (Clipboard->SelectedText() == SelectedText()) DeleteSelect();
}

void TEditor::ClipPaste() {
    if (Clipboard == nullptr || Clipboard == this || !Clipboard->HasSelection()) return;
    InsertFrom(Clipboard);
}

void TEditor::Undo() {
    syncUndo();
    if (!buffer_.canUndo()) return;
    buffer_.undo();
    afterEdit(true);
}

void TEditor::UpdateCommands() {
    syncUndo();
    // False for the clipboard's own editor too: cut, copy and paste are off there, while clear and
    // undo still follow its state.
    const bool clip = Clipboard != nullptr && Clipboard != this;
    TCommandSet on;
    TCommandSet off;
    setCommand(on, off, cmUndo, buffer_.canUndo());
    setCommand(on, off, cmCut, clip && HasSelection());
    setCommand(on, off, cmCopy, clip && HasSelection());
    setCommand(on, off, cmClear, HasSelection());
    setCommand(on, off, cmPaste, clip && Clipboard->HasSelection());
    if (!on.IsEmpty()) EnableCommands(on);
    if (!off.IsEmpty()) DisableCommands(off);
}

void TEditor::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if ((aState & sfActive) != 0 && !enable) DisableEditCommands();
    // Runs after the base class has stored the new state, so GetState sees it. An editor that
    // gains the focus, or whose window becomes active while it has the focus, takes over the
    // shared commands.
    if ((aState & (sfActive | sfFocused)) != 0 && enable && GetState(sfFocused)) UpdateCommands();
}

void TEditor::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evKeyDown:
            // A key that is not handled stays uncleared, which is how Tab gets through to the
            // owner.
            if (handleKey(event)) ClearEvent(event);
            break;
        case evCommand:
            if (handleCommand(event.message.command)) ClearEvent(event);
            break;
        case evMouseDown:
        case evMouseWheel:
            handleMouse(event);
            break;
        default:
            break;
    }
    // Done for any event, since a cursor move can also create or drop a selection and so change
    // what cut, copy and clear can do.
    if (GetState(sfFocused)) UpdateCommands();
}

bool TEditor::handleCommand(std::uint16_t command) {
    switch (command) {
        case cmCut:
            ClipCut();
            return true;
        case cmCopy:
            ClipCopy();
            return true;
        case cmPaste:
            ClipPaste();
            return true;
        case cmClear:
            DeleteSelect();
            return true;
        case cmUndo:
            Undo();
            return true;
        default:
            return false;
    }
}

bool TEditor::handleKey(const TEvent& event) {
    const KeyDownEvent& key = event.keyDown;
    const bool shift = (key.controlKeyState & kbShift) != 0;
    const bool ctrl = (key.controlKeyState & kbCtrlShift) != 0;
    const std::size_t cursor = buffer_.cursor();
    // A page is one line less than the view, so one line of context remains: 20 rows move by 19. A
    // view of one row still moves by 1.
    const int page = std::max(1, Size.y - 1);

    const auto moveTo = [&](std::size_t pos) {
        buffer_.moveTo(pos, shift);
        trackCursor();
        DrawView();
    };
    const auto edit = [&](bool done) {
        afterEdit(done);
        return true;
    };

    switch (key.keyCode) {
        case kbShiftDel:
            return handleCommand(cmCut);
        case kbCtrlIns:
            return handleCommand(cmCopy);
        case kbShiftIns:
            return handleCommand(cmPaste);
        case kbCtrlDel:
            return handleCommand(cmClear);
        case kbAltBack:
            return handleCommand(cmUndo);
        // Ins and Del may also arrive as the plain key code with the modifier only in
        // controlKeyState; these branches give the same result as the combined codes above.
        case kbIns:
            if (shift) return handleCommand(cmPaste);
            if (ctrl) return handleCommand(cmCopy);
            return false;
        case kbDel:
            if (shift) return handleCommand(cmCut);
            if (ctrl) return handleCommand(cmClear);
            syncUndo();
            buffer_.deleteForward();
            // The result of the deletion is not passed on: false there means nothing to delete, as
            // at the end of the text, and afterEdit would report it as out of memory.
            return edit(true);
        case kbBack:
            syncUndo();
            buffer_.backspace();
            return edit(true);
        case kbEnter:
            syncUndo();
            // Counts as typing, so an Enter between typed characters belongs to the same undo
            // step.
            return edit(buffer_.insert("\r\n", true));
        case kbLeft:
            moveTo(buffer_.charLeft(cursor));
            return true;
        case kbRight:
            moveTo(buffer_.charRight(cursor));
            return true;
        case kbCtrlLeft:
            moveTo(buffer_.wordLeft(cursor));
            return true;
        case kbCtrlRight:
            moveTo(buffer_.wordRight(cursor));
            return true;
        case kbHome:
            moveTo(buffer_.lineStart(cursor));
            return true;
        case kbEnd:
            moveTo(buffer_.lineEnd(cursor));
            return true;
        case kbCtrlHome:
        case kbCtrlPgUp:
            moveTo(0);
            return true;
        case kbCtrlEnd:
        case kbCtrlPgDn:
            moveTo(buffer_.size());
            return true;
        case kbUp:
        case kbDown:
        case kbPgUp:
        case kbPgDn: {
            const bool up = key.keyCode == kbUp || key.keyCode == kbPgUp;
            const int lines = (key.keyCode == kbUp || key.keyCode == kbDown) ? 1 : page;
            buffer_.moveLines(up ? -lines : lines, shift);
            // The view moves as far as the cursor, which keeps the cursor on its screen row; near
            // the ends of the text scrollBy clamps and trackCursor does the rest.
            if (lines > 1) scrollBy(up ? -lines : lines);
            trackCursor();
            DrawView();
            return true;
        }
        default:
            break;
    }
    if (!isPrintable(key)) return false;
    syncUndo();
    return edit(buffer_.insert(key.Text(), true));
}

void TEditor::handleMouse(TEvent& event) {
    if (event.what == evMouseWheel) {
        if (event.mouse.wheel & mwUp) scrollBy(-3);
        if (event.mouse.wheel & mwDown) scrollBy(3);
        ClearEvent(event);
        return;
    }
    TPoint local = MakeLocal(event.mouse.where);
    if (event.mouse.eventFlags & meDoubleClick) {
        const auto [first, last] = buffer_.wordAround(positionAt(local));
        buffer_.select(first, last);
    } else {
        buffer_.moveTo(positionAt(local), (event.mouse.controlKeyState & kbShift) != 0);
        TEvent drag = event;
        // evMouseAuto is waited for as well as movement, so that scrolling goes on while the mouse
        // rests beyond an edge.
        while (MouseEvent(drag, evMouseMove | evMouseAuto)) {
            local = MakeLocal(drag.mouse.where);
            // Dragging past an edge scrolls that way.
            if (local.y < 0) scrollBy(-1);
            if (local.y >= Size.y) scrollBy(1);
            if (local.x < 0 && Delta.x > 0) --Delta.x;
            if (local.x >= Size.x) ++Delta.x;
            local.x = std::clamp(local.x, 0, std::max(0, Size.x - 1));
            local.y = std::clamp(local.y, 0, std::max(0, Size.y - 1));
            buffer_.moveTo(positionAt(local), true);
            trackCursor();
            DrawView();
        }
    }
    trackCursor();
    DrawView();
    ClearEvent(event);
}

// Converts a view position to a text offset. A click below the last line falls on the last line,
// and one to the right of a line's end gives the line's end.
std::size_t TEditor::positionAt(TPoint local) const {
    const int line = std::clamp(Delta.y + local.y, 0, buffer_.lineCount() - 1);
    return buffer_.posAtColumn(buffer_.lineStartOf(line), std::max(0, Delta.x + local.x));
}

// Moves the view and leaves the text cursor where it is, so the cursor may end up outside the
// view; trackCursor is not called here because it would pull the view back. With 30 lines in 20
// rows Delta.y stays within 0 to 10.
void TEditor::scrollBy(int lines) {
    const int last = std::max(0, buffer_.lineCount() - Size.y);
    Delta.y = std::clamp(Delta.y + lines, 0, last);
    const std::size_t cursor = buffer_.cursor();
    SetCursor(buffer_.columnOf(cursor) - Delta.x, buffer_.lineOf(cursor) - Delta.y);
    DrawView();
}

void TEditor::trackCursor() {
    const std::size_t cursor = buffer_.cursor();
    const int line = buffer_.lineOf(cursor);
    const int column = buffer_.columnOf(cursor);
    if (line < Delta.y) Delta.y = line;
    if (line >= Delta.y + Size.y) Delta.y = line - Size.y + 1;
    if (column < Delta.x) Delta.x = column;
    // Room for the character under the cursor, two columns when it is wide.
    const int width =
        cursor < buffer_.size() ? editor_utf8::unitColumns(buffer_.text(), cursor, column) : 1;
    // In a view 80 columns wide, a narrow character at column 100 gives Delta.x 21 and the cursor
    // stands in the last column, 79.
    if (column + width > Delta.x + Size.x) Delta.x = column + width - Size.x;
    Delta.x = std::max(0, Delta.x);
    Delta.y = std::max(0, Delta.y);
    SetCursor(column - Delta.x, line - Delta.y);
}

// A false done means the buffer refused the text and is unchanged.
void TEditor::afterEdit(bool done) {
    if (!done) EditorDialog(edOutOfMemory, nullptr);
    trackCursor();
    DrawView();
}

void TEditor::syncUndo() {
    // CanUndo is a public field that can be changed without a call, so it is compared before each
    // edit or undo query. Switching undo off also drops the stored step.
    if (buffer_.undoEnabled() != CanUndo) buffer_.setUndoEnabled(CanUndo);
}

void TEditor::Draw() {
    const std::string_view text = buffer_.text();
    const std::size_t selStart = buffer_.selStart();
    const std::size_t selEnd = buffer_.selEnd();
    // The selection is half open: the byte at selEnd is not part of it.
    const auto attrAt = [&](std::size_t pos) {
        return pos >= selStart && pos < selEnd ? selectedAttr() : normalAttr();
    };

    const int lines = buffer_.lineCount();
    int line = Delta.y;
    std::size_t pos = buffer_.lineStartOf(line);
    TDrawBuffer row;
    for (int y = 0; y < Size.y; ++y, ++line) {
        // The whole row is blanked first, so rows below the text and the space after a line need
        // no drawing of their own.
        row.MoveChar(0, U' ', normalAttr(), Size.x);
        if (line < lines) {
            const std::size_t end = buffer_.lineEnd(pos);
            int column = 0;
            for (std::size_t at = pos; at < end;) {
                const std::size_t next = buffer_.charRight(at);
                const int width = editor_utf8::unitColumns(text, at, column);
                // Negative for units scrolled off to the left; they are still walked, because
                // column has to be counted from the line start for tabs to come out right.
                const int x = column - Delta.x;
                if (x >= Size.x) break;
                if (text[at] == '\t') {
                    // Blanks up to the next tab stop; the stored byte stays a TAB.
                    const int from = std::max(x, 0);
                    // Clipped at both edges: a tab 5 columns wide at x -3 still shows 2 blanks, in
                    // columns 0 and 1.
                    const int to = std::min(x + width, Size.x);
                    if (to > from) row.MoveChar(from, U' ', attrAt(at), to - from);
                } else if (x >= 0 && x + width <= Size.x) {
                    // A wide character cut by either edge is left out, and its visible half stays
                    // blank.
                    row.MoveStr(x, text.substr(at, next - at), attrAt(at));
                }
                column += width;
                at = next;
            }
            if (end < text.size() && attrAt(end) == selectedAttr()) {
                // A selected line break shows as one selected blank after the line.
                const int x = buffer_.columnOf(end) - Delta.x;
                if (x >= 0 && x < Size.x) row.PutAttribute(x, selectedAttr());
            }
            // After the last line this gives the end of the text, and the test against lines keeps
            // that from being drawn as another line.
            pos = buffer_.nextLine(pos);
        }
        WriteLine(0, y, Size.x, 1, row);
    }
}

}  // namespace tv
