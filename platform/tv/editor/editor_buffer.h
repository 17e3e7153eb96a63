#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

// The text of an editor: a buffer of a fixed number of bytes with a cursor, a selection and one
// step of undo. Movement is by character (see editor_utf8.h); line breaks are CR LF, a lone CR
// or a lone LF. Edits that would not fit are refused whole and change nothing.
class EditorBuffer {
  public:
    explicit EditorBuffer(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    std::string_view text() const { return text_; }
    std::size_t size() const { return text_.size(); }

    // Replaces the whole text (cut to the capacity): cursor at the start, nothing selected,
    // no undo step, not modified.
    void setText(std::string_view text);

    std::size_t cursor() const { return cursor_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t selStart() const { return cursor_ < anchor_ ? cursor_ : anchor_; }
    std::size_t selEnd() const { return cursor_ < anchor_ ? anchor_ : cursor_; }
    bool hasSelection() const { return cursor_ != anchor_; }
    std::string_view selectedText() const;

    // Moves the cursor to pos (put back on a character boundary); with extend the selection
    // anchor stays, otherwise the selection collapses to the cursor.
    void moveTo(std::size_t pos, bool extend);
    void select(std::size_t anchor, std::size_t cursor);
    void selectAll() { select(0, text_.size()); }

    // Vertical moves keep the column the cursor had when the run of vertical moves began.
    void moveLines(int delta, bool extend);

    // Positions derived from a position; none of them moves the cursor.
    std::size_t charLeft(std::size_t pos) const;
    std::size_t charRight(std::size_t pos) const;
    std::size_t lineStart(std::size_t pos) const;
    std::size_t lineEnd(std::size_t pos) const;   // before the line break
    std::size_t nextLine(std::size_t pos) const;  // start of the next line, or the text end
    std::size_t prevLine(std::size_t pos) const;  // start of the line before, or 0
    std::size_t wordLeft(std::size_t pos) const;
    std::size_t wordRight(std::size_t pos) const;
    // The word that pos stands in or just after, as [first, second); empty when there is none.
    std::pair<std::size_t, std::size_t> wordAround(std::size_t pos) const;

    int lineOf(std::size_t pos) const;
    int columnOf(std::size_t pos) const;  // screen columns from the line start
    int lineCount() const;
    std::size_t lineStartOf(int line) const;
    // The character boundary of the line starting at start that is nearest column, never past
    // the line's end.
    std::size_t posAtColumn(std::size_t start, int column) const;

    // Inserts bytes in place of the selection, cursor after them. False (and nothing changed)
    // when the result would not fit.
    // Typing continues the undo step of the typing just before it at the same place.
    bool insert(std::string_view bytes, bool typing = false);
    // Deletes the selection, or else the character before / after the cursor.
    bool backspace();
    bool deleteForward();
    bool deleteSelection();

    bool undoEnabled() const { return undoEnabled_; }
    void setUndoEnabled(bool enabled);
    bool canUndo() const { return undoEnabled_ && hasUndo_; }
    void undo();

    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

  private:
    enum class Run { none, typing, backspacing, deleting };

    void replace(std::size_t from, std::size_t to, std::string_view bytes, Run run);
    void rememberForUndo(Run run);

    std::size_t capacity_;
    std::string text_;
    std::size_t cursor_ = 0;
    std::size_t anchor_ = 0;
    int goalColumn_ = -1;  // -1: no vertical run in progress

    bool modified_ = false;
    bool undoEnabled_ = true;
    bool hasUndo_ = false;
    std::string undoText_;
    std::size_t undoCursor_ = 0;
    std::size_t undoAnchor_ = 0;
    Run run_ = Run::none;
    std::size_t runEnd_ = 0;  // cursor after the last edit of the run
};

}  // namespace tv
