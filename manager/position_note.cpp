#include "manager/position_note.h"

namespace wrenlist {
namespace {

std::string withThousands(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

}  // namespace

std::string PositionNote(std::size_t position, std::size_t count) {
    return withThousands(position) + " of " + withThousands(count);
}

}  // namespace wrenlist
