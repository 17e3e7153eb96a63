#pragma once

#include <cstddef>
#include <string_view>

#include "tv/core/view.h"
#include "tv/editor/editor_buffer.h"

// A multi-line text editor over a buffer of a fixed number of bytes (see EditorBuffer): text
// that does not fit is refused whole and reported through EditorDialog (edOutOfMemory). The
// view scrolls to keep the cursor visible and has no scroll bars.
//
// Keys: characters (typing replaces a selection), Enter (CR LF), Backspace, Del, the arrows,
// Home/End, PgUp/PgDn, Ctrl+Left/Right (words), Ctrl+Home/End and Ctrl+PgUp/PgDn (start and
// end of the text); Shift with a movement key selects. Shift+Del cuts, Ctrl+Ins copies,
// Shift+Ins pastes, Ctrl+Del clears the selection, Alt+Backspace undoes the last edit - or the
// same as the commands cmCut, cmCopy, cmPaste, cmClear and cmUndo sent to the focused editor.
// Tab is left to the owner. The mouse places the cursor (Shift extends), drags a selection, a
// double click selects a word; the wheel scrolls.
//
// While it has the focus the editor keeps those five commands enabled exactly when they can
// act; creating an editor, and an editor whose window stops being active, disables them.

namespace tv {

class TEditor : public TView {
  public:
    TEditor(const TRect& bounds, std::size_t bufSize);
    ~TEditor() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    // Never refuses: an editor's text is not a document that must be saved first.
    bool Valid(std::uint16_t command) override;

    std::string_view Text() const { return buffer_.text(); }
    std::size_t BufSize() const { return buffer_.capacity(); }
    // Replaces the whole text: cursor at the start, nothing selected, not modified.
    void SetText(std::string_view text);
    bool Modified() const { return buffer_.modified(); }

    bool HasSelection() const { return buffer_.hasSelection(); }
    std::string_view SelectedText() const { return buffer_.selectedText(); }
    std::size_t CursorPos() const { return buffer_.cursor(); }
    // Selects from..to with the cursor at to.
    void SetSelect(std::size_t from, std::size_t to);

    // Inserts in place of the selection; with selectText the inserted text is selected
    // afterwards. False, after reporting edOutOfMemory, when it does not fit.
    bool InsertText(std::string_view text, bool selectText);
    // Inserts the selected text of another editor.
    bool InsertFrom(TEditor* editor);
    void DeleteSelect();
    void ClipCut();
    void ClipCopy();
    void ClipPaste();
    void Undo();

    // Sets the five edit commands from the state of this editor.
    void UpdateCommands();

    // Whether this editor keeps an undo step (the clipboard's editor does not need one).
    bool CanUndo = true;

    // The first line and column shown.
    TPoint Delta;

  protected:
    virtual Attr normalAttr() const { return Attr::EditorNormal; }
    virtual Attr selectedAttr() const { return Attr::EditorSelected; }

    EditorBuffer& buffer() { return buffer_; }

  private:
    bool handleKey(const TEvent& event);
    bool handleCommand(std::uint16_t command);
    void handleMouse(TEvent& event);
    void scrollBy(int lines);
    void trackCursor();
    std::size_t positionAt(TPoint local) const;
    void afterEdit(bool done);
    void selectWordAt(std::size_t pos);
    void syncUndo();

    EditorBuffer buffer_;
};

// Disables cmCut, cmCopy, cmPaste, cmClear and cmUndo.
void DisableEditCommands();

}  // namespace tv
