/*
 * Plays the game from JSON lines, with time moving only when the script lets it. run_line parses
 * and vets a line, then passes it to one branch that drives the GameController or the
 * FakePlatform, and prints a snapshot if one was asked for. The platform is made once and outlives
 * each controller, which a restart replaces. The frame count also runs on across restarts, while
 * the mark for speech already dumped goes back to zero.
 */
#include "runner.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include "core/run_state.h"
#include "expectations.h"
#include "persistence/meta_file.h"
#include "persistence/run_fields.h"
#include "screens/screen_buttons.h"
#include "snapshot.h"

namespace greylamp {

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Without a line break find gives npos, and substr then returns the whole text.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// Buttons of one layer whose whole label, or its first line, is the text; on the game
// screen an action's id and a map button's location key match too, and a bag slot's name.
void collect(const ScreenModel& s, LayerId id, const std::string& text, std::vector<Button>& found) {
  for (const auto& b : layer_buttons(s, id)) {
    const std::string* extra = nullptr;
    if (const auto* loc = std::get_if<LocationPress>(&b.press)) extra = &loc->key;
    else if (const auto* act = std::get_if<ActionPress>(&b.press)) extra = &act->id;
    else if (const auto* item = std::get_if<ItemPress>(&b.press)) extra = &item->name;
    // One condition joins all the ways to match, so a button is added once even if several apply.
    // press relies on this: two entries mean two different buttons.
    if (b.text == text || first_line(b.text) == text || (extra && *extra == text)) found.push_back(b);
  }
}

}  // namespace

// The settings folder, the lock and the seed are in place before start(), because the controller's
// startup already works on this platform. The body reads options_, since the parameter has been
// moved from.
ScriptRunner::ScriptRunner(RunnerOptions options) : options_(std::move(options)) {
  platform_ = std::make_unique<FakePlatform>(options_.data_dir, options_.mobile);
  if (!options_.config_dir.empty()) platform_->set_config_dir(options_.config_dir);
  // Held across restarts, as one program's: a second program on the folder writes nothing.
  platform_->lock_data_folder();
  // Seeded here and not in start(), so a restart does not set the platform back to the script's
  // seed.
  platform_->seed(options_.seed);
  start(options_.mobile);
}

void ScriptRunner::start(bool mobile) {
  // Only the constructor's call finds no controller, so the first start triggers no restart hooks.
  const bool restart = game_ != nullptr;
  if (restart && hooks_.before_restart) hooks_.before_restart();
  platform_->mobile = mobile;
  // Destroys the old controller before the new one is built. Assigning the new one directly would
  // have both alive on one platform for a while.
  game_.reset();
  // Every text is read in the chosen language from the program's first screen on. The settings
  // offer Chinese alone so far, so without --lang the game is Chinese.
  content::set_language(content::language_named(options_.language).value_or(content::Language::Zh));
  game_ = std::make_unique<GameController>(*platform_);
  speech_dumped_ = 0;  // a new program's speech starts over
  game_->startup();
  if (restart && hooks_.after_restart) hooks_.after_restart();
}

void ScriptRunner::frames(long count) {
  for (long i = 0; i < count; ++i) {
    ++frames_total_;
    // Worked out from the total, not added up, so rounding never accumulates: frames 1, 2 and 3
    // give 16667, 33333 and 50000, where adding 16667 each time would reach 50001. The clock is
    // set before the tick, so the frame sees its own time.
    platform_->clock_usec = std::llround(double(frames_total_) * 1e6 / 60.0);
    game_->tick(FRAME);
    if (hooks_.after_frame) hooks_.after_frame();
  }
}

void ScriptRunner::wait_seconds(double seconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // values.
  if (!(seconds > 0)) return;
  // Rounds to whole frames: 0.5 s is 30 frames, 0.01 s is one and 0.008 s is none. The limit of
  // one day, 5184000 frames, keeps a huge number from overflowing the count.
  frames(std::lround(std::min(seconds, 86400.0) * 60.0));
}

// Searches only the topmost layer that takes input, so a button covered by a dialog is reported as
// missing. Each refusal is status 2, a line that cannot run, and not a failed expectation.
int ScriptRunner::press(const std::string& text, std::string& why) {
  const ScreenModel& s = game_->screen();
  const auto top = s.top_input_layer();
  if (!top) {
    why = "no layer takes input";
    return 2;
  }
  std::vector<Button> found;
  collect(s, *top, text, found);
  // The layer's numeric value is the index, so LAYER_NAMES must keep the order of LayerId.
  const std::string layer(LAYER_NAMES[std::size_t(*top)]);
  if (found.empty()) {
    why = "no button \"" + text + "\" on " + layer;
    return 2;
  }
  if (found.size() > 1) {
    why = "more than one button \"" + text + "\" on " + layer;
    return 2;
  }
  if (!found[0].enabled) {
    why = "button \"" + text + "\" on " + layer + " is disabled";
    return 2;
  }
  // A button shown as enabled can still be turned down by the controller, which gets a message of
  // its own.
  if (!game_->press(found[0])) {
    why = "button \"" + text + "\" on " + layer + " takes no input now";
    return 2;
  }
  return 0;
}

json ScriptRunner::current_snapshot() {
  return snapshot(*game_, platform_->monotonic_msec(), speech_dumped_);
}

void ScriptRunner::dump(const json& sections, std::ostream& out) {
  // The sections are cut down first, so the speech test below sees just what will be printed.
  const json snap = snapshot_sections(current_snapshot(), sections);
  // What a dump has shown of the speech is not shown again; a dump without the section (or
  // an expect) leaves it for the next one.
  if (snap.contains("speech")) speech_dumped_ = game_->screen().speech.next_serial();
  out << (options_.pretty ? snap.dump(2, ' ', false, json::error_handler_t::replace) : compact_json(snap))
      << '\n';
  out.flush();
}

std::string ScriptRunner::apply_set(const json& f) {
  std::string why = apply_run_setup(game_->run(), f);
  // Runs whether or not a field was refused, so the screen matches the run in either case.
  game_->refresh_after_setup();
  return why;
}

std::string ScriptRunner::apply_meta(const json& f) {
  // Same keys as the meta file, taken as given: set-up may build states a file could not.
  MetaProgress& m = game_->meta();
  // Serves twice: its keys are the ones allowed, and its values stand in for those the script
  // leaves out.
  const json file = meta_to_json(m);
  // All keys are checked before anything is assigned, so a refused command leaves the progress
  // unchanged.
  for (auto it = f.begin(); it != f.end(); ++it)
    if (!file.contains(it.key())) return "the meta file has no key \"" + it.key() + "\"";
  // Replaces whole top-level values: a list given by the script takes the place of the old list
  // and is not appended to it.
  const json merged = [&] {
    json j = file;
    for (auto it = f.begin(); it != f.end(); ++it) j[it.key()] = it.value();
    return j;
  }();
  m.unlocked_endings = string_list(merged["unlocked_endings"]);
  m.equipped_relics = string_list(merged["equipped_relics"]);
  m.completed_difficulties = string_list(merged["completed_difficulties"]);
  m.residual_memories = whole_number(merged["residual_memories"], 0, MAX_MEMORIES, 0);
  // Levels and echoes are taken from the result of the file's reader, while the lists are read
  // straight from the merged object.
  const MetaProgress validated = meta_from_json(merged);
  m.growth_levels = validated.growth_levels;
  m.relic_levels = validated.relic_levels;
  m.relic_echoes = validated.relic_echoes;
  m.settled_runs = string_list(merged["settled_runs"]);
  m.archive_entries = string_list(merged["archive_entries"]);
  game_->refresh_after_setup();
  return {};
}

// A name that is not a string becomes empty and matches no entry. Status 0 means the key was
// handed to the game, not that the game reacted to it.
int ScriptRunner::run_key(const json& name, std::string& why) {
  static constexpr std::pair<std::string_view, Key> KEYS[] = {
      {"space", Key::Space}, {"enter", Key::Enter}, {"keypad_enter", Key::KeypadEnter},
      {"escape", Key::Escape}, {"v", Key::V}, {"tab", Key::Tab}, {"shift_tab", Key::ShiftTab},
      {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left}, {"right", Key::Right}};
  const std::string k = name.is_string() ? name.get<std::string>() : "";
  for (const auto& [n, key] : KEYS)
    if (n == k) {
      game_->key(key);
      return 0;
    }
  why = "unknown key \"" + k + "\"";
  return 2;
}

// Works like run_key, with its own table of names.
int ScriptRunner::run_pad(const json& name, std::string& why) {
  static constexpr std::pair<std::string_view, PadButton> BUTTONS[] = {
      {"up", PadButton::Up}, {"down", PadButton::Down}, {"left", PadButton::Left}, {"right", PadButton::Right},
      {"a", PadButton::A},   {"b", PadButton::B},       {"x", PadButton::X},       {"y", PadButton::Y},
      {"start", PadButton::Start}, {"lb", PadButton::LB}, {"rb", PadButton::RB}};
  const std::string b = name.is_string() ? name.get<std::string>() : "";
  for (const auto& [n, button] : BUTTONS)
    if (n == b) {
      game_->pad(button);
      return 0;
    }
  why = "unknown pad button \"" + b + "\"";
  return 2;
}

std::string ScriptRunner::apply_settings(const json& f) {
  // The keys of the snapshot's section: the window's place is the window's own business.
  const json known = settings_json(game_->settings());
  for (auto it = f.begin(); it != f.end(); ++it)
    if (!known.contains(it.key())) return "there is no setting \"" + it.key() + "\"";
  // Starts from the form used for saving and not from `known`, so values the script may not name
  // go back in with the rest.
  json merged = settings_to_json(game_->settings());
  for (auto it = f.begin(); it != f.end(); ++it) merged[it.key()] = it.value();
  game_->apply_settings(settings_from_json(merged));
  return {};
}

// A refused line returns at once with 2. Only press and the checks leave their result in `status`,
// which then decides about the dump at the end.
int ScriptRunner::run_line(const std::string& line, std::ostream& out, std::string& why) {
  auto parsed = parse_command(line, why);
  if (!parsed) return 2;
  json& cmd = *parsed;
  if (check_line_keys(cmd,
                      {"press", "tick", "key", "pad", "back", "click", "app", "set", "meta", "write_file", "delete_file",
                       "music_ended", "restart", "settings"},
                      why))
    return 2;
  const bool dump_after = wants_dump(cmd);
  int status = 0;

  TimedCommand timed;
  const int is_timed = read_timed_command(cmd, timed, why);
  if (is_timed == 2) return 2;
  if (is_timed == 1) {
    // Time passes before the press: with "wait": 2, 120 frames run first. None follow it, so a
    // dump on the same line shows the screen straight after the press.
    wait_seconds(timed.seconds);
    if (timed.press) status = press(*timed.press, why);
  } else if (cmd.contains("key")) {
    if (run_key(cmd["key"], why)) return 2;
  } else if (cmd.contains("pad")) {
    if (run_pad(cmd["pad"], why)) return 2;
  } else if (cmd.contains("back")) {
    // The key's presence is the whole command; its value is not read.
    game_->back();
  } else if (cmd.contains("click")) {
    if (cmd["click"] != "dialogue") {
      why = "only {\"click\": \"dialogue\"} is known";
      return 2;
    }
    game_->click_dialogue();
  } else if (cmd.contains("app")) {
    if (cmd["app"] == "pause") game_->app_pause();
    else if (cmd["app"] == "resume") game_->app_resume();
    else {
      why = "app takes \"pause\" or \"resume\"";
      return 2;
    }
  } else if (cmd.contains("set")) {
    if (!cmd["set"].is_object()) {
      why = "set takes an object";
      return 2;
    }
    if (std::string refused = apply_set(cmd["set"]); !refused.empty()) {
      why = "set: " + refused;
      return 2;
    }
  } else if (cmd.contains("meta")) {
    if (!cmd["meta"].is_object()) {
      why = "meta takes an object";
      return 2;
    }
    if (std::string refused = apply_meta(cmd["meta"]); !refused.empty()) {
      why = "meta: " + refused;
      return 2;
    }
  } else if (cmd.contains("settings")) {
    if (!cmd["settings"].is_object()) {
      why = "settings takes an object";
      return 2;
    }
    if (std::string refused = apply_settings(cmd["settings"]); !refused.empty()) {
      why = "settings: " + refused;
      return 2;
    }
  } else if (cmd.contains("write_file")) {
    const json& w = cmd["write_file"];
    if (!member(w, "name").is_string() || !member(w, "text").is_string()) {
      why = "write_file takes {\"name\", \"text\"}";
      return 2;
    }
    // Extra keys are looked for only once both texts are known to be there, so a wrong shape gets
    // the more general message.
    if (check_argument_keys(w, "write_file", {"name", "text"}, why)) return 2;
    platform_->write_text_atomic(w["name"].get<std::string>(), w["text"].get<std::string>());
  } else if (cmd.contains("delete_file")) {
    if (!cmd["delete_file"].is_string()) {
      why = "delete_file takes a file name";
      return 2;
    }
    platform_->remove_file(cmd["delete_file"].get<std::string>());
  } else if (cmd.contains("music_ended")) {
    platform_->music_ended();
  } else if (cmd.contains("restart")) {
    if (cmd["restart"].is_object() && check_argument_keys(cmd["restart"], "restart", {"mobile"}, why)) return 2;
    // Mobile has to be asked for at each restart: {"restart": true} starts without it, even after
    // --mobile.
    const bool mobile = member(cmd["restart"], "mobile").is_boolean() &&
                        cmd["restart"]["mobile"].get<bool>();
    start(mobile);
  } else if (is_expectation(cmd)) {
    status = check_expectations(cmd, current_snapshot(), why);
  } else if (cmd.contains("dump")) {
    // Reached only when the line has no other command. Returning here keeps the code below from
    // printing a second time.
    dump(cmd["dump"], out);
    return 0;
  } else {
    why = "unknown command";
    return 2;
  }
  // A failed press or check prints no snapshot.
  if (status == 0 && dump_after) dump(member(cmd, "dump"), out);
  return status;
}

int ScriptRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
  return run_script(
      in, out, err, [this](const std::string& line, std::ostream& o, std::string& why) { return run_line(line, o, why); },
      hooks_.after_line);
}

}  // namespace greylamp
