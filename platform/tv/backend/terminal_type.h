#pragma once

#include <string>

namespace tv {

enum class TerminalType {
    Usable,
    Unknown,           // no description of it on this machine
    CannotMoveCursor,  // a dumb or a hard-copy terminal: a full screen cannot be drawn on it
};

// Looks the terminal type up in the terminal database, without writing anything to the terminal.
TerminalType CheckTerminalType(const std::string& name, int fd);

}  // namespace tv
