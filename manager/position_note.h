#pragma once

#include <cstddef>
#include <string>

namespace wrenlist {

// "12 of 5,000": a position counted from 1 and the count, with thousands separated by commas.
std::string PositionNote(std::size_t position, std::size_t count);

}  // namespace wrenlist
