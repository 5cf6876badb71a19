#pragma once
// The task record: the player's notebook during a run. Every page is rebuilt from the run
// each time it opens; the panel keeps nothing of its own.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_ids.h"
#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct TaskSectionInfo {
  std::string_view id;
  content::TextId tab;
  content::TextId title;
  int from_day;  // the guided first run shows the tab from this day on; every other run at once
};

inline constexpr std::array<TaskSectionInfo, 7> TASK_SECTIONS{{
    {"main", tx::task_panel::sections::main::tab, tx::task_panel::sections::main::title, 1},
    {"today", tx::task_panel::sections::today::tab, tx::task_panel::sections::today::title, 1},
    {"people", tx::task_panel::sections::people::tab, tx::task_panel::sections::people::title, 1},
    {"rules", tx::task_panel::sections::rules::tab, tx::task_panel::sections::rules::title, 2},
    {"identity", tx::task_panel::sections::identity::tab, tx::task_panel::sections::identity::title, 3},
    {"secrets", tx::task_panel::sections::secrets::tab, tx::task_panel::sections::secrets::title, 4},
    {"escape", tx::task_panel::sections::escape::tab, tx::task_panel::sections::escape::title, 5},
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
