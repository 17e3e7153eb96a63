#pragma once

#include <cstddef>
#include <string>

namespace wrenlist {

// 5,000: a count with its thousands separated by commas.
std::string WithThousands(std::size_t n);

// "12 of 5,000": a position counted from 1 and the count, with thousands separated by commas.
std::string PositionNote(std::size_t position, std::size_t count);

}  // namespace wrenlist
