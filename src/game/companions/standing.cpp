/*
 * Keeps the identity score and the district values, which live on the run as flags, and runs the
 * identity check. Changes go through the same clamping readers as the display, so an out-of-range
 * stored value is pulled back before an amount is added to it. The check has two halves:
 * show_identity_check stores the given action in a flag and offers the ways through, and
 * resolve_identity_check applies the chosen one, ends the step and performs that stored action.
 * The flag is the only link between the halves, since the second receives just the method.
 */
#include "companions/standing.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// What the identity check asks and gives.
constexpr int COMPLY_IDENTITY = 6;
constexpr int FORGE_SKILL = 35;

}  // namespace

// Clamped while still 64-bit and only then narrowed to int, so a huge stored number becomes 100
// instead of wrapping.
int district_value(const RunState& run, FlagKey key) {
  return int(std::clamp<std::int64_t>(run.flag_int(key, 0), 0, 100));
}

int identity_score(const RunState& run) {
  return int(std::clamp<std::int64_t>(run.flag_int(flag::identity_score, 0), -100, 100));
}

// Both bounds are inclusive: 20 is already the model identity and -20 the suspect one, which
// leaves -19 to 19 as ordinary.
std::string_view identity_name(const RunState& run) {
  const int score = identity_score(run);
  if (score >= 20) return MODEL_IDENTITY;
  if (score <= -20) return DANGEROUS_IDENTITY;
  return tx::standing::identity::ordinary::key;
}

// Returns a view, so the filled text needs static storage to outlive the call. Any identity other
// than the two named ones gets the ordinary description.
std::string_view identity_description(std::string_view identity) {
  // Filled once: the panel tells a text by where it lies.
  static const std::string MODEL =
      content::fill(tx::standing::identity::model::description, {{"percent", MODEL_WORK_BONUS_PERCENT}});
  if (identity == MODEL_IDENTITY) return MODEL;
  if (identity == DANGEROUS_IDENTITY) return content::text(tx::standing::identity::suspect::description);
  return content::text(tx::standing::identity::ordinary::description);
}

std::string district_status_text(const RunState& run) {
  std::string out;
  append_district_status(out, district_value(run, flag::park_alert), district_value(run, flag::worker_trust),
                         district_value(run, flag::anomaly_gaze));
  return out;
}

void append_district_status(std::string& out, int alert, int worker_trust, int anomaly_gaze) {
  out += content::fill(tx::standing::district::status,
                       {{"alert", alert}, {"trust", worker_trust}, {"gaze", anomaly_gaze}});
}

// The sum is clamped again before it is stored, and what goes past a bound is lost: 95 plus 10
// stores 100, and taking 10 off later gives 90.
void GameController::change_district_value(FlagKey key, int amount) {
  run_.set_flag(key, std::clamp(district_value(run_, key) + amount, 0, 100));
}

void GameController::change_identity(int amount, const std::string& reason) {
  run_.set_flag(flag::identity_score, std::clamp(identity_score(run_) + amount, -100, 100));
  // An empty reason changes the score without a log line. The format always writes the sign, so 10
  // reads "+10".
  if (!reason.empty())
    log(content::fill(tx::standing::record::line, {{"reason", reason}, {"change", fmt::format("{:+d}", amount)}}));
}

void GameController::show_identity_check(const std::string& action) {
  run_.set_flag(flag::identity_check_action, action);
  std::vector<EventChoice> choices;
  // Complying is never locked and has no condition, so the event has at least one choice that can
  // be taken.
  choices.push_back({content::fill(tx::standing::check::choices::comply::label, {{"identity", COMPLY_IDENTITY}}), false,
                     {}, IdentityCheck{"comply"}});
  // Forging stays visible when locked, with the tooltip naming the skill it wants (34 is locked,
  // 35 is open). The badge and laochen choices below are left out altogether when their condition
  // fails.
  const bool skilled = run_.stat(Stat::Skill) >= FORGE_SKILL;
  choices.push_back({content::fill(tx::standing::check::choices::forge::label, {{"skill", FORGE_SKILL}}), !skilled,
                     skilled ? std::string()
                             : content::fill(tx::standing::check::choices::forge::tooltip, {{"skill", FORGE_SKILL}}),
                     IdentityCheck{"forge"}});
  if (has_item(run_, tx::items::employee_badge::key))
    choices.push_back(
        {std::string(content::text(tx::standing::check::choices::badge::label)), false, {}, IdentityCheck{"badge"}});
  if (run_.flag_bool(flag::commitment_laochen))
    choices.push_back({std::string(content::text(tx::standing::check::choices::laochen::label)), false, {},
                       IdentityCheck{"laochen"}});
  show_event(std::string(content::text(tx::standing::check::title)),
             std::string(content::text(tx::standing::check::text)), std::move(choices));
}

// A method that matches none of the three named branches is treated as complying.
void GameController::resolve_identity_check(const std::string& method) {
  if (method == "forge") {
    change_identity(10, std::string(content::text(tx::standing::check::choices::forge::record)));
    effect({{Stat::Sanity, -3}});
    change_district_value(flag::park_alert, 3);
  } else if (method == "badge") {
    change_identity(14, std::string(content::text(tx::standing::check::choices::badge::record)));
    remove_item(std::string(tx::items::employee_badge::key));
  } else if (method == "laochen") {
    change_identity(8, std::string(content::text(tx::standing::check::choices::laochen::record)));
    change_district_value(flag::worker_trust, 3);
  } else {
    change_identity(COMPLY_IDENTITY, std::string(content::text(tx::standing::check::choices::comply::record)));
    effect({{Stat::Stamina, -3}});
  }
  run_.set_flag(flag::identity_check_cleared_day, run_.day);
  close_modal();
  toast(std::string(content::text(tx::standing::check::passed)));
  end_step({});
  // end_step can end the run, so the test comes after it, and the stored action goes ahead only in
  // a run that continues.
  if (!run_ended_) act(run_.flag_text(flag::identity_check_action));
}

}  // namespace greylamp
