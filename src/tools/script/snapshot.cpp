/*
 * Turns the screen model and the run behind it into one JSON object. snapshot() gives each layer
 * its own key, null while that layer is hidden, and adds the run, record, settings, sound, speech
 * and focus whatever layers are up. The small button and picture helpers keep one shape
 * throughout. The game is read through const references and is not changed; the clock and the
 * first speech serial come from the caller.
 */
#include "snapshot.h"

#include <cmath>

#include "fake_platform.h"
#include "persistence/meta_file.h"
#include "persistence/save_file.h"
#include "screens/focus.h"

namespace greylamp {

namespace {

json picture_json(const PictureRegion& p) {
  return json{{"file", p.file}, {"x", p.x}, {"y", p.y}, {"w", p.w}, {"h", p.h}};
}

// Starts from json::array() so that a layer without buttons dumps as [] and not as null, which
// elsewhere in the snapshot marks something absent.
json buttons_json(const std::vector<Button>& buttons) {
  json out = json::array();
  for (const auto& b : buttons) out.push_back(button_json(b));
  return out;
}

// Draws on two sources: labels and buttons come from the game layer, while the story log and the
// latest feedback sit on the screen model itself. The caller checks that the layer is visible.
json game_json(const GameLayer& g, const ScreenModel& s, bool mobile) {
  json stats = json::object();
  for (const auto& [k, v] : g.stat_labels) stats[k] = v;
  json map = json::array();
  for (const auto& b : g.map_buttons) {
    json j = button_json(b);
    // The press is a variant and only a LocationPress carries a key. Another kind of press gives
    // an empty string, so the field is present on each map button.
    const auto* loc = std::get_if<LocationPress>(&b.press);
    j["location"] = loc ? loc->key : "";
    map.push_back(j);
  }
  json actions = json::array();
  for (const auto& b : g.action_buttons) {
    json j = button_json(b);
    const auto* act = std::get_if<ActionPress>(&b.press);
    j["id"] = act ? act->id : "";
    actions.push_back(j);
  }
  // Null has two causes: the layer holds no npc panel, or the game is in mobile mode, where the
  // panel is left out even if the model holds one. The top-level mobile flag tells which rule
  // applied.
  json npc = nullptr;
  if (g.npc && !mobile) {
    npc = json{{"tabs", buttons_json(g.npc->tabs)},
               {"portrait", g.npc->portrait},
               {"npc_name_label", g.npc->npc_name_label},
               {"relation_label", g.npc->relation_label},
               {"npc_quote_label", g.npc->npc_quote_label},
               {"task_button", button_json(g.npc->task_button)},
               {"quest_label", g.npc->quest_label},
               {"deadline_label", g.npc->deadline_label}};
  }
  return json{{"day_label", g.day_label},
              {"time_label", g.time_label},
              {"survival_overview_label", g.survival_overview_label},
              {"stat_labels", stats},
              {"coin_label", g.coin_label},
              {"location_title", g.location_title},
              {"location_hint", g.location_hint},
              {"location_scene_caption", g.location_scene_caption},
              {"location_picture", g.location_picture ? picture_json(*g.location_picture) : json()},
              {"map_buttons", map},
              {"action_buttons", actions},
              {"side_buttons", buttons_json(g.side_buttons)},
              {"npc", npc},
              {"bottom_nav", buttons_json(g.bottom_nav)},
              {"story_log", s.story_log.entries},
              {"latest_feedback_text", s.latest_feedback_text}};
}

// A level in dB; silence (minus infinity) is null, as JSON has no infinity.
json db_json(double db) { return std::isfinite(db) ? json(db) : json(); }

// What the game asked of the fake sound output, and the warnings written so far.
json audio_json(const GameController& game) {
  // The sound figures exist only on the fake platform, so the cast doubles as the test: with
  // another platform the whole section is null instead of a set of zeros.
  const auto* fake = dynamic_cast<const FakePlatform*>(&game.platform());
  if (!fake) return nullptr;
  const auto& m = fake->music;
  const auto& a = fake->ambience;
  return json{{"sound_enabled", game.sound_enabled()},
              {"music", {{"file", m.file},
                         {"loaded", m.loaded},
                         {"playing", m.playing},
                         {"paused", m.paused},
                         {"volume_db", db_json(m.volume_db)},
                         {"starts", m.starts}}},
              {"ambience", {{"running", a.running},
                            {"paused", a.paused},
                            {"volume_db", db_json(a.volume_db)},
                            {"frames_generated", a.frames_generated}}},
              {"warnings", fake->warnings}};
}

}  // namespace

// The fields are listed in settings_fields_json and not here, so a change there shows up in the
// snapshot too.
json settings_json(const Settings& s) { return settings_fields_json(s); }

namespace {

// Only on the settings screen, so every other window dumps as it always did: each row's
// label and how many choices it holds, and the sample line as far as it has typed.
void add_settings_rows(const ModalLayer& m, json& out) {
  // The sample text is the mark of the settings screen. Without it the four keys below are missing
  // altogether, not null, so a reader must test for them.
  if (m.sample_text.empty()) return;
  json rows = json::array();
  for (const ChoiceGroup& g : m.choice_groups) rows.push_back(json{{"label", g.label}, {"count", g.count}});
  out["choice_groups"] = rows;
  out["sample_text"] = m.sample_text;
  out["sample_visible_chars"] = m.sample_visible_chars;
  out["sample_total_chars"] = m.sample_total_chars;
}

}  // namespace

// The one shape for a button. Callers that need more, such as locked, location or id, add a key to
// the returned object.
json button_json(const Button& b) {
  return json{{"text", b.text}, {"enabled", b.enabled}, {"tooltip", b.tooltip}};
}

// A hidden layer's key is still set, to null, so the set of top-level keys stays the same. By
// passing the serial where an earlier snapshot stopped, a caller gets only what was spoken since.
json snapshot(const GameController& game, std::int64_t clock_ms, std::uint64_t speech_since) {
  const ScreenModel& s = game.screen();
  // Lists visible layers in LayerId order, not in the order they opened. LAYER_NAMES is indexed by
  // the same number, so a layer added to the enum needs its name at the same place.
  json layers = json::array();
  for (std::size_t i = 0; i < LAYER_COUNT; ++i)
    if (s.layer(LayerId(i)).visible) layers.push_back(LAYER_NAMES[i]);

  json out = json::object();
  out["layers"] = layers;
  out["run"] = run_to_json(game.run());
  out["meta"] = meta_to_json(game.meta());
  out["mobile"] = game.is_mobile();
  out["clock_ms"] = clock_ms;

  // json() is null. The same test guards the other layer sections, so whatever fields a hidden
  // layer still holds stay out of the output.
  out["game"] = s.game.visible ? game_json(s.game, s, game.is_mobile()) : json();

  out["menu"] = s.menu.visible ? json{{"emblem", s.menu.emblem},
                                      {"title", s.menu.title},
                                      {"subtitle", s.menu.subtitle},
                                      {"tagline", s.menu.tagline},
                                      {"buttons", buttons_json(s.menu.buttons)},
                                      {"memory_label", s.menu.memory_label}}
                               : json();
  // Only while there is one, so a menu without it dumps as it always did.
  if (s.menu.visible && !s.menu.notice.empty()) out["menu"]["notice"] = s.menu.notice;

  if (s.modal.visible) {
    json choices = json::array();
    // The shared button shape has no locked field, so it is added here and only modal choices show
    // it.
    for (const auto& b : s.modal.modal_choices) {
      json j = button_json(b);
      j["locked"] = b.locked;
      choices.push_back(j);
    }
    out["modal"] = json{{"modal_title", s.modal.modal_title},
                        {"modal_text", s.modal.modal_text},
                        {"modal_choices", choices},
                        {"unlock_at_ms", s.modal.unlock_at_ms}};
    // Must follow the assignment above, which replaces the whole section and would wipe out rows
    // added before it.
    add_settings_rows(s.modal, out["modal"]);
  } else {
    out["modal"] = nullptr;
  }

  out["story"] = s.story.visible
                     ? json{{"story_page_title", s.story.story_page_title},
                            {"story_page_text", s.story.story_page_text},
                            {"visible_chars", s.story.visible_chars},
                            {"total_chars", s.story.total_chars},
                            {"story_page_indicator", s.story.story_page_indicator},
                            {"story_page_previous", button_json(s.story.story_page_previous)},
                            {"story_page_next", button_json(s.story.story_page_next)},
                            {"finish_action", s.story.finish_action}}
                     : json();

  out["dialogue"] = s.dialogue.visible ? json{{"dialogue_id", s.dialogue.dialogue_id},
                                              {"speaker", s.dialogue.speaker},
                                              {"name_color", s.dialogue.name_color},
                                              {"portrait", s.dialogue.portrait},
                                              {"mood", s.dialogue.mood},
                                              {"text", s.dialogue.text},
                                              {"visible_chars", s.dialogue.visible_chars},
                                              {"total_chars", s.dialogue.total_chars},
                                              {"buttons", buttons_json(s.dialogue.buttons)}}
                                       : json();

  if (s.bag.visible) {
    json slots = json::array();
    for (const auto& slot : s.bag.slots)
      slots.push_back(json{{"name", slot.name},
                           {"text", slot.text},
                           {"count", slot.count},
                           {"icon", picture_json(slot.icon)},
                           {"tooltip", slot.tooltip}});
    out["bag"] = json{{"slots", slots},
                      {"bag_text", s.bag.bag_text},
                      {"bag_use_button", s.bag.bag_use_button ? button_json(*s.bag.bag_use_button) : json()},
                      {"bag_selected_item", s.bag.bag_selected_item},
                      {"bag_close", button_json(s.bag.bag_close)}};
  } else {
    out["bag"] = nullptr;
  }

  out["ending"] = s.ending.visible ? json{{"heading", s.ending.heading},
                                          {"picture", s.ending.picture},
                                          {"text", s.ending.text},
                                          {"button", button_json(s.ending.button)}}
                                   : json();

  out["long_text"] = s.long_text.visible
                         ? json{{"ending_book_title", s.long_text.ending_book_title},
                                {"ending_book_text", s.long_text.ending_book_text},
                                {"ending_book_close", button_json(s.long_text.ending_book_close)}}
                         : json();

  out["toast"] = s.toast.visible ? json{{"text", s.toast.text}, {"shown_at_ms", s.toast.shown_at_ms}}
                                 : json();

  out["item_notice"] = s.item_notice.visible
                           ? json{{"item_notice_name", s.item_notice.item_notice_name},
                                  {"item_notice_count", s.item_notice.item_notice_count},
                                  {"item_notice_icon", picture_json(s.item_notice.item_notice_icon)},
                                  {"item_notice_button", button_json(s.item_notice.item_notice_button)}}
                           : json();
  // Written whether or not a notice is showing; of the feedback messages only the number is
  // dumped.
  out["item_notice_queue"] = s.item_notice_queue;
  out["feedback_messages_count"] = s.feedback_messages.size();
  out["audio"] = audio_json(game);
  out["speech"] = speech_json(s.speech, speech_since);
  out["focus"] = focus_json(s);
  out["settings"] = settings_json(game.settings());
  return out;
}

json speech_json(const SpeechQueue& speech, std::uint64_t since) {
  json spoken = json::array();
  // utterances starts at first_serial, so a serial becomes an index by subtracting it. With since
  // 3, first_serial 5 and next_serial() 8, the loop reads serials 5 to 7 at indexes 0 to 2.
  // Without the max, serial 3 would wrap below zero. A since at or past next_serial() gives an
  // empty list.
  for (std::uint64_t i = std::max(since, speech.first_serial); i < speech.next_serial(); ++i)
    spoken.push_back(speech.utterances[std::size_t(i - speech.first_serial)].text);
  return json{{"enabled", speech.enabled}, {"spoken", spoken}};
}

json focus_json(const ScreenModel& s) {
  const FocusRing& r = s.focus;
  if (!r.shown || !r.layer) return nullptr;
  // The ring stores a position and not a button, so the order is worked out again from the current
  // screen.
  const std::vector<FocusStop> order = focus_order(s, *r.layer);
  // A stored index can outlive its button, for example index 3 when only three stops remain. That
  // reads as no focus instead of running past the end.
  if (r.index >= order.size()) return nullptr;
  return json{{"layer", LAYER_NAMES[std::size_t(*r.layer)]}, {"text", order[r.index].text()}};
}

}  // namespace greylamp
