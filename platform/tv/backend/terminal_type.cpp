// Kept apart from the backend: <term.h> defines a macro for every capability name.

#include "tv/backend/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace tv {

TerminalType CheckTerminalType(const std::string& name, int fd) {
    int error = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(name.c_str(), fd, &error) != OK) {
        // 1: a hard-copy terminal; 0: not in the database; -1: no database at all.
        return error == 1 ? TerminalType::CannotMoveCursor : TerminalType::Unknown;
    }
    const char* cup = tigetstr("cup");
    const bool moves = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    set_curterm(saved);
    return moves ? TerminalType::Usable : TerminalType::CannotMoveCursor;
}

}  // namespace tv
