/*
 * Draws a framed window and handles its closing, zooming, moving, sizing and selection.
 * HandleEvent gives the subviews each event first, then maps what is left to Close, Zoom, focus
 * changes or one of two drag loops. Those loops read events themselves until the drag ends, and
 * limitOrigin and limitSize bound each step. Selection drives sfActive and the enabled commands,
 * and Draw takes its frame style and icons from the state bits and Flags.
 */
#include "tv/widgets/window.h"

#include <algorithm>
#include <climits>

#include "tv/core/utf8.h"

namespace tv {
namespace {

struct FrameChars {
    char32_t topLeft, top, topRight, side, bottomLeft, bottomRight;
};
constexpr FrameChars kDouble{U'╔', U'═', U'╗', U'║', U'╚', U'╝'};
constexpr FrameChars kSingle{U'┌', U'─', U'┐', U'│', U'└', U'┘'};

constexpr int kCloseIconX = 2;  // "[■]" at columns 2..4 of the top row
// The note ends this many columns before the bottom right corner, and keeps as many frame
// characters to its left.
constexpr int kNoteRightGap = 1;
constexpr int kNoteLeftGap = 2;

// The longest start of text that takes at most maxColumns columns.
std::string cutToColumns(const std::string& text, int maxColumns) {
    std::string shown;
    int columns = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t after = utf8::next(text, pos);
        const int w = utf8::width(utf8::decode(text, pos).ch);
        // Only whole characters are kept: with maxColumns 3, two characters of width 2 give just
        // the first.
        if (columns + w > maxColumns) break;
        shown.append(text, pos, after - pos);
        columns += w;
        pos = after;
    }
    return shown;
}

}  // namespace

TWindow::TWindow(const TRect& bounds, std::string_view title, short number)
    : TGroup(bounds), Number(number), Title(title) {
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect | ofFirstClick;
    GrowMode = 0;
    // Zoom returns here when the window already fills its owner, so it needs a value before the
    // first zoom.
    ZoomRect = GetBounds();
}

Attr TWindow::frameAttr() const {
    const bool grey = Palette == wpGrayWindow;
    // Dragging is tested first, since a dragged window can be active too.
    if (State & sfDragging) return grey ? Attr::DialogFrameDragging : Attr::FrameDragging;
    if (State & sfActive) return grey ? Attr::DialogFrameActive : Attr::FrameActive;
    return grey ? Attr::DialogFramePassive : Attr::FramePassive;
}

Attr TWindow::interiorAttr() const {
    return Palette == wpGrayWindow ? Attr::DialogInterior : Attr::WindowInterior;
}

std::string TWindow::GetTitle(int maxColumns) {
    // Draw passes a negative width when a narrow window has no room for a title.
    if (maxColumns <= 0) return {};
    return cutToColumns(Title, maxColumns);
}

void TWindow::SetFrameNote(std::string_view note) {
    if (note == frameNote_) return;
    frameNote_ = note;
    DrawView();
}

void TWindow::drawFrameNote(TDrawBuffer& bottom, Attr frame) const {
    if (frameNote_.empty()) return;
    // Corner, gap and the two blanks around the note at the right; a gap and the corner at the
    // left.
    const int room = Size.x - 2 - kNoteRightGap - kNoteLeftGap - 2;
    const int columns = utf8::displayWidth(frameNote_);
    if (columns > room) return;
    const int width = columns + 2;
    // In a window 40 wide, a note of 5 columns has width 7 and starts at 31: blanks at 31 and 37,
    // text at 32 to 36, a frame character at 38 and the corner at 39.
    const int x = Size.x - 1 - kNoteRightGap - width;
    bottom.MoveChar(x, U' ', frame, 1);
    bottom.MoveStr(x + 1, frameNote_, frame, columns);
    bottom.MoveChar(x + width - 1, U' ', frame, 1);
}

void TWindow::Draw() {
    const int w = Size.x;
    const int h = Size.y;
    if (w <= 0 || h <= 0) return;
    // A drag shows the single frame and hides both icons, even though sfActive stays set.
    const bool active = (State & sfActive) && !(State & sfDragging);
    const FrameChars& f = active ? kDouble : kSingle;
    const Attr frame = frameAttr();
    const Attr inside = interiorAttr();
    const Attr icon = Palette == wpGrayWindow ? Attr::DialogFrameIcon : Attr::FrameIcon;

    TDrawBuffer b;
    // Top row: corners, title, icons.
    b.MoveChar(0, f.top, frame, w);
    b.PutChar(0, f.topLeft);
    b.PutChar(w - 1, f.topRight);
    // closeIconHit repeats the limit of 8 columns; change both together, or the icon and its
    // clickable area will disagree.
    const bool showClose = active && (Flags & wfClose) && w >= 8;
    const bool showZoom = active && (Flags & wfZoom) && w >= 14;
    const bool showNumber = Number > 0 && Number < 10 && w >= 12;
    // At width 40 the zoom icon fills columns 35 to 37 and the number sits at 33; without the icon
    // the number moves to 37.
    const int numberX = showZoom ? w - 7 : w - 3;
    // The title is centred, between the icons and the number when it does not fit otherwise.
    const int left = showClose ? kCloseIconX + 4 : 1;
    const int right = showNumber ? numberX - 1 : (showZoom ? w - 6 : w - 1);
    const std::string title = GetTitle(right - left - 2);
    if (!title.empty()) {
        const int tw = utf8::displayWidth(title) + 2;
        // Width 40 with both icons and a number gives left 6 and right 32, so a title gets at most
        // 24 columns. A full one has tw 26 and would run from 7 to 33, so it is moved to 6.
        int x = (w - tw) / 2;
        if (x + tw > right) x = right - tw;
        if (x < left) x = left;
        b.MoveChar(x, U' ', frame, 1);
        b.MoveStr(x + 1, title, frame, tw - 2);
        b.MoveChar(x + tw - 1, U' ', frame, 1);
    }
    if (showNumber) b.PutChar(numberX, static_cast<char32_t>(U'0' + Number));
    if (showClose) {
        b.MoveStr(kCloseIconX, "[", frame);
        b.MoveStr(kCloseIconX + 1, "\u25A0", icon);
        b.MoveStr(kCloseIconX + 2, "]", frame);
    }
    if (showZoom) {
        // Compared with the owner's extent as Zoom does, so the arrow shows what the next zoom
        // will do.
        const bool zoomed = Owner && GetBounds() == Owner->GetExtent();
        b.MoveStr(w - 5, "[", frame);
        b.MoveStr(w - 4, zoomed ? "\u2195" : "\u2191", icon);
        b.MoveStr(w - 3, "]", frame);
    }
    WriteLine(0, 0, w, 1, b);
    if (h == 1) return;

    // Sides and interior.
    TDrawBuffer middle;
    middle.MoveChar(0, U' ', inside, w);
    middle.MoveChar(0, f.side, frame, 1);
    middle.MoveChar(w - 1, f.side, frame, 1);
    WriteLine(0, 1, w, h - 2, middle);

    TDrawBuffer bottom;
    bottom.MoveChar(0, f.top, frame, w);
    bottom.PutChar(0, f.bottomLeft);
    bottom.PutChar(w - 1, f.bottomRight);
    drawFrameNote(bottom, frame);
    WriteLine(0, h - 1, w, 1, bottom);
}

void TWindow::SetState(std::uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (aState & sfSelected) {
        // This nested call carries only sfActive, so it does not enter this branch again.
        SetState(sfActive, enable);
        enableWindowCommands(enable);
    }
}

// The set is built from Flags on both enabling and disabling. Clearing a flag while the window is
// selected would leave its command enabled afterwards.
void TWindow::enableWindowCommands(bool enable) {
    TCommandSet commands{cmNext, cmPrev};
    if (Flags & wfClose) commands += cmClose;
    if (Flags & (wfMove | wfGrow)) commands += cmResize;
    if (Flags & wfZoom) commands += cmZoom;
    if (enable) {
        EnableCommands(commands);
    } else {
        DisableCommands(commands);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    min = kMinWindowSize;
    max = TPoint{INT_MAX, INT_MAX};
}

void TWindow::Close() {
    // The window may be deleted here, so nothing after a call to Close may touch its members.
    if (Valid(cmClose)) Destroy(this);
}

void TWindow::Zoom() {
    if (!Owner) return;
    const TRect full = Owner->GetExtent();
    // The actual bounds decide, not a stored flag: a zoomed window that has since been moved
    // counts as unzoomed, and its new place becomes the one to return to.
    if (GetBounds() != full) {
        ZoomRect = GetBounds();
        Locate(full);
    } else {
        Locate(ZoomRect);
    }
}

bool TWindow::closeIconHit(TPoint local) const {
    return (Flags & wfClose) && (State & sfActive) && local.y == 0 && local.x >= kCloseIconX &&
           local.x <= kCloseIconX + 2 && Size.x >= 8;
}

bool TWindow::growCornerHit(TPoint local) const {
    // The last two columns of the bottom row count as the corner: 18 and 19 in a window 20 wide.
    return (Flags & wfGrow) && local.y == Size.y - 1 && local.x >= Size.x - 2;
}

// HandleEvent calls this only for a press that hit the icon, so over starts true. The loop
// overwrites event as the mouse moves.
bool TWindow::pressIcon(TEvent& event) {
    // Pressed on the icon: it counts when the button is released over it.
    bool over = true;
    while (MouseEvent(event, evMouseMove)) over = closeIconHit(MakeLocal(event.mouse.where));
    return closeIconHit(MakeLocal(event.mouse.where)) && over;
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    // A command without infoPtr is for whichever window receives it; one with infoPtr only for the
    // window it names.
    const bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
    switch (event.what) {
        case evMouseDown: {
            const TPoint local = MakeLocal(event.mouse.where);
            // The icon lies in the title row, so it must be tested before the move branch, which
            // would otherwise take the press.
            if (closeIconHit(local)) {
                // Queued rather than closed directly, so a click takes the same path as the
                // command, including the modal case below.
                if (pressIcon(event)) PutEvent(MakeCommandEvent(cmClose, this));
                ClearEvent(event);
            } else if (growCornerHit(local)) {
                MouseDrag(event, true);
                ClearEvent(event);
            } else if (local.y == 0 && (Flags & wfMove)) {
                if ((event.mouse.eventFlags & meDoubleClick) && (Flags & wfZoom)) {
                    Zoom();
                } else {
                    MouseDrag(event, false);
                }
                ClearEvent(event);
            }
            break;
        }
        case evCommand:
            if (!forMe) break;
            switch (event.message.command) {
                case cmResize:
                    if (Flags & (wfMove | wfGrow)) {
                        ClearEvent(event);
                        KeyboardDrag();
                    }
                    break;
                case cmClose:
                    if (Flags & wfClose) {
                        // Cleared before Close, since the window may no longer exist afterwards.
                        ClearEvent(event);
                        if (State & sfModal) {
                            // A modal window is still in use by the loop that runs it, so it is
                            // asked to cancel instead of being destroyed here.
                            PutEvent(MakeCommandEvent(cmCancel, this));
                        } else {
                            Close();
                        }
                    }
                    break;
                case cmZoom:
                    if (Flags & wfZoom) {
                        ClearEvent(event);
                        Zoom();
                    }
                    break;
                default:
                    break;
            }
            break;
        case evKeyDown:
            // Tab arrives here only if no subview consumed it in TGroup::HandleEvent.
            if (event.keyDown.keyCode == kbTab) {
                FocusNext(false);
                ClearEvent(event);
            } else if (event.keyDown.keyCode == kbShiftTab) {
                FocusNext(true);
                ClearEvent(event);
            }
            break;
        case evBroadcast:
            // Windows without a number share wnNoNumber and must not answer a selection by number.
            if (event.message.command == cmSelectWindowNum && Number != wnNoNumber &&
                event.message.infoInt == Number && (Options & ofSelectable)) {
                Select();
                ClearEvent(event);
            }
            break;
        default:
            break;
    }
}

namespace {

// Keeps a moved window reachable: its top row inside the owner and two columns on screen.
TPoint limitOrigin(TPoint origin, TPoint size, TPoint ownerSize) {
    origin.y = std::clamp(origin.y, 0, std::max(0, ownerSize.y - 1));
    // A window 20 wide in an owner of 80 may have x from -18 to 78, which leaves two columns
    // showing at either side. The inner min and max keep the lower bound from exceeding the upper,
    // which std::clamp requires.
    origin.x = std::clamp(origin.x, std::min(0, 2 - size.x), std::max(0, ownerSize.x - 2));
    return origin;
}

// A grown window: at least the smallest size, and no larger than the owner to its right and below.
TPoint limitSize(TPoint size, TPoint origin, TPoint ownerSize) {
    const TPoint min = kMinWindowSize;
    // The minimum wins over the owner's edge: at x 70 in an owner of 80 only 10 columns remain,
    // yet the width stays 16.
    size.x = std::clamp(size.x, min.x, std::max(min.x, ownerSize.x - origin.x));
    size.y = std::clamp(size.y, min.y, std::max(min.y, ownerSize.y - origin.y));
    return size;
}

// A drag in progress: the window shows it until the drag ends, however the drag ends.
class Dragging {
  public:
    explicit Dragging(TView& window) : window_(window) { window_.SetState(sfDragging, true); }
    // Runs on every way out of the drag, so the window must outlive this object.
    ~Dragging() { window_.SetState(sfDragging, false); }
    Dragging(const Dragging&) = delete;
    Dragging& operator=(const Dragging&) = delete;

  private:
    TView& window_;
};

}  // namespace

void TWindow::KeyboardDrag() {
    if (!Owner) return;
    const TRect saved = GetBounds();
    const ModalTopView modal(this);  // a drag is a modal state of its own
    // Declared after modal and so destroyed first: sfDragging is cleared while the modal state
    // still holds.
    const Dragging dragging(*this);
    bool done = false;
    bool keep = true;
    while (!done) {
        TEvent event;
        GetEvent(event);
        if (event.what == evKeyDown) {
            const std::uint16_t key = event.keyDown.keyCode;
            const bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
            TPoint move{0, 0};
            switch (key) {
                case kbLeft:
                    move = {-1, 0};
                    break;
                case kbRight:
                    move = {1, 0};
                    break;
                case kbUp:
                    move = {0, -1};
                    break;
                case kbDown:
                    move = {0, 1};
                    break;
                case kbCtrlLeft:
                    move = {-8, 0};
                    break;
                case kbCtrlRight:
                    move = {8, 0};
                    break;
                case kbEnter:
                    done = true;
                    break;
                case kbEsc:
                    done = true;
                    keep = false;
                    break;
                default:
                    break;
            }
            // Enter and Esc also pass here with no move, and the loop condition then ends the
            // drag.
            if (move.x == 0 && move.y == 0) continue;
            // Shift+arrow on a window without wfGrow falls through to a plain move.
            if (shift && (Flags & wfGrow)) {
                const TPoint size = limitSize(Size + move, Origin, Owner->Size);
                Locate(TRect(Origin, Origin + size));
            } else if (Flags & wfMove) {
                const TPoint origin = limitOrigin(Origin + move, Size, Owner->Size);
                Locate(TRect(origin, origin + Size));
            }
        } else if (event.what == evMouseDown) {
            // The press ends the drag, keeps the new place and is queued again so that it still
            // reaches its target.
            PutEvent(event);
            done = true;
        } else if (event.what == evCommand) {
            // cmCancel leaves like Esc; any other command ends the drag and is handled next.
            if (event.message.command != cmCancel) PutEvent(event);
            keep = event.message.command != cmCancel;
            done = true;
        }
    }
    if (!keep) Locate(saved);
}

void TWindow::MouseDrag(TEvent& event, bool grow) {
    if (!Owner) return;
    // Copied before the loop, which overwrites event.
    const TPoint start = event.mouse.where;
    const TRect original = GetBounds();
    const Dragging dragging(*this);
    while (MouseEvent(event, evMouseMove)) {
        // Measured from the press, not the previous step, so movement lost at a limit does not add
        // up. A window at x 10 pressed at 30 goes to 15 when the pointer reaches 35.
        const TPoint delta = event.mouse.where - start;
        if (grow) {
            const TPoint size =
                limitSize((original.b - original.a) + delta, original.a, Owner->Size);
            Locate(TRect(original.a, original.a + size));
        } else {
            const TPoint origin = limitOrigin(original.a + delta, Size, Owner->Size);
            Locate(TRect(origin, origin + Size));
        }
    }
}

}  // namespace tv
