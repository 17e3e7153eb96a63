#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "sigdata/sig_reports.h"

namespace sigdata {

inline constexpr std::size_t kMaxPathChars = 79;
inline constexpr std::size_t kMaxSigChars = 1200;     // what the manager lets the user enter
inline constexpr std::size_t kMaxRecordChars = 1201;  // a database record without its NUL
inline constexpr std::size_t kMaxEmailInfoLineChars = 160;
inline constexpr const char* kConfigFileName = "SIGSDB.CFG";

// One sig in memory. Text is the sig's characters followed by a NUL (0 to 1201 characters). Loaded
// texts may live inside the loaded database image; texts added later have blocks of their own.
// Either way the node owns its text: releaseSig and FreeSigs know which is which. Never write
// through Text.
struct TSigNode {
    const char* Text;
    TSigNode* Next;
    TSigNode* Prev;
};

// Which lines of SIGSDB.CFG the last ReadConfig found longer than a location holds. Such a line is
// no location (its path stays empty): cut to kMaxPathChars it would name another file.
struct ConfigLinesTooLong {
    bool sigsDb = false;
    bool activeSig = false;
    bool emailInfo = false;
};

namespace detail {
struct SigCaches;
}

// The sig state of a program: the three locations, what SIGSDB.CFG held, the list and its count,
// the program's reports and options, and what the data layer remembers between calls (the store of the list's memory, the noted
// position, the stamps of the last load and save, the counted choice, the unsaved changes, the
// undo history: see sig_caches.h). A fresh SigState is the state of a program that has just
// started; dropping it gives back everything it holds.
struct SigState {
    SigState();
    ~SigState();
    SigState(const SigState&) = delete;
    SigState& operator=(const SigState&) = delete;

    std::string SigsDbPath;
    std::string ActiveSigPath;
    std::string EmailInfoPath;
    bool ConfigFound = false;
    ConfigLinesTooLong ConfigTooLong;
    TSigNode* SigHead = nullptr;
    TSigNode* SigCurrent = nullptr;
    // A wide count: a 16-bit one would wrap above 65,535 sigs.
    std::size_t SigCount = 0;

    // How the program tells its user what happened (a Reports of the program's own, which must
    // outlive its use here), and how it differs from the other program.
    Reports& reports() const;
    void setReports(Reports* reports) { reports_ = reports; }
    SigOptions options;

    detail::SigCaches& caches() { return *caches_; }

  private:
    std::unique_ptr<detail::SigCaches> caches_;
    Reports* reports_ = nullptr;  // none: nothing is reported
};

// The state the data layer works on: the program's own, or the one a ScopedSigState has put in
// its place.
SigState& sigState();

// A SigState of its own for as long as this lives (a test, a benchmark round, a fuzz input): put
// in place of the one in use when made, the one before put back when dropped. It starts with the
// reports and options of the state it stands in for: the same program, started afresh.
class ScopedSigState {
  public:
    ScopedSigState();
    ~ScopedSigState();
    ScopedSigState(const ScopedSigState&) = delete;
    ScopedSigState& operator=(const ScopedSigState&) = delete;

    SigState& state() { return state_; }

  private:
    SigState state_;
    SigState* previous_;
};

}  // namespace sigdata
