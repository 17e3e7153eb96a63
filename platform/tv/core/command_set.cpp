/*
 * Sets and clears single commands by number, ignoring 256 and above, for which the bitset's set
 * and reset would throw std::out_of_range.
 */
#include "tv/core/command_set.h"

namespace tv {

TCommandSet::TCommandSet(std::initializer_list<std::uint16_t> commands) {
    for (std::uint16_t c : commands) EnableCmd(c);
}

void TCommandSet::EnableCmd(std::uint16_t command) {
    if (command < 256) bits_.set(command);
}

void TCommandSet::DisableCmd(std::uint16_t command) {
    if (command < 256) bits_.reset(command);
}

TCommandSet TCommandSet::All() {
    TCommandSet s;
    s.bits_.set();
    return s;
}

}  // namespace tv
