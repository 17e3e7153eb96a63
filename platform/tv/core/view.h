#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tv/core/attributes.h"
#include "tv/core/cell_buffer.h"
#include "tv/core/command_set.h"
#include "tv/core/commands.h"
#include "tv/core/draw_buffer.h"
#include "tv/core/event.h"
#include "tv/core/geometry.h"

// The base of everything on screen. A view has bounds in its owner's coordinates, state and
// option flags, and handles events. It draws only into the off-screen grid, from Draw(), which
// the program calls whenever it refreshes the screen (before it waits for input); a view that
// changed calls DrawView() to say so.

namespace tv {

class TGroup;

// State flags (TView::State).
inline constexpr std::uint16_t sfVisible = 0x001;
inline constexpr std::uint16_t sfCursorVis = 0x002;
inline constexpr std::uint16_t sfCursorIns = 0x004;  // block cursor (overwrite mode)
inline constexpr std::uint16_t sfShadow = 0x008;
inline constexpr std::uint16_t sfActive = 0x010;    // inside the selected window
inline constexpr std::uint16_t sfSelected = 0x020;  // the current view of its owner
inline constexpr std::uint16_t sfFocused = 0x040;   // on the chain of current views from the top
inline constexpr std::uint16_t sfDragging = 0x080;
inline constexpr std::uint16_t sfDisabled = 0x100;
inline constexpr std::uint16_t sfModal = 0x200;

// Option flags (TView::Options).
inline constexpr std::uint16_t ofSelectable = 0x001;
inline constexpr std::uint16_t ofTopSelect = 0x002;   // selecting brings it to the front
inline constexpr std::uint16_t ofFirstClick = 0x004;  // the click that selects it is handled too
inline constexpr std::uint16_t ofPreProcess = 0x010;   // sees keys and commands before the focus
inline constexpr std::uint16_t ofPostProcess = 0x020;  // ... and after it
inline constexpr std::uint16_t ofCenterX = 0x100;  // centred in the owner on insertion
inline constexpr std::uint16_t ofCenterY = 0x200;
inline constexpr std::uint16_t ofCentered = ofCenterX | ofCenterY;

// Grow modes (TView::GrowMode): which edges follow the owner's lower right corner.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowRel = 0x10;  // scale with the owner instead

// Drag modes (TView::DragMode).
inline constexpr std::uint8_t dmLimitLoY = 0x20;

class TView {
  public:
    explicit TView(const TRect& bounds);
    // Removes the view from its owner first.
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Drawing: Draw() writes the whole view with the Write functions below.
    virtual void Draw();
    // Asks for a screen refresh before the next wait for input.
    void DrawView();

    virtual void HandleEvent(TEvent& event);
    // Marks the event as handled by this view (Message returns the view that cleared it).
    void ClearEvent(TEvent& event);

    // Data transfer in a record of DataSize() bytes (0 for views without data).
    virtual void GetData(void* rec);
    virtual void SetData(const void* rec);
    virtual std::size_t DataSize();
    // Whether the view agrees to the command ending its modal run or closing it (cmValid: it
    // was built properly).
    virtual bool Valid(std::uint16_t command);

    virtual void SetState(std::uint16_t aState, bool enable);
    bool GetState(std::uint16_t aState) const { return (State & aState) == aState; }
    void Hide();
    void Show();
    // Makes the view its owner's current one (and brings it to the front when ofTopSelect).
    void Select();
    // Z-order within the owner.
    void MakeFirst();
    void PutInFrontOf(TView* target);

    TRect GetBounds() const;
    TRect GetExtent() const;
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    // The new bounds when the owner's size changes by delta, by GrowMode.
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    // Moves and sizes within SizeLimits.
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);

    // The outermost group the view stands in (the program, once inserted), or nullptr.
    TGroup* OutermostOwner() const;

    TPoint MakeGlobal(TPoint local) const;
    TPoint MakeLocal(TPoint global) const;
    bool MouseInView(TPoint globalWhere) const;

    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();

    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    // While a mouse button is held: the next event; true for one of mask, false once the
    // button is released (any other event also ends it and is put back for later).
    bool MouseEvent(TEvent& event, std::uint16_t mask);

    // A modal run: a plain view has none and returns cmCancel.
    virtual std::uint16_t Execute();
    // Ends the innermost modal run with the command as its result.
    virtual void EndModal(std::uint16_t command);
    virtual std::uint16_t GetHelpCtx();

    // Writing, only from Draw(); coordinates are the view's own, clipped to what is visible.
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void WriteChar(int x, int y, char32_t ch, Attr attr, int count);
    void WriteStr(int x, int y, std::string_view text, Attr attr);

    // The application-wide command set. Commands above 255 are always enabled.
    static bool CommandEnabled(std::uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(std::uint16_t command);
    static void DisableCommand(std::uint16_t command);
    static void GetCommands(TCommandSet& commands);
    static void SetCommands(const TCommandSet& commands);
    // What a new program starts with: everything but the window commands.
    static TCommandSet DefaultCommands();
    static TCommandSet CurCommandSet;
    static bool CommandSetChanged;  // the program broadcasts cmCommandSetChanged when set

    // The view whose modal run is innermost (the application while Run() runs).
    static TView* TheTopView;
    static TView* TopView() { return TheTopView; }

    // Draws the view (and, for groups, what it holds) into the grid, clipped to clip (screen
    // coordinates). Called by the program's refresh.
    virtual void DrawTree(CellBuffer& screen, const TRect& clip);

    TGroup* Owner = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    std::uint16_t State = sfVisible;
    std::uint16_t Options = 0;
    std::uint16_t EventMask = 0xFFFF & ~(evMouseUp | evMouseMove | evMouseAuto);
    std::uint16_t HelpCtx = hcNoContext;
    std::uint8_t GrowMode = 0;
    std::uint8_t DragMode = dmLimitLoY;
};

// Makes a view the modal top view while it lives and puts the one before it back when it ends,
// however the modal run ends (a run-time stop or bad_alloc thrown inside it too).
class ModalTopView {
  public:
    explicit ModalTopView(TView* view) : saved_(TView::TheTopView) { TView::TheTopView = view; }
    ~ModalTopView() { TView::TheTopView = saved_; }
    ModalTopView(const ModalTopView&) = delete;
    ModalTopView& operator=(const ModalTopView&) = delete;

  private:
    TView* const saved_;
};

// Sends an event to receiver and returns the view that cleared it, or nullptr.
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);

// Removes a view from its owner at once and deletes it after the event being handled, so that
// a view may close itself from its own HandleEvent. With no program running the deletions
// (DeferDestroy off) the view is deleted at once.
void Destroy(TView* view);
// Whether Destroy() puts views aside for DestroyPending(); the program turns it on for its life.
void DeferDestroy(bool on);
// Deletes the views that Destroy() has put aside (the program calls it between events).
void DestroyPending();

}  // namespace tv
