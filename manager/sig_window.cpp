#include "manager/sig_window.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "manager/commands.h"
#include "manager/messages.h"
#include "manager/sig_memo_record.h"
#include "sigdata/state.h"
#include "tv/editor/memo.h"
#include "tv/widgets/button.h"

namespace wrenlist {

using namespace tv;

TMemo* SigMemo = nullptr;

namespace {

struct ButtonSpec {
    int left;
    const char* title;
    std::uint16_t command;
    std::uint8_t flags;
};

// One row, each button 11 columns wide, abutting; Cancel is the default.
constexpr ButtonSpec kButtons[] = {
    {1, "~A~dd sig", cmSigAdd, bfNormal},    {12, "~C~ancel", cmSigCancel, bfDefault},
    {23, "~B~ack", cmSigBack, bfNormal},     {34, "~F~orward", cmSigForward, bfNormal},
    {45, "~D~elete", cmSigDelete, bfNormal}, {56, "C~h~oose", cmSigChoose, bfNormal},
    {67, "~L~ast", cmSigLast, bfNormal},
};
constexpr int kButtonWidth = 11;
constexpr int kButtonTop = 14;
constexpr int kButtonBottom = 16;

}  // namespace

TSigWindow::TSigWindow(sigdata::SigState& state)
    : TDialog(TRect(0, 0, 80, 17), kSigWindowTitle), state_(state) {
    Options |= ofCentered;
    // Inserted first, so it has the focus when the window opens.
    SigMemo = new TMemo(TRect(1, 2, 79, 13), sigdata::kMaxSigChars);
    Insert(SigMemo);
    for (const ButtonSpec& b : kButtons) {
        Insert(new TButton(TRect(b.left, kButtonTop, b.left + kButtonWidth, kButtonBottom), b.title,
                           b.command, b.flags));
    }
}

TSigWindow::~TSigWindow() {
    // A window that was closed or never accepted must leave no memo behind for later use.
    if (SigMemo && Contains(SigMemo)) SigMemo = nullptr;
}

void TSigWindow::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmSigWindowPing) {
        ClearEvent(event);
        return;
    }
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmSigAdd:
            AddMemoAsSig();
            break;
        case cmSigBack:
            StepBack();
            break;
        case cmSigForward:
            StepForward();
            break;
        case cmSigDelete:
            DeleteCurrentSig();
            break;
        case cmSigChoose:
            ChooseCurrentSig();
            break;
        case cmSigLast:
            StepToLast();
            break;
        case cmSigCancel:
            // The window is deleted only after this event, so clearing it below is safe.
            Close();
            break;
        default:
            return;
    }
    ClearEvent(event);
}

std::string_view ShownText(const sigdata::TSigNode* node) {
    // A record may hold one byte more than the memo; the memo shows what fits.
    const std::size_t room = SigMemo ? SigMemo->BufSize() : sigdata::kMaxSigChars;
    const char* text = node->Text;
    return {text, strnlen(text, std::min(sigdata::kMaxSigChars, room))};
}

void TSigWindow::ShowCurrentSig() {
    if (!SigMemo || !state_.SigCurrent) return;
    const std::string_view text = ShownText(state_.SigCurrent);
    SigMemoRecord record;
    record.length = static_cast<std::uint16_t>(text.size());
    std::memcpy(record.buffer, text.data(), text.size());
    SigMemo->SetData(&record);
    ShowPosition();
}

void TSigWindow::ClearMemo() {
    if (!SigMemo) return;
    SigMemoRecord record;
    record.length = 0;
    SigMemo->SetData(&record);
    ShowPosition();
}

}  // namespace wrenlist
