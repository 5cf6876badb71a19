#pragma once
// The fixed long texts of the main menu.

#include <string_view>

namespace greylamp {

extern const std::string_view MENU_TAGLINE;
extern const std::string_view TUTORIAL_TEXT;
extern const std::string_view PRIVACY_POLICY_TEXT;

}  // namespace greylamp
