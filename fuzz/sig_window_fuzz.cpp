// wrenlist on the headless screen, driven by random keys, mouse actions and resizes. Whenever the
// program waits for input: the list's links and count are sound, the database file holds exactly
// the list, and with a sig window open in browse mode Back is enabled exactly when SigCurrent has
// a Prev and Forward exactly when it has a Next. Nothing may crash, hang or report to a sanitizer.
//
// The location commands stay out of reach: a file dialog could otherwise pick any file on the
// machine as the database and the next save would replace it.
//
// Input: one byte chooses the starting database, then each byte (with the bytes it takes) is one
// action.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "manager/commands.h"
#include "manager/sig_app.h"
#include "manager/sig_window.h"
#include "sigdata/sigdata.h"
#include "tv/app/desktop.h"
#include "tv/backend/headless_backend.h"
#include "tv/core/key_codes.h"
#include "tv/core/view.h"

namespace {

using namespace tv;

// wrenlist with the location commands taken away.
class FuzzSigApp : public wrenlist::TSigApp {
  public:
    using TSigApp::TSigApp;
    void HandleEvent(TEvent& event) override {
        if (event.what == evCommand && isLocationCommand(event.message.command)) {
            ClearEvent(event);
            return;
        }
        wrenlist::TSigApp::HandleEvent(event);
    }
    static bool isLocationCommand(std::uint16_t command) {
        return command == wrenlist::cmSetSigbase || command == wrenlist::cmActiveSig ||
               command == wrenlist::cmEmailInfo;
    }
};

const std::uint16_t kKeys[] = {
    kbF6,    kbF7,   kbF8,    kbF9,   kbF10,       kbTab,      kbShiftTab, kbEnter,
    kbEsc,   kbLeft, kbRight, kbUp,   kbDown,      kbHome,     kbEnd,      kbPgUp,
    kbPgDn,  kbBack, kbDel,   kbIns,  kbCtrlIns,   kbShiftIns, kbShiftDel, kbCtrlDel,
    kbCtrlY, kbAltA, kbAltB,  kbAltF, kbAltD,      kbAltH,     kbAltL,     kbAltC,
    kbAltS,  kbAltE, kbAltV,  kbAltI, kbCtrlEnter, kbAltSpace, kbF1,
};
const char* const kTexts[] = {"a", "Z", " ", "-", "\r", "\n", "é", "世", "\x1a", "~"};
const TPoint kSizes[] = {{80, 25}, {100, 40}, {40, 12}, {20, 6}, {132, 50}, {80, 24}};

std::vector<std::string> startingSigs(std::uint8_t choice) {
    switch (choice % 6) {
        case 0:
            return {};
        case 1:
            return {"one"};
        case 2:
            return {"one", "two\r\nlines", "-- own separator"};
        case 3:
            return {"", "", ""};
        case 4:
            return {std::string(1201, 'x'), "after the long one"};
        default:
            return {"a", "b", "c", "d", "e", "f", "g"};
    }
}

std::string records(const std::vector<std::string>& sigs) {
    std::string bytes;
    for (const std::string& s : sigs) {
        bytes += s;
        if (s.size() < sigdata::kMaxRecordChars) bytes += '\0';
    }
    return bytes;
}

void checkInvariants(const sigdata::SigState& state) {
    std::vector<std::string> texts;
    const sigdata::TSigNode* prev = nullptr;
    bool currentSeen = state.SigCurrent == nullptr;
    for (const sigdata::TSigNode* n = state.SigHead; n; n = n->Next) {
        FUZZ_CHECK(n->Prev == prev, "Prev links back");
        FUZZ_CHECK(texts.size() < 100000, "the list ends");
        if (n == state.SigCurrent) currentSeen = true;
        texts.emplace_back(n->Text, strnlen(n->Text, sigdata::kMaxRecordChars));
        prev = n;
    }
    FUZZ_CHECK(currentSeen, "SigCurrent is a node of the list");
    FUZZ_CHECK(state.SigCount == texts.size(), "SigCount counts the nodes");
    FUZZ_CHECK(wren_fuzz::readFile("SIGS.DB") == records(texts), "the database holds the list");

    auto* window = dynamic_cast<wrenlist::TSigWindow*>(
        Message(Desktop, evBroadcast, wrenlist::cmSigWindowPing, nullptr));
    if (!window || TView::CommandEnabled(wrenlist::cmSigAdd)) return;
    const sigdata::TSigNode* c = state.SigCurrent;
    FUZZ_CHECK(TView::CommandEnabled(wrenlist::cmSigBack) == (c && c->Prev),
               "Back is enabled exactly when there is a Prev");
    FUZZ_CHECK(TView::CommandEnabled(wrenlist::cmSigForward) == (c && c->Next),
               "Forward is enabled exactly when there is a Next");
}

// Turns the input into actions, one each time the program waits.
class Script {
  public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool next(HeadlessBackend& b) {
        if (pos_ >= size_) return false;
        const std::uint8_t op = take();
        const TPoint size = b.size();
        switch (op % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5: {
                const std::uint16_t key = kKeys[take() % std::size(kKeys)];
                const bool alt = (key & 0xFF) == 0 && key >= kbAltQ && key <= kbAltM;
                b.pushKey(key, alt ? kbAltShift : 0);
                break;
            }
            case 6:
            case 7:
            case 8:
                b.pushText(kTexts[take() % std::size(kTexts)]);
                break;
            case 9:
            case 10: {
                const int x = take() % (size.x + 2) - 1;
                const int y = take() % (size.y + 2) - 1;
                const std::uint8_t kind = take();
                if (kind % 4 == 0)
                    b.pushClick(x, y, meDoubleClick);
                else if (kind % 4 == 1)
                    b.pushMouse(evMouseWheel, x, y, 0);
                else if (kind % 4 == 2)
                    b.pushMouse(evMouseDown, x, y);
                else
                    b.pushClick(x, y);
                break;
            }
            case 11:
            case 12: {
                // A drag: down, moves, up.
                int x = take() % size.x, y = take() % size.y;
                b.pushMouse(evMouseDown, x, y);
                for (int i = take() % 4; i > 0; --i) {
                    x += take() % 5 - 2;
                    y += take() % 3 - 1;
                    b.pushMouse(evMouseMove, x, y, mbLeftButton, meMouseMoved);
                }
                b.pushMouse(evMouseUp, x, y, 0);
                break;
            }
            case 13: {
                const TPoint s = kSizes[take() % std::size(kSizes)];
                b.pushResize(s.x, s.y);
                break;
            }
            default: {
                // Typed key by key, so long texts are slow: one longer than a sig may be only
                // when the next byte is 255.
                const std::uint8_t n = take();
                b.pushText(std::string(n == 255 ? 1250 : n % 64, 'w'));
                break;
            }
        }
        return true;
    }

  private:
    std::uint8_t take() { return pos_ < size_ ? data_[pos_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wren_fuzz::scratchDir();
    if (size == 0) return 0;
    sigdata::SigState state;
    state.setReports(nullptr);
    state.options = {};
    wren_fuzz::writeFile("SIGS.DB", records(startingSigs(data[0])));
    wren_fuzz::writeFile("EMAIL.INF", "A. Writer\r\n");
    // Every sixth start has no active sig location, so its commands start disabled.
    const bool withActive = data[0] / 6 % 6 != 5;
    wren_fuzz::writeFile(
        sigdata::kConfigFileName,
        std::string("SIGS.DB\r\n") + (withActive ? "ACTIVE.SIG" : "") + "\r\nEMAIL.INF\r\n");

    auto backend = HeadlessBackend::Install(80, 25);
    Script script(data + 1, size - 1);
    // The start-up boxes come before the database is loaded: the list is checked from then on.
    bool started = false;
    backend->setIdleHook([&script, &started, &state](HeadlessBackend& b) {
        if (started) checkInvariants(state);
        script.next(b);
    });
    {
        FuzzSigApp app(state);
        TView::DisableCommands(
            {wrenlist::cmSetSigbase, wrenlist::cmActiveSig, wrenlist::cmEmailInfo});
        started = true;
        checkInvariants(state);
        app.Run();
        checkInvariants(state);
    }
    backend->setIdleHook({});
    sigdata::FreeSigs(state);
    return 0;
}
