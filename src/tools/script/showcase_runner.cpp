/*
 * Drives the standalone inventory screen with the same kind of JSON lines as the game. run_line
 * uses the shared parsing and checking helpers, then acts on a Showcase object or turns the
 * command down. Time is a mere frame counter that the Showcase reads through a callback, so
 * waiting runs no frames. Snapshots are built afresh from the current screen for each dump and
 * each check.
 */
#include "showcase_runner.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "expectations.h"

namespace greylamp {

namespace {

// The shape shared by all buttons; categories add their own two fields to it.
json button_json(const showcase::Button& b) {
  return json{{"text", b.text}, {"enabled", b.enabled}, {"tooltip", b.tooltip}};
}

}  // namespace

// The result has two top-level sections, "clock_ms" and "showcase", and these are the names a
// dump's list can pick: {"dump": ["clock_ms"]} prints the time alone.
json showcase_snapshot(const showcase::Showcase& sc, std::int64_t clock_ms) {
  const showcase::Screen& s = sc.screen();
  json categories = json::array();
  for (const auto& c : s.categories) {
    json j = button_json(c);
    j["category"] = c.category;
    j["active"] = c.active;
    categories.push_back(j);
  }
  json slots = json::array();
  for (const auto& slot : s.slots)
    slots.push_back(json{{"name", slot.name},
                         {"glyph", slot.glyph},
                         {"count_text", slot.count_text},
                         {"tooltip", slot.tooltip},
                         {"selected", slot.selected},
                         {"empty", slot.empty}});
  // Stays null without a detail, so the key exists in each snapshot; "/showcase/detail" then
  // satisfies expect_absent.
  json detail = nullptr;
  if (s.detail)
    detail = json{{"badge", s.detail->badge},
                  {"glyph", s.detail->glyph},
                  {"name", s.detail->name},
                  {"rarity_line", s.detail->rarity_line},
                  {"description", s.detail->description},
                  {"count_line", s.detail->count_line},
                  {"use_button", button_json(s.detail->use_button)}};
  json toast = nullptr;
  // Asked of the showcase and not read from the screen, and null when there is no live toast.
  if (const auto t = sc.live_toast()) toast = json{{"text", t->text}, {"shown_at_ms", t->shown_at_ms}};

  json out = json::object();
  out["clock_ms"] = clock_ms;
  // The open button is null while the panel is visible, so a script can test for it with
  // expect_absent.
  out["showcase"] = json{{"title", s.title},
                         {"subtitle", s.subtitle},
                         {"mascot_tooltip", s.mascot_tooltip},
                         {"money_line", s.money_line},
                         {"categories", categories},
                         {"heading", s.heading},
                         {"capacity_line", s.capacity_line},
                         {"sort_button", button_json(s.sort_button)},
                         {"close_button", button_json(s.close_button)},
                         {"slots", slots},
                         {"detail", detail},
                         {"panel_visible", s.panel_visible},
                         {"open_button", s.panel_visible ? json() : button_json(s.open_button)},
                         {"toast", toast}};
  return out;
}

ShowcaseRunner::ShowcaseRunner(bool pretty) : pretty_(pretty) { start(); }

void ShowcaseRunner::start() {
  // The callback keeps a pointer to this runner, so the runner must stay at its address while the
  // showcase lives. The frame count is not reset, so after a restart the clock goes on from where
  // it was.
  showcase_ = std::make_unique<showcase::Showcase>([this] { return clock_ms(); });
}

// Frames of 1/60 s, counted the way the game's fake platform counts them.
std::int64_t ShowcaseRunner::clock_ms() const {
  // Rounds to microseconds first and then cuts to milliseconds: frames 1, 2 and 3 give 16, 33 and
  // 50. Rounding straight to milliseconds would give 17 for the first.
  return std::llround(double(frames_total_) * 1e6 / 60.0) / 1000;
}

void ShowcaseRunner::wait_seconds(double seconds) {
  if (!(seconds > 0)) return;
  // Moves the counter in one step, with the same rounding and one-day limit as the game's runner.
  // The showcase notices the new time when it next asks for it.
  frames_total_ += std::lround(std::min(seconds, 86400.0) * 60.0);
}

int ShowcaseRunner::press(const std::string& text, std::string& why) {
  std::vector<showcase::Pressable> found;
  // Labels must match in full; there is no matching by first line as in the game.
  for (const auto& p : showcase_->pressables())
    if (p.label == text) found.push_back(p);
  if (found.empty()) {
    why = "no button \"" + text + "\" on the showcase";
    return 2;
  }
  if (found.size() > 1) {
    why = "more than one button \"" + text + "\" on the showcase";
    return 2;
  }
  // A disabled button is never passed to the showcase, because the test stops at the first
  // condition. A press the showcase refuses gets the same message.
  if (!found[0].enabled || !showcase_->press(found[0].press)) {
    why = "button \"" + text + "\" on the showcase is disabled";
    return 2;
  }
  return 0;
}

void ShowcaseRunner::dump(const json& sections, std::ostream& out) {
  const json snap = snapshot_sections(showcase_snapshot(*showcase_, clock_ms()), sections);
  out << (pretty_ ? snap.dump(2, ' ', false, json::error_handler_t::replace) : compact_json(snap)) << '\n';
  out.flush();
}

int ShowcaseRunner::run_line(const std::string& line, std::ostream& out, std::string& why) {
  auto parsed = parse_command(line, why);
  if (!parsed) return 2;
  json& cmd = *parsed;
  // The game's own commands pass here to be turned away below with their own reason.
  if (check_line_keys(cmd,
                      {"press", "tick", "key", "back", "restart", "set", "meta", "write_file", "delete_file", "app",
                       "click", "music_ended"},
                      why))
    return 2;
  const bool dump_after = wants_dump(cmd);
  int status = 0;

  TimedCommand timed;
  const int is_timed = read_timed_command(cmd, timed, why);
  if (is_timed == 2) return 2;
  if (is_timed == 1) {
    wait_seconds(timed.seconds);
    if (timed.press) status = press(*timed.press, why);
  } else if (cmd.contains("key")) {
    // A value that is not a string becomes empty and ends up as an unknown key.
    const std::string k = cmd["key"].is_string() ? cmd["key"].get<std::string>() : "";
    // Enter and space press the focused button in the window; the driver has no focus.
    if (k == "escape") showcase_->escape();
    else if (k != "space" && k != "enter" && k != "keypad_enter") {
      why = "unknown key \"" + k + "\"";
      return 2;
    }
  } else if (cmd.contains("back")) {
    // The same action as the escape key.
    showcase_->escape();
  } else if (cmd.contains("restart")) {
    start();
  } else if (is_expectation(cmd)) {
    status = check_expectations(cmd, showcase_snapshot(*showcase_, clock_ms()), why);
  } else if (cmd.contains("dump")) {
    // A dump standing alone prints here and returns, so the dump at the end is not reached as
    // well.
    dump(cmd["dump"], out);
    return 0;
  } else {
    // These keys got through the key check, so {"set": {}} is answered with "set belongs to the
    // game, not the showcase" and not with an unknown command.
    for (const char* game_only : {"set", "meta", "write_file", "delete_file", "app", "click", "music_ended"})
      if (cmd.contains(game_only)) {
        why = std::string(game_only) + " belongs to the game, not the showcase";
        return 2;
      }
    // An empty object ends here, since it has no key for the earlier check to refuse.
    why = "unknown command";
    return 2;
  }
  // Skipped after a failed press or check, so the error is not preceded by a snapshot of that
  // line.
  if (status == 0 && dump_after) dump(member(cmd, "dump"), out);
  return status;
}

int ShowcaseRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
  return run_script(in, out, err, [this](const std::string& line, std::ostream& o, std::string& why) {
    return run_line(line, o, why);
  });
}

}  // namespace greylamp
