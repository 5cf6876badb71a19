/*
 * Turns a ScreenModel into text that can be compared, and finds where two such texts part. The
 * static entry point makes a fresh dump object, walks the model in a fixed order and returns what
 * the private helpers have gathered in one stream. Those helpers all end in the one that writes a
 * single line, and most return the object so that calls can be chained. The order of the calls is
 * the order of the text, so both sides of a comparison must come from the same walk.
 */
#pragma once
// The whole screen model as text, one field a line: every layer shown or not, with its
// revision, every button with its press. Two games that show the same have the same text;
// where they part, the first line that differs says where.

#include <sstream>
#include <string>

#include "screens/screen_model.h"

namespace greylamp::testing {

class ScreenDump {
 public:
  static std::string of(const ScreenModel& s) {
    ScreenDump d;
    d.layer("background", s.background);
    const GameLayer& g = s.game;
    d.layer("game", g);
    d.line("day", g.day_label).line("time", g.time_label).line("overview", g.survival_overview_label);
    for (const auto& [key, label] : g.stat_labels) d.line("stat " + key, label);
    d.line("coins", g.coin_label).line("place", g.location_title).line("hint", g.location_hint);
    d.line("caption", g.location_scene_caption);
    // An absent picture writes no line at all, and the same goes for the npc panel and the bag's
    // use button below. If only one of two dumps has it, the texts part at this point and the
    // later lines are shifted.
    if (g.location_picture) d.picture("picture", *g.location_picture);
    d.buttons("map", g.map_buttons).buttons("actions", g.action_buttons).buttons("side", g.side_buttons);
    d.button("pause", g.pause_button);
    if (g.npc) {
      const NpcPanel& n = *g.npc;
      d.buttons("npc tabs", n.tabs).line("portrait", n.portrait).line("portrait tip", n.portrait_tooltip);
      d.line("npc name", n.npc_name_label).line("relation", n.relation_label).line("quote", n.npc_quote_label);
      d.button("task", n.task_button).line("quest", n.quest_label).line("deadline", n.deadline_label);
    }
    d.buttons("nav", g.bottom_nav);
    // Fields are written whether or not their layer is visible, so text left behind in a hidden
    // layer still counts as a difference.
    d.layer("menu", s.menu);
    d.line("emblem", s.menu.emblem).line("title", s.menu.title).line("subtitle", s.menu.subtitle);
    d.line("tagline", s.menu.tagline).buttons("menu", s.menu.buttons).line("memory", s.menu.memory_label);
    d.layer("modal", s.modal);
    d.line("modal title", s.modal.modal_title).line("modal text", s.modal.modal_text);
    d.buttons("choices", s.modal.modal_choices);
    for (const auto& c : s.modal.choice_groups) d.line("group", std::to_string(c.count) + "/" + std::to_string(c.per_row));
    // Times go in as raw milliseconds, here and for the toast, so two games match only if their
    // clocks agree as well.
    d.line("unlock", std::to_string(s.modal.unlock_at_ms));
    d.layer("story", s.story);
    d.line("story title", s.story.story_page_title).line("story text", s.story.story_page_text);
    d.line("story chars", std::to_string(s.story.visible_chars) + "/" + std::to_string(s.story.total_chars));
    d.line("story page", s.story.story_page_indicator).button("previous", s.story.story_page_previous);
    d.button("next", s.story.story_page_next).line("finish", s.story.finish_action);
    const DialogueLayer& t = s.dialogue;
    d.layer("dialogue", t);
    d.line("dialogue", t.dialogue_id).line("speaker", t.speaker).line("colour", t.name_color);
    d.line("dialogue portrait", t.portrait).line("mood", t.mood).line("line", t.text);
    d.line("line chars", std::to_string(t.visible_chars) + "/" + std::to_string(t.total_chars));
    d.buttons("dialogue", t.buttons);
    d.layer("bag", s.bag);
    for (const auto& slot : s.bag.slots) {
      d.line("slot", slot.name + " " + slot.text + " " + std::to_string(slot.count) + " " + slot.tooltip);
      d.picture("slot icon", slot.icon);
    }
    d.line("bag text", s.bag.bag_text);
    if (s.bag.bag_use_button) d.button("use", *s.bag.bag_use_button);
    d.line("selected", s.bag.bag_selected_item).button("close bag", s.bag.bag_close);
    d.layer("ending", s.ending);
    d.line("ending", s.ending.heading).line("ending picture", s.ending.picture).line("ending text", s.ending.text);
    d.button("ending", s.ending.button);
    d.layer("long text", s.long_text);
    d.line("book", s.long_text.ending_book_title).line("book text", s.long_text.ending_book_text);
    d.button("close book", s.long_text.ending_book_close);
    d.layer("toast", s.toast);
    d.line("toast", s.toast.text).line("toast at", std::to_string(s.toast.shown_at_ms));
    d.layer("notice", s.item_notice);
    d.line("notice", s.item_notice.item_notice_name).line("notice count", s.item_notice.item_notice_count);
    d.picture("notice icon", s.item_notice.item_notice_icon).button("notice", s.item_notice.item_notice_button);
    // Written ahead of the entries, so two logs with equal entries but different generations still
    // part here.
    d.line("log generation", std::to_string(s.story_log.generation));
    for (const auto& e : s.story_log.entries) d.line("log", e);
    d.line("feedback", s.latest_feedback_text);
    for (const auto& e : s.feedback_messages) d.line("message", e);
    d.line("notices queued", std::to_string(s.item_notice_queue));
    return d.out_.str();
  }

  // The first line where two dumps part, with its number; empty when they are the same.
  static std::string first_difference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int n = 1;; ++n) {
      const bool more_x = bool(std::getline(x, p)), more_y = bool(std::getline(y, q));
      if (!more_x && !more_y) return {};
      if (!more_x || !more_y || p != q) return "line " + std::to_string(n) + ":\n  " + p + "\n  " + q;
    }
  }

 private:
  // Line breaks inside a value become '|', so "a\nb" is written as "a|b" and one field stays on
  // one line. Without this, a field's own breaks would add to the line numbers that
  // first_difference reports.
  ScreenDump& line(const std::string& name, const std::string& value) {
    std::string flat = value;
    for (auto& c : flat)
      if (c == '\n') c = '|';
    out_ << name << ": " << flat << '\n';
    return *this;
  }
  // Returns nothing, unlike the other helpers, so it can't be followed by a chained call. A
  // visible layer at revision 3 gives "shown r3".
  void layer(const std::string& name, const Layer& l) {
    line(name + " layer", std::string(l.visible ? "shown" : "hidden") + " r" + std::to_string(l.revision));
  }
  ScreenDump& picture(const std::string& name, const PictureRegion& p) {
    return line(name, p.file + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.w) +
                          "x" + std::to_string(p.h));
  }
  // The variant's index is written first, so a kind of press with no branch below still differs
  // from the other kinds. At most one branch adds its detail, since get_if gives null for the
  // alternatives not held.
  ScreenDump& button(const std::string& name, const Button& b) {
    std::string press = "index " + std::to_string(b.press.index());
    if (const auto* c = std::get_if<Command>(&b.press)) press += " command " + std::to_string(int(*c));
    if (const auto* a = std::get_if<ActionPress>(&b.press)) press += " action " + a->id;
    if (const auto* l = std::get_if<LocationPress>(&b.press)) press += " place " + l->key;
    if (const auto* i = std::get_if<ItemPress>(&b.press)) press += " item " + i->name;
    // A choice with a route shows only the route's index, not what the route holds; one without a
    // route is marked as effects.
    if (const auto* e = std::get_if<EventChoice>(&b.press))
      press += " choice " + e->text + (e->route ? " route " + std::to_string(e->route->index()) : std::string(" effects"));
    // A disabled, locked button "Go" with tone 2 begins "Go [off locked tone 2] tip".
    return line(name, b.text + " [" + (b.enabled ? "on" : "off") + (b.locked ? " locked" : "") + " tone " +
                          std::to_string(int(b.tone)) + "] tip " + b.tooltip + " " + press);
  }
  // The count comes before the buttons, so lists of different length part at the count, and an
  // empty list still leaves a line ending in 0.
  ScreenDump& buttons(const std::string& name, const std::vector<Button>& list) {
    line(name + " buttons", std::to_string(list.size()));
    for (const auto& b : list) button(name, b);
    return *this;
  }

  std::ostringstream out_;
};

}  // namespace greylamp::testing
