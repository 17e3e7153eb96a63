// The inner costs of wrenlist on the headless screen: start-up to the first complete screen, a
// full screen flush, one key in the sig window (the whole redraw and the flush of what changed)
// and a character typed into a full memo. The counter "cells" is what the last flush sent.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/bench_dirs.h"
#include "manager/commands.h"
#include "manager/sig_app.h"
#include "manager/sig_window.h"
#include "sigdata/sigdata.h"
#include "tv/backend/headless_backend.h"
#include "tv/core/cell_buffer.h"
#include "tv/core/event.h"
#include "tv/core/key_codes.h"
#include "tv/editor/memo.h"

namespace {

using bench::BenchDirs;

// Runs in a generated folder (SIGSDB.CFG names its files relatively) and goes back afterwards.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(saved_); }

  private:
    std::filesystem::path saved_;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "wren bench: %s\n", what);
    std::exit(1);
}

// wrenlist started on the headless screen with a database of `sigs` sigs, every location set.
class HeadlessWrenlist {
  public:
    explicit HeadlessWrenlist(std::size_t sigs)
        : folder_(BenchDirs::instance().withSigs(sigs)),
          screen_(tv::HeadlessBackend::Install(80, 25)) {
        app_ = std::make_unique<wrenlist::TSigApp>(state_);
        if (state_.SigCount != sigs) fail("the database did not load");
        app_->Refresh();
    }
    ~HeadlessWrenlist() {
        app_.reset();
        sigdata::FreeSigs(state_);
    }

    // One event as the event loop handles it: the status line sees keys first, then the
    // application; then the idle work and the screen refresh before the next wait.
    void handle(tv::TEvent event) {
        app_->PutEvent(event);
        tv::TEvent next;
        app_->GetEvent(next);
        app_->HandleEvent(next);
        app_->Idle();
        app_->Refresh();
    }
    void key(std::uint16_t keyCode) { handle(tv::MakeKeyEvent(keyCode)); }
    void type(const char* utf8Char) { handle(tv::MakeCharEvent(utf8Char)); }
    void command(std::uint16_t command) { handle(tv::MakeCommandEvent(command)); }

    tv::HeadlessBackend& screen() { return *screen_; }
    wrenlist::TSigApp& app() { return *app_; }

  private:
    InFolder folder_;
    std::shared_ptr<tv::HeadlessBackend> screen_;
    sigdata::SigState state_;
    std::unique_ptr<wrenlist::TSigApp> app_;
};

void setCells(benchmark::State& state, const tv::HeadlessBackend& screen) {
    state.counters["cells"] = screen.cellsChangedLastFlush();
}

// From the application's construction (SIGSDB.CFG, the screen, the clipboard window, LoadSigs)
// to the first complete screen.
void BM_WrenlistStartUp(benchmark::State& state) {
    const auto sigs = static_cast<std::size_t>(state.range(0));
    const auto& dir = BenchDirs::instance().withSigs(sigs);
    for (auto _ : state) {
        InFolder in(dir);
        auto screen = tv::HeadlessBackend::Install(80, 25);
        sigdata::SigState fresh;
        {
            wrenlist::TSigApp app(fresh);
            app.Refresh();
            state.PauseTiming();
        }
        sigdata::FreeSigs(fresh);
        state.ResumeTiming();
    }
}

// Every cell of the screen changed: the whole tree drawn into the grid and flushed.
void BM_FullScreenFlush(benchmark::State& state) {
    HeadlessWrenlist w(100000);
    w.command(wrenlist::cmDisplaySigs);
    tv::CellBuffer blank;
    blank.resize(80, 25);
    blank.fill(tv::TCell{U'#', 0, tv::Attr::Desktop});
    for (auto _ : state) {
        state.PauseTiming();
        w.screen().flush(blank, {});
        state.ResumeTiming();
        w.app().Refresh();
    }
    setCells(state, w.screen());
}

// A character typed into the sig window's memo in add mode, taken out again by Backspace outside
// the timing.
void BM_SigWindowTypeKey(benchmark::State& state) {
    HeadlessWrenlist w(100000);
    w.command(wrenlist::cmAddSig);
    w.type("a");
    w.type("b");
    for (auto _ : state) {
        w.type("x");
        state.PauseTiming();
        setCells(state, w.screen());
        w.key(tv::kbBack);
        state.ResumeTiming();
    }
}

// One step a round in the sig window in browse mode at 100,000 sigs: step(w, true), then
// step(w, false) back, in turn.
template <typename Step>
void toAndFroInBrowseMode(benchmark::State& state, Step step) {
    HeadlessWrenlist w(100000);
    w.command(wrenlist::cmDisplaySigs);
    bool on = true;
    for (auto _ : state) {
        step(w, on);
        on = !on;
    }
    setCells(state, w.screen());
}

// A cursor key moving through a long sig shown in browse mode.
void BM_SigWindowCursorKey(benchmark::State& state) {
    toAndFroInBrowseMode(state, [](HeadlessWrenlist& w, bool right) {
        w.key(right ? tv::kbRight : tv::kbLeft);
    });
}

// "Forward" and "Back" in turn: the memo shows another sig each time.
void BM_SigWindowForward(benchmark::State& state) {
    toAndFroInBrowseMode(state, [](HeadlessWrenlist& w, bool forward) {
        w.command(forward ? wrenlist::cmSigForward : wrenlist::cmSigBack);
    });
}

// A character typed at the start of a memo holding 1199 bytes (every byte after it moves), which
// fills it to its 1200 bytes; Backspace takes it out again outside the timing.
void BM_MemoInsertFull(benchmark::State& state) {
    HeadlessWrenlist w(1000);
    w.command(wrenlist::cmAddSig);
    tv::TMemo* memo = wrenlist::SigMemo;
    if (!memo) fail("no memo");
    std::string text;
    while (text.size() < sigdata::kMaxSigChars - 1) {
        text += text.size() % 64 == 62 ? "\r\n" : "w";
        if (text.size() > sigdata::kMaxSigChars - 1) text.resize(sigdata::kMaxSigChars - 1);
    }
    memo->SetText(text);
    w.app().Refresh();
    w.key(tv::kbCtrlHome);
    for (auto _ : state) {
        w.type("x");
        state.PauseTiming();
        if (memo->Text().size() != sigdata::kMaxSigChars) fail("the insert did not fill the memo");
        setCells(state, w.screen());
        w.key(tv::kbBack);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_WrenlistStartUp)
    ->Arg(1000)
    ->Arg(100000)
    ->ArgName("sigs")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SigWindowTypeKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SigWindowCursorKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SigWindowForward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoInsertFull)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
