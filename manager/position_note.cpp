/*
 * Turns counts into text for display, with digits grouped in threes.
 */
#include "manager/position_note.h"

namespace wrenlist {
std::string WithThousands(std::size_t n) {
    std::string digits = std::to_string(n);
    // Right to left: 1234567 gets commas at 4, then 1.
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

std::string PositionNote(std::size_t position, std::size_t count) {
    return WithThousands(position) + " of " + WithThousands(count);
}

}  // namespace wrenlist
