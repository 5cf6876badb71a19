#pragma once
// The long pages of the main menu, read from content/pages.

#include <string>

namespace greylamp {

// The tutorial, with the numbers of the rules it explains.
std::string tutorial_text();

}  // namespace greylamp
