// The terminal backend: ncurses sets the terminal up and writes the cells; input is read as raw
// bytes and decoded by DecodeInput. With terminal_type.cpp, the only files that include <curses.h>.

#include "tv/backend/curses_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tv/backend/input_decoder.h"
#include "tv/backend/row_diff.h"
#include "tv/backend/terminal_palette.h"
#include "tv/backend/terminal_type.h"
#include "tv/backend/terminal_package.h"
#include "tv/core/screen.h"

namespace tv {
namespace {

// How long the rest of an escape sequence may take: after it a lone ESC is the Esc key.
constexpr int kEscapeTimeoutMs = 25;
constexpr auto kDoubleClickTime = std::chrono::milliseconds(400);
// Below this size views are clipped, and a one-row notice says what to do.
constexpr int kMinWidth = 80;
constexpr int kMinHeight = 24;

// Button-event tracking (press, release, drag) with SGR coordinates.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// One ncurses screen for the process: ended with endwin() and taken up again by a later start,
// never deleted (ncurses keeps parts of it reachable only through its own globals).
SCREEN* gScreen = nullptr;

volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gResized = 0;

extern "C" void onSignal(int sig) {
    if (sig == SIGWINCH) {
        gResized = 1;
    } else {
        gStopSignal = sig;
    }
}

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// A stop signal that came while the program was busy (they are blocked then). ppoll takes a
// pending signal only when no input is ready, so input typed during the work must not go first.
int pendingStopSignal() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (int sig : kStopSignals)
        if (sigismember(&pending, sig) == 1) return sig;
    return 0;
}

void writeAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

short cursesColor(Color c) {
    static constexpr short kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return kBase[static_cast<int>(c) & 7];
}

class CursesBackend : public Backend {
  public:
    ~CursesBackend() override { shutdown(); }

    void start() override;
    void shutdown() override;
    TPoint size() const override { return size_; }
    TEvent nextEvent(std::uint16_t closeCommand) override;
    void stopIfSignalled() override;
    void flush(const CellBuffer& screen, const CursorState& cursor) override;

    static CursesBackend* active;

  private:
    void setUpLocale();
    void setUpSignals();
    void restoreSignals();
    void setUpAttributes();
    void followResize();
    void showSizeNotice();
    [[noreturn]] void stopOnSignal(int sig);
    TEvent finish(TEvent event);

    bool started_ = false;
    TPoint size_{80, 24};
    CellBuffer shown_;  // what the terminal shows
    std::string input_;
    std::array<attr_t, kAttrCount> attrs_{};
    std::array<short, kAttrCount> pairs_{};
    struct sigaction saved_[kSignals.size()]{};
    sigset_t savedMask_{};
    int cursorShape_ = -1;
    std::chrono::steady_clock::time_point lastPress_{};
    TPoint lastPressWhere_{-1, -1};
    std::uint8_t lastPressButtons_ = 0;
    bool noticeShown_ = false;
};

CursesBackend* CursesBackend::active = nullptr;

extern "C" void restoreAtExit() {
    if (CursesBackend::active) CursesBackend::active->shutdown();
}

void CursesBackend::setUpLocale() {
    // Text on screen is UTF-8; a terminal set up for another code set still gets UTF-8.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void CursesBackend::setUpSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait is interrupted
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &saved_[i]);
    // The signals are taken only while waiting for input, so work in hand (a save) ends first.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : kSignals) sigaddset(&blocked, sig);
    sigprocmask(SIG_BLOCK, &blocked, &savedMask_);
}

void CursesBackend::restoreSignals() {
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
}

void CursesBackend::setUpAttributes() {
    const bool colour =
        has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS > kAttrCount;
    const bool bright = colour && COLORS >= 16;
    for (int i = 0; i < kAttrCount; ++i) {
        const Attr attr = static_cast<Attr>(i);
        if (colour) {
            const ColorPair c = ColorOf(attr);
            short fg = cursesColor(c.fg);
            const short bg = cursesColor(c.bg);
            attr_t extra = A_NORMAL;
            if (static_cast<int>(c.fg) >= 8) {
                if (bright) {
                    fg = static_cast<short>(fg + 8);
                } else {
                    extra = A_BOLD;
                }
            }
            const auto pair = static_cast<short>(i + 1);
            init_pair(pair, fg, bg);
            pairs_[static_cast<std::size_t>(i)] = pair;
            attrs_[static_cast<std::size_t>(i)] = extra;
        } else {
            const std::uint8_t mono = MonoOf(attr);
            attr_t a = A_NORMAL;
            if (mono & kMonoReverse) a |= A_REVERSE;
            if (mono & kMonoBold) a |= A_BOLD;
            if (mono & kMonoUnderline) a |= A_UNDERLINE;
            if (mono & kMonoDim) a |= A_DIM;
            pairs_[static_cast<std::size_t>(i)] = 0;
            attrs_[static_cast<std::size_t>(i)] = a;
        }
    }
}

void CursesBackend::start() {
    if (started_) return;
    const char* term = std::getenv("TERM");
    const std::string termName = term ? term : "";
    if (termName.empty()) {
        throw ScreenStartError(
            "cannot start the screen: TERM is not set - run it in a terminal, or set TERM "
            "(for example TERM=xterm-256color)");
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw ScreenStartError(
            "cannot start the screen: input and output must be a terminal (TERM=" + termName +
            ") - run it in a terminal window, not through a pipe or from a file");
    }
    const std::string unknownType = "cannot start the screen: unknown terminal type \"" + termName +
                                    "\" - " + UnknownTerminalAdvice(termName);
    if (!gScreen) {
        // ncurses would start on a terminal that cannot move the cursor and draw rubbish there.
        switch (CheckTerminalType(termName, STDOUT_FILENO)) {
            case TerminalType::Usable:
                break;
            case TerminalType::Unknown:
                throw ScreenStartError(unknownType);
            case TerminalType::CannotMoveCursor:
                throw ScreenStartError("cannot start the screen: terminal type \"" + termName +
                                       "\" cannot move the cursor - set TERM to the type of "
                                       "your terminal (for example TERM=xterm-256color)");
        }
    }
    setUpLocale();
    setUpSignals();
    if (!gScreen) gScreen = newterm(nullptr, stdout, stdin);
    if (!gScreen) {
        restoreSignals();
        throw ScreenStartError(unknownType);
    }
    set_term(gScreen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    setUpAttributes();
    curs_set(0);
    cursorShape_ = 0;
    size_ = TPoint{COLS, LINES};
    refresh();
    writeAll(kMouseOn);
    started_ = true;
    active = this;
    static bool registered = false;
    if (!registered) {
        std::atexit(restoreAtExit);
        registered = true;
    }
}

void CursesBackend::shutdown() {
    if (!started_) return;
    started_ = false;
    writeAll(kMouseOff);
    curs_set(1);
    endwin();
    restoreSignals();
    if (active == this) active = nullptr;
}

void CursesBackend::stopOnSignal(int sig) {
    // The terminal first, then what the program leaves tidy, then the signal's own ending, so the
    // parent sees what happened.
    shutdown();
    // A second signal (a closed terminal sends SIGHUP again) would end the process in the
    // middle of the end's own work: held back until that is done.
    sigset_t stops;
    sigemptyset(&stops);
    for (int stop : kStopSignals) sigaddset(&stops, stop);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    RunSignalEndHook();
    signal(sig, SIG_DFL);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, sig);
    sigprocmask(SIG_UNBLOCK, &own, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
}

void CursesBackend::followResize() {
    gResized = 0;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    size_ = TPoint{COLS, LINES};
    shown_ = CellBuffer();  // all cells again
    clearok(curscr, TRUE);
}

TEvent CursesBackend::finish(TEvent event) {
    if (event.what & evMouse) {
        event.mouse.where.x = std::min(std::max(event.mouse.where.x, 0), size_.x - 1);
        event.mouse.where.y = std::min(std::max(event.mouse.where.y, 0), size_.y - 1);
    }
    if (event.what == evMouseDown) {
        const auto now = std::chrono::steady_clock::now();
        if (event.mouse.where == lastPressWhere_ && event.mouse.buttons == lastPressButtons_ &&
            now - lastPress_ <= kDoubleClickTime) {
            event.mouse.eventFlags |= meDoubleClick;
            lastPressWhere_ = TPoint{-1, -1};  // a third press starts again
        } else {
            lastPressWhere_ = event.mouse.where;
        }
        lastPress_ = now;
        lastPressButtons_ = event.mouse.buttons;
    }
    return event;
}

void CursesBackend::stopIfSignalled() {
    if (!started_) return;
    if (gStopSignal) stopOnSignal(gStopSignal);
    if (const int sig = pendingStopSignal()) stopOnSignal(sig);
}

TEvent CursesBackend::nextEvent(std::uint16_t) {
    if (!started_) return TEvent{};
    sigset_t waitMask = savedMask_;
    for (int sig : kSignals) sigdelset(&waitMask, sig);
    for (;;) {
        if (gStopSignal) stopOnSignal(gStopSignal);
        if (const int sig = pendingStopSignal()) stopOnSignal(sig);
        if (gResized) {
            followResize();
            return TEvent{};
        }
        if (!input_.empty()) {
            const DecodedInput d = DecodeInput(input_, false);
            if (d.consumed > 0) {
                input_.erase(0, d.consumed);
                if (d.event.what != evNothing) return finish(d.event);
                continue;
            }
        }
        struct pollfd fd {
            STDIN_FILENO, POLLIN, 0
        };
        struct timespec escapeWait {
            0, kEscapeTimeoutMs * 1000000L
        };
        const int ready = ppoll(&fd, 1, input_.empty() ? nullptr : &escapeWait, &waitMask);
        if (ready < 0) {
            if (errno == EINTR) continue;
            stopOnSignal(SIGHUP);
        }
        if (ready == 0) {
            // Input paused inside a sequence: take it as it stands.
            const DecodedInput d = DecodeInput(input_, true);
            input_.erase(0, d.consumed > 0 ? d.consumed : 1);
            if (d.event.what != evNothing) return finish(d.event);
            continue;
        }
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The terminal is gone: like a hang-up.
        if (n <= 0) stopOnSignal(SIGHUP);
        input_.append(bytes, static_cast<std::size_t>(n));
    }
}

void CursesBackend::showSizeNotice() {
    const std::string text = "Terminal " + std::to_string(size_.x) + "x" + std::to_string(size_.y) +
                             " is too small: make it at least " + std::to_string(kMinWidth) + "x" +
                             std::to_string(kMinHeight);
    // Above the status line, which keeps its place at the bottom.
    const int row = std::max(0, size_.y - 2);
    attr_set(A_REVERSE, 0, nullptr);
    mvaddnstr(row, 0, text.c_str(), size_.x);
    for (int x = std::min(static_cast<int>(text.size()), size_.x); x < size_.x; ++x) addch(' ');
    attr_set(A_NORMAL, 0, nullptr);
    noticeShown_ = true;
}

void CursesBackend::flush(const CellBuffer& screen, const CursorState& cursor) {
    if (!started_) return;
    // The notice row holds what the cell grid does not know of: draw everything again.
    if (noticeShown_) {
        shown_ = CellBuffer();
        noticeShown_ = false;
    }
    const int rows = std::min(screen.height(), size_.y);
    const int cols = std::min(screen.width(), size_.x);
    for (const RowSpan& span : ChangedSpans(shown_, screen)) {
        if (span.y >= rows) continue;
        for (int x = span.x0; x < span.x1 && x < cols; ++x) {
            const TCell& cell = screen.at(x, span.y);
            if (cell.ch == 0) continue;  // the right half of a wide character
            wchar_t text[3] = {static_cast<wchar_t>(cell.ch), static_cast<wchar_t>(cell.mark), 0};
            if (cell.ch < 0x20 || cell.ch == 0x7F) text[0] = L'?';
            const auto index = static_cast<std::size_t>(cell.attr);
            const std::size_t i = index < attrs_.size() ? index : 0;
            cchar_t cc;
            setcchar(&cc, text, attrs_[i], pairs_[i], nullptr);
            mvadd_wch(span.y, x, &cc);
        }
    }
    shown_ = screen;
    if (size_.x < kMinWidth || size_.y < kMinHeight) showSizeNotice();
    const int shape = cursor.visible ? (cursor.block ? 2 : 1) : 0;
    if (cursor.visible) move(cursor.where.y, cursor.where.x);
    if (shape != cursorShape_) {
        curs_set(shape);
        cursorShape_ = shape;
    }
    refresh();
}

}  // namespace

#ifdef WREN_LEAK_CHECKED
// ncurses allocates a block before it knows whether the terminal type exists and keeps no
// reference to it when it does not: a failed start would otherwise end with a leak report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:new_prescr\n";
}
#endif

std::shared_ptr<Backend> MakeTerminalBackend() {
    return std::make_shared<CursesBackend>();
}

}  // namespace tv
