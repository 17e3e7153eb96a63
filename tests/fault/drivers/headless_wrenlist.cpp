// wrenlist as a process on the headless screen, so that a test can give it bad files, kill it
// when it hangs, and see what LeakSanitizer says at its exit:
//   fault_headless_wrenlist KEY...
// Each argument is one input, given when the program waits with nothing queued: F1..F10, Enter,
// Esc, Tab, ShiftTab, Left, Right, Up, Down, Home, End, Back, Del, Alt+F3, CtrlIns, ShiftIns,
// ShiftDel, Alt+<letter>, Click:<x>,<y>, Resize:<w>x<h>, text:<characters> (typed one by one),
// Dump (prints the screen), Arm and Disarm (start and stop the preloaded fault shim, printing
// "armed" and "disarmed"; nothing without the shim), or Snapshot:<file> (copies the file to
// <file>.snapshot). Every message box is printed as "box <title>: <line> | <line>" and answered
// with Enter. After the last input the screen closes the program's loops (cmQuit), as a
// user pressing Alt+X would. Exits with wrenlist's status.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>

#include "manager/program_run.h"
#include "sigdata/state.h"
#include "tv/app/message_box.h"
#include "tv/backend/headless_backend.h"
#include "tv/core/key_codes.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/static_text.h"

namespace {

using namespace tv;

struct NamedKey {
    const char* name;
    std::uint16_t code;
};
const NamedKey kKeys[] = {
    {"F1", kbF1},
    {"F2", kbF2},
    {"F3", kbF3},
    {"F4", kbF4},
    {"F5", kbF5},
    {"F6", kbF6},
    {"F7", kbF7},
    {"F8", kbF8},
    {"F9", kbF9},
    {"F10", kbF10},
    {"Enter", kbEnter},
    {"Esc", kbEsc},
    {"Tab", kbTab},
    {"ShiftTab", kbShiftTab},
    {"Left", kbLeft},
    {"Right", kbRight},
    {"Up", kbUp},
    {"Down", kbDown},
    {"Home", kbHome},
    {"End", kbEnd},
    {"Back", kbBack},
    {"Del", kbDel},
    {"Alt+F3", kbAltF3},
    {"CtrlIns", kbCtrlIns},
    {"ShiftIns", kbShiftIns},
    {"ShiftDel", kbShiftDel},
};

// The text of the message box in front, or nothing.
bool messageBox(std::string& title, std::string& text) {
    auto* box = dynamic_cast<TMessageBoxDialog*>(TView::TopView());
    if (!box) return false;
    title = box->Title;
    text.clear();
    for (char c : box->MessageText().Text) {
        if (c == '\n')
            text += " | ";
        else if (c != 3)  // the centring mark
            text += c;
    }
    return true;
}

bool push(HeadlessBackend& b, const std::string& input) {
    for (const NamedKey& k : kKeys) {
        if (input == k.name) {
            b.pushKey(k.code);
            return true;
        }
    }
    if (input.size() == 5 && input.rfind("Alt+", 0) == 0) {
        if (std::uint16_t code = GetAltCode(input[4])) {
            b.pushKey(code, kbAltShift);
            return true;
        }
    }
    int x = 0, y = 0;
    if (std::sscanf(input.c_str(), "Click:%d,%d", &x, &y) == 2) {
        b.pushClick(x, y);
        return true;
    }
    if (std::sscanf(input.c_str(), "Resize:%dx%d", &x, &y) == 2) {
        b.pushResize(x, y);
        return true;
    }
    if (input.rfind("text:", 0) == 0) {
        b.pushText(input.substr(5));
        return true;
    }
    return false;
}

// Runs one of the shim's switches, if the shim is loaded.
void callShim(const char* name) {
    if (auto* fn = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, name))) fn();
}

// Inputs that act on the test's side instead of the program's; true when it was one.
bool driverInput(HeadlessBackend& b, const std::string& input) {
    if (input == "Dump") {
        std::cout << b.dump() << std::flush;
    } else if (input == "Arm") {
        std::cout << "armed" << std::endl;
        callShim("wren_fault_arm");
    } else if (input == "Disarm") {
        callShim("wren_fault_disarm");
        std::cout << "disarmed" << std::endl;
    } else if (input.rfind("Snapshot:", 0) == 0) {
        const std::string file = input.substr(9);
        std::error_code ignored;
        std::filesystem::copy_file(file, file + ".snapshot",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    } else {
        return false;
    }
    return true;
}

bool isDriverInput(const std::string& input) {
    return input == "Dump" || input == "Arm" || input == "Disarm" ||
           input.rfind("Snapshot:", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::deque<std::string> inputs(argv + 1, argv + argc);
    for (const std::string& input : inputs) {
        HeadlessBackend probe(1, 1);
        if (!isDriverInput(input) && !push(probe, input)) {
            std::cerr << "fault_headless_wrenlist: unknown input \"" << input << "\"\n";
            return 64;
        }
    }
    auto backend = HeadlessBackend::Install(80, 25);
    backend->setIdleHook([&inputs](HeadlessBackend& b) {
        std::string title, text;
        if (messageBox(title, text)) {
            std::cout << "box " << title << ": " << text << std::endl;
            b.pushKey(kbEnter);
            return;
        }
        while (!inputs.empty() && driverInput(b, inputs.front())) inputs.pop_front();
        if (!inputs.empty()) {
            push(b, inputs.front());
            inputs.pop_front();
        }
    });
    sigdata::SigState state;
    const int status = wrenlist::RunWrenlist(state, std::cerr);
    backend->setIdleHook({});
    return status;
}
