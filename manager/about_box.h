#pragma once

#include <string>

namespace wrenlist {

// The about box's text: the title line, the version line with the maker's notice, and a line
// about the program, each centred.
std::string AboutText();

// Shows the about box (an information box with one OK button).
void ShowAboutBox();

}  // namespace wrenlist
