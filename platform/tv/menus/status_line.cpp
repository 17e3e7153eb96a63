/*
 * Shows the command items for the current help context and turns their keys and clicks into
 * commands. The items hang in linked lists under definitions that the line owns, and currentItems
 * picks the list anew for drawing, hit testing and key matching, so these follow the context
 * together. A key is rewritten in place into its command and travels on, while a click is tracked
 * until release and then queues a new command event. Draw and itemAt walk the same list with the
 * same widths, so a change to the layout in one must be made in the other.
 */
#include "tv/menus/status_line.h"

#include <utility>

#include "tv/core/group.h"

namespace tv {

TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next) {
    return new TStatusDef{.next = next, .min = min, .max = max, .items = items};
}

TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next) {
    return new TStatusItem{
        .next = next, .text = std::string(text), .keyCode = keyCode, .command = command};
}

// The nested calls build the chain from its tail, so Alt+X ends up first and the caller's items
// follow Shift+F6. With empty texts these items take no columns but still match keys.
TStatusItem* StdStatusKeys(TStatusItem* next) {
    return NewStatusKey(
        "", kbAltX, cmQuit,
        NewStatusKey(
            "", kbF10, cmMenu,
            NewStatusKey("", kbAltF3, cmClose,
                         NewStatusKey("", kbF5, cmZoom,
                                      NewStatusKey("", kbCtrlF5, cmResize,
                                                   NewStatusKey("", kbF6, cmNext,
                                                                NewStatusKey("", kbShiftF6, cmPrev,
                                                                             next)))))));
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
    // Growing on the low and high Y edges together moves the line with its owner's bottom edge;
    // growing on the high X edge alone widens it.
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    Options |= ofPreProcess;
}

// Items are deleted per definition, so two definitions must not share an item chain. Each next
// pointer is read before its node is deleted.
TStatusLine::~TStatusLine() {
    for (TStatusDef* def = Defs; def;) {
        for (TStatusItem* item = def->items; item;) {
            TStatusItem* next = item->next;
            delete item;
            item = next;
        }
        TStatusDef* next = def->next;
        delete def;
        def = next;
    }
}

// The first matching range wins, both ends included, so narrow ranges must come before wide ones.
// With 0..99 ahead of 0..0xFFFF, context 50 gets the first list and 500 the second. No match gives
// null, which callers treat as an empty list.
const TStatusItem* TStatusLine::currentItems() const {
    TGroup* const program = OutermostOwner();
    const std::uint16_t context = program ? program->GetHelpCtx() : hcNoContext;
    for (const TStatusDef* def = Defs; def; def = def->next) {
        if (context >= def->min && context <= def->max) return def->items;
    }
    return nullptr;
}

const TStatusItem* TStatusLine::itemAt(TPoint local) const {
    if (local.y != 0) return nullptr;
    int x = 0;
    for (const TStatusItem* item = currentItems(); item; item = item->next) {
        if (item->text.empty()) continue;
        // Two columns are added for the blanks around the text: "~Alt-X~ Exit" shows 10 characters
        // and takes 12 columns, 0 to 11 when it comes first.
        const int w = CStrLen(item->text) + 2;
        if (local.x >= x && local.x < x + w) return item;
        x += w;
    }
    return nullptr;
}

void TStatusLine::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', Attr::StatusNormal, Size.x);
    int x = 0;
    for (const TStatusItem* item = currentItems(); item; item = item->next) {
        if (item->text.empty()) continue;
        const int w = CStrLen(item->text) + 2;
        if (x + w > Size.x) break;
        Attr normal = Attr::StatusNormal;
        Attr hot = Attr::StatusHot;
        // The disabled look is tested first, so a disabled item never appears pressed.
        if (!CommandEnabled(item->command)) {
            normal = hot = Attr::StatusDisabled;
        } else if (item == pressed_) {
            normal = Attr::StatusSelected;
            hot = Attr::StatusSelectedHot;
        }
        b.MoveChar(x, U' ', normal, w);
        b.MoveCStr(x + 1, item->text, normal, hot);
        x += w;
    }
    const int hintWidth = CStrLen(hint_);
    // The hint keeps a blank on both sides. On an 80-column line a 10-column hint starts at 69 and
    // is drawn only if the items end by column 68.
    if (!hint_.empty() && x + hintWidth + 2 <= Size.x)
        b.MoveStr(Size.x - hintWidth - 1, hint_, Attr::StatusNormal);
    WriteLine(0, 0, Size.x, 1, b);
}

void TStatusLine::SetHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    DrawView();
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        pressed_ = itemAt(MakeLocal(event.mouse.where));
        while (MouseEvent(event, evMouseMove)) {
            pressed_ =
                MouseInView(event.mouse.where) ? itemAt(MakeLocal(event.mouse.where)) : nullptr;
            DrawView();
        }
        const TStatusItem* chosen = pressed_;
        pressed_ = nullptr;
        ClearEvent(event);
        // The choice is saved before pressed_ is reset. Releasing outside the items leaves it
        // null, and then no command is sent.
        if (chosen && CommandEnabled(chosen->command)) {
            PutEvent(MakeCommandEvent(chosen->command, nullptr));
        }
    } else if (event.what == evKeyDown) {
        for (const TStatusItem* item = currentItems(); item; item = item->next) {
            // A disabled item is passed over, so a later item with the same key may still match;
            // otherwise the key goes on unchanged.
            if (item->keyCode == event.keyDown.keyCode && CommandEnabled(item->command)) {
                // The key becomes its command and goes on from here.
                event.what = evCommand;
                event.message.command = item->command;
                event.message.infoPtr = nullptr;
                return;
            }
        }
    }
}

}  // namespace tv
