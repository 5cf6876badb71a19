/*
 * Finds an ending by title or by relic with a linear scan of ALL_ENDINGS, returning a pointer into
 * that table or null.
 */
#include "meta/endings.h"

namespace greylamp {

const EndingInfo* find_ending(std::string_view title) {
  for (const auto& e : ALL_ENDINGS)
    if (e.title == title) return &e;
  return nullptr;
}

const EndingInfo* ending_of_relic(std::string_view relic) {
  for (const auto& e : ALL_ENDINGS)
    if (e.relic == relic) return &e;
  return nullptr;
}

}  // namespace greylamp
