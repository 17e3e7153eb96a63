#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

// History lists, one per history number, shared by every input line that carries the number.
// Index 0 is the most recent entry. Adding a text that is already there moves it to the front;
// empty texts are not kept; each list keeps its newest historyLimit entries.
inline constexpr std::size_t historyLimit = 20;

void historyAdd(int id, std::string_view text);
std::size_t historyCount(int id);
std::string historyStr(int id, std::size_t index);  // "" past the end
void historyClearAll();

}  // namespace tv
