#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/content.h"
#include "core/row_text.h"
#include "core/run_state.h"

namespace greylamp {

struct RunTrait {
  std::string_view id;
  content::TextId name;
  content::TextId description;
  // The numbers the description names, as the rules read them.
  std::array<RowNumber, 2> numbers;
};

// One is drawn for every run; the description is the whole of what a player is told.
inline constexpr std::array<RunTrait, 4> RUN_TRAITS{{
    {"quick", tx::traits::quick::name, tx::traits::quick::description, {{{"stamina", 3}, {"satiety", 2}}}},
    {"second_sight", tx::traits::second_sight::name, tx::traits::second_sight::description, {{{"percent", 15}}}},
    {"veteran", tx::traits::veteran::name, tx::traits::veteran::description, {{{"percent", 12}}}},
    {"thrifty", tx::traits::thrifty::name, tx::traits::thrifty::description, {{{"percent", 15}}}},
}};

const RunTrait* find_trait(std::string_view id);
// A number of the trait's row by the name its description gives it; 0 when there is none.
int trait_number(std::string_view id, std::string_view name);
std::string trait_description(const RunTrait& trait);
// This run's trait id, empty when the run names none the table knows.
std::string run_trait_id(const RunState& run);
std::string run_trait_text(const RunState& run);  // "名称 · 描述", or empty

}  // namespace greylamp
