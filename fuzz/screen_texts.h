#pragma once
// Every marked-up text the screen model holds, layer by layer, in a fixed order: what a
// fuzzer compares between a hostile file and its tame twin to see that no tag of the file's
// came through to a screen. Button labels, tooltips and the bag's slots are left out: the
// window sets them as plain text (a tag in them shows as its brackets), so a file's name
// there is shown as the name it is, and the speech takes them as plain text too. So is the
// item notice's name and count.
#include <algorithm>
#include <string>
#include <vector>

#include "persistence/json_read.h"
#include "screens/markup.h"
#include "screens/screen_model.h"

namespace greylamp::fuzzing {

// The same tree with every '[' of every key and text turned to '(': the tame twin of a hostile
// file or line, which no tag can come from.
inline json without_brackets(const json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    std::replace(s.begin(), s.end(), '[', '(');
    return s;
  }
  if (v.is_array()) {
    json out = json::array();
    for (const auto& e : v) out.push_back(without_brackets(e));
    return out;
  }
  if (v.is_object()) {
    json out = json::object();
    for (auto it = v.begin(); it != v.end(); ++it) {
      std::string key = it.key();
      std::replace(key.begin(), key.end(), '[', '(');
      out[key] = without_brackets(it.value());
    }
    return out;
  }
  return v;
}

// The bytes of a marked-up text that the tag parser reads as tags.
inline std::size_t tag_bytes(const std::string& text) { return text.size() - plain_text(text).size(); }


inline void add_screen_texts(std::vector<std::string>& out, const ScreenModel& s) {
  const auto& g = s.game;
  out.insert(out.end(), {g.day_label, g.time_label, g.survival_overview_label, g.coin_label, g.location_title,
                         g.location_hint, g.location_scene_caption});
  for (const auto& [key, label] : g.stat_labels) out.push_back(label);
  if (g.npc) {
    const auto& n = *g.npc;
    out.insert(out.end(), {n.npc_name_label, n.relation_label, n.npc_quote_label, n.quest_label,
                           n.deadline_label});
  }
  out.insert(out.end(), {s.menu.memory_label, s.menu.notice, s.modal.modal_title, s.modal.modal_text});
  for (const auto& c : s.modal.choice_groups) out.push_back(c.label);
  out.insert(out.end(), {s.story.story_page_title, s.story.story_page_text, s.story.story_page_indicator});
  out.insert(out.end(), {s.dialogue.speaker, s.dialogue.text});
  out.push_back(s.bag.bag_text);
  out.insert(out.end(), {s.ending.heading, s.ending.text, s.long_text.ending_book_title, s.long_text.ending_book_text,
                         s.toast.text,
                         s.latest_feedback_text});
  out.insert(out.end(), s.story_log.entries.begin(), s.story_log.entries.end());
}

}  // namespace greylamp::fuzzing
