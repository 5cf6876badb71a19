#include "core/difficulty.h"

namespace greylamp {

const Difficulty& difficulty_data(std::string_view key) {
  for (const auto& d : DIFFICULTIES)
    if (d.key == key) return d;
  return DIFFICULTIES[0];
}

bool is_difficulty(std::string_view key) {
  for (const auto& d : DIFFICULTIES)
    if (d.key == key) return true;
  return false;
}

}  // namespace greylamp
