#pragma once
// Every text the screen model holds, layer by layer, in a fixed order: what a fuzzer
// compares between a hostile file and its tame twin to see that no tag of the file's came
// through to a screen.
#include <string>
#include <vector>

#include "screens/markup.h"
#include "screens/screen_model.h"

namespace greylamp::fuzzing {

// The bytes of a marked-up text that the tag parser reads as tags.
inline std::size_t tag_bytes(const std::string& text) { return text.size() - plain_text(text).size(); }

inline void add_button(std::vector<std::string>& out, const Button& b) { out.insert(out.end(), {b.text, b.tooltip}); }
inline void add_buttons(std::vector<std::string>& out, const std::vector<Button>& list) {
  for (const auto& b : list) add_button(out, b);
}

inline void add_screen_texts(std::vector<std::string>& out, const ScreenModel& s) {
  const auto& g = s.game;
  out.insert(out.end(), {g.day_label, g.time_label, g.survival_overview_label, g.coin_label, g.location_title,
                         g.location_hint, g.location_scene_caption});
  for (const auto& [key, label] : g.stat_labels) out.push_back(label);
  for (const auto* list : {&g.map_buttons, &g.action_buttons, &g.side_buttons, &g.bottom_nav}) add_buttons(out, *list);
  add_button(out, g.pause_button);
  if (g.npc) {
    const auto& n = *g.npc;
    add_buttons(out, n.tabs);
    out.insert(out.end(), {n.portrait_tooltip, n.npc_name_label, n.relation_label, n.npc_quote_label, n.quest_label,
                           n.deadline_label});
    add_button(out, n.task_button);
  }
  out.insert(out.end(), {s.menu.memory_label, s.menu.notice, s.modal.modal_title, s.modal.modal_text});
  add_buttons(out, s.menu.buttons);
  add_buttons(out, s.modal.modal_choices);
  for (const auto& c : s.modal.choice_groups) out.push_back(c.label);
  out.insert(out.end(), {s.story.story_page_title, s.story.story_page_text, s.story.story_page_indicator});
  add_button(out, s.story.story_page_previous);
  add_button(out, s.story.story_page_next);
  out.insert(out.end(), {s.dialogue.speaker, s.dialogue.text});
  add_buttons(out, s.dialogue.buttons);
  for (const auto& slot : s.bag.slots) out.insert(out.end(), {slot.name, slot.text, slot.tooltip});
  out.push_back(s.bag.bag_text);
  if (s.bag.bag_use_button) add_button(out, *s.bag.bag_use_button);
  out.insert(out.end(), {s.ending.heading, s.ending.text, s.long_text.ending_book_title, s.long_text.ending_book_text,
                         s.toast.text, s.item_notice.item_notice_name, s.item_notice.item_notice_count,
                         s.latest_feedback_text});
  add_button(out, s.ending.button);
  out.insert(out.end(), s.story_log.entries.begin(), s.story_log.entries.end());
}

}  // namespace greylamp::fuzzing
