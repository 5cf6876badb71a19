#pragma once
// The task record: the player's notebook during a run. Every page is rebuilt from the run
// each time it opens; the panel keeps nothing of its own.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct TaskSectionInfo {
  std::string_view id;
  std::string_view tab;
  std::string_view title;
  int from_day;  // the guided first run shows the tab from this day on; every other run at once
};

inline constexpr std::array<TaskSectionInfo, 7> TASK_SECTIONS{{
    {"main", "主线", "主线目标", 1},
    {"today", "今日", "今日任务", 1},
    {"people", "人物", "人物委托", 1},
    {"rules", "规则", "园区规则", 2},
    {"identity", "身份", "员工身份", 3},
    {"secrets", "秘密", "秘密交易", 4},
    {"escape", "逃生", "逃生条件", 5},
}};

// The guided first run holds the support, trade and escape buttons back until these days.
inline constexpr int TASK_SUPPORT_DAY = 4;
inline constexpr int TASK_SECRETS_DAY = 4;
inline constexpr int TASK_ESCAPE_DAY = 5;

const TaskSectionInfo* find_task_section(std::string_view id);
// The tabs the panel shows today, in table order.
std::vector<const TaskSectionInfo*> shown_task_sections(const RunState& run, const MetaProgress& meta);
// "任务记录" for an id the table does not know.
std::string_view task_section_title(std::string_view id);
// The page of a section; an id the table does not know gets the page of "today".
std::string task_section_text(const RunState& run, const MetaProgress& meta, std::string_view id);

// Tradable secrets in hand; copies of one kind count once.
int held_secret_count(const RunState& run);
// Escape clues found: the tunnel, the bolt cutters, the shift timing, the master key.
int escape_clue_count(const RunState& run);

}  // namespace greylamp
