#pragma once

#include <cstddef>
#include <string>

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

// Program-wide state, one instance per program.
extern std::string SigsDbPath;
extern std::string ActiveSigPath;
extern std::string EmailInfoPath;
extern bool ConfigFound;
// Which lines of SIGSDB.CFG the last ReadConfig found longer than a location holds. Such a line is
// no location (its path stays empty): cut to kMaxPathChars it would name another file.
struct ConfigLinesTooLong {
    bool sigsDb = false;
    bool activeSig = false;
    bool emailInfo = false;
};
extern ConfigLinesTooLong ConfigTooLong;
extern TSigNode* SigHead;
extern TSigNode* SigCurrent;
// A wide count: a 16-bit one would wrap above 65,535 sigs.
extern std::size_t SigCount;

// Releases the list and empties every path and flag: the state of a program that has just started.
// For tests; hooks are left as they are.
void resetState();

}  // namespace sigdata
