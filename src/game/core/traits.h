#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/run_state.h"

namespace greylamp {

struct RunTrait {
  std::string_view id;
  std::string_view name;
  std::string_view description;
};

// One is drawn for every run; the description is the whole of what a player is told.
inline constexpr std::array<RunTrait, 4> RUN_TRAITS{{
    {"quick", "手脚麻利", "工作与练习少消耗3点体力，但每天额外消耗2点饱腹。"},
    {"second_sight", "阴阳眼", "夜巡躲藏更容易，并能辨认危险选项；污染增长提高15%。"},
    {"veteran", "老员工", "工作收入提高12%，但夜巡更容易认出你的工号。"},
    {"thrifty", "惜物", "消耗品恢复量提高15%，私藏材料更容易获得优质补给。"},
}};

const RunTrait* find_trait(std::string_view id);
// This run's trait id, empty when the run names none the table knows.
std::string run_trait_id(const RunState& run);
std::string run_trait_text(const RunState& run);  // "名称 · 描述", or empty

}  // namespace greylamp
