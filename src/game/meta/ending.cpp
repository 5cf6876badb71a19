/*
 * Closes a run: works out what it pays, adds that to the cross-run progress and shows the ending,
 * then a two-page summary. ending() shuts what is open, marks the run ended and, for a run id not
 * yet settled, unlocks the ending before ending_reward prices it. The outcome goes to the ending
 * layer and is kept in pending_summary_ for the summary that the layer's button asks for.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/difficulty.h"
#include "core/lists.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

constexpr std::string_view DESPAIR = tx::difficulties::despair::key;
constexpr std::string_view NIGHTMARE = tx::difficulties::nightmare::key;

double success_multiplier(std::string_view difficulty) {
  return difficulty == DESPAIR ? 2.0 : difficulty == NIGHTMARE ? 1.4 : 1.0;
}
double failure_multiplier(std::string_view difficulty) {
  return difficulty == DESPAIR ? 1.5 : difficulty == NIGHTMARE ? 1.25 : 1.0;
}
int first_clear_bonus(std::string_view difficulty) {
  return difficulty == DESPAIR ? 300 : difficulty == NIGHTMARE ? 180 : 100;
}

// A failure this early pays a floor and no echo.
constexpr int EARLY_DAYS = 5;
constexpr int EARLY_GAIN = 5;

// An epilogue fragment: its heading in 【】 and its sentences on the next line.
std::string fragment(content::TextId heading, std::string_view text) {
  return fmt::format("{}\n{}", heading, text);
}

}  // namespace

// Only computes; ending() applies the result. It must see completed_difficulties before this run's
// difficulty is added, or first_clear could not be true. A null info, for a title not in the
// table, takes none of the paying branches.
EndingReward ending_reward(const RunState& run, const MetaProgress& meta, const EndingInfo* info, bool is_new,
                           int days) {
  EndingReward r;
  const bool success = info && info->success;
  // Day 5 still counts as early, day 6 does not. This case is tested first below, so even a newly
  // reached early failure gets the flat 5 without the 20 for a new ending.
  r.early = info && !info->success && days <= EARLY_DAYS;
  r.first_clear = success && !contains(meta.completed_difficulties, run.difficulty);
  if (r.early) {
    r.gain = EARLY_GAIN;
    r.note = content::fill(tx::endings::screen::early_note, {{"days", EARLY_DAYS}, {"gain", EARLY_GAIN}});
  } else if (success) {
    // A new ending after 10 days is 120 + 80 + 80 = 280, doubled to 560 on DESPAIR. The bonuses
    // below come after the multiplier and are not scaled.
    r.gain = int(std::trunc((120 + 8 * days + (is_new ? 80 : 0)) * success_multiplier(run.difficulty)));
    // One order fewer than the days is enough: 10 days need 9. The lower bound of 1 keeps a
    // one-day run from earning this with no order completed.
    if (run.flag_int(flag::orders_completed, 0) >= std::max(1, days - 1)) r.gain += 30;
    for (const auto& who : COMPANIONS)
      if (run.trust_of(who.who) >= who.trust_max) r.gain += 40;
    if (r.first_clear) r.gain += first_clear_bonus(run.difficulty);
  } else if (info) {
    // 8 days on NIGHTMARE give 4 * 8 * 1.25 = 40, and 20 more when the ending is new.
    r.gain = int(std::trunc(4 * days * failure_multiplier(run.difficulty))) + (is_new ? 20 : 0);
  }
  // Echoes are for repeats, failures past the early days included; a new ending gives none.
  if (info && !is_new && !r.early) r.echoes = run.difficulty == DESPAIR ? 2 : 1;
  return r;
}

// final_escape_plan is preferred and escape_plan is the fallback; an id that find_plan does not
// know gives the caller's `none` text.
std::string GameController::final_plan_name(std::string_view none) const {
  std::string id = run_.flag_text(flag::final_escape_plan);
  if (id.empty()) id = run_.flag_text(flag::escape_plan);
  const EscapePlan* p = find_plan(id);
  return std::string(p ? p->name : none);
}

// A failure or an unknown title has no epilogue. Each fragment has its own condition, so several
// can appear together, in the fixed order below.
std::string ending_epilogue(const RunState& run, const std::string& title) {
  const EndingInfo* e = find_ending(title);
  if (!e || !e->success) return {};
  std::vector<std::string> parts;
  const auto add = [&](content::TextId heading, std::string_view text) { parts.push_back(fragment(heading, text)); };
  if (has_item(run, tx::items::transfer_record::key))
    add(tx::endings::epilogue::truth::heading, content::text(tx::endings::epilogue::truth::text));
  // 寄不出的家书 leaves the letter under a stone: the epilogue does not find it in the bag.
  if (has_item(run, tx::items::xiaoman_letter::key))
    add(tx::endings::epilogue::letter::heading,
        content::text(title == tx::endings::letter_home::key ? tx::endings::epilogue::letter::buried
                                                               : tx::endings::epilogue::letter::kept));
  if (has_item(run, tx::items::ayu_paper_heart::key))
    add(tx::endings::epilogue::heart::heading, content::text(tx::endings::epilogue::heart::text));
  if (const int rules = verified_rule_count(run); rules >= 3)
    add(tx::endings::epilogue::rules::heading, content::fill(tx::endings::epilogue::rules::text, {{"rules", rules}}));
  const std::string plan = run.flag_text(flag::escape_plan);
  // The quality flag is named after the plan, so only a drill of the plan in escape_plan counts
  // here.
  if (const auto quality = run.flag_int(flag_drill_quality(plan), 0); !plan.empty() && quality > 0)
    add(tx::endings::epilogue::drill::heading,
        content::fill(content::pick(tx::endings::epilogue::drill::text, run), {{"quality", quality}}));
  if (district_value(run, flag::worker_trust) >= 45)
    add(tx::endings::epilogue::remembered::heading, content::pick(tx::endings::epilogue::remembered::text, run));
  if (district_value(run, flag::park_alert) >= 65)
    add(tx::endings::epilogue::alarm::heading, content::text(tx::endings::epilogue::alarm::text));
  if (district_value(run, flag::anomaly_gaze) >= 55)
    add(tx::endings::epilogue::gaze::heading, content::text(tx::endings::epilogue::gaze::text));
  if (parts.empty()) return {};
  // Every fragment brings its own leading blank line, so ending() can append the result straight
  // to the description.
  std::string out;
  for (const auto& p : parts) out += "\n\n" + p;
  return out;
}

void GameController::ending(const std::string& title, const std::string& description) {
  ending(title, 0, description);
}

void GameController::ending(const std::string& title, int day_survived, const std::string& description) {
  // Zero or less means today. The chosen day is used alike in the archive record, the reward and
  // the summary.
  const int days = day_survived > 0 ? day_survived : run_.day;
  close_game_overlays();
  run_ended_ = true;
  std::string text = description + ending_epilogue(run_, title);
  // This comes before the settled test, so a run already paid still gets a record when its title,
  // day or plan differs; archive_add drops an identical one.
  archive_add(std::string(tx::endings::archive::key), title,
              content::fill(tx::endings::archive::text,
                            {{"day", days},
                             {"plan", final_plan_name(content::text(tx::endings::archive::plan_none))}}));
  set_music_level(ENDING_MUSIC_DB);

  const EndingInfo* info = find_ending(title);
  const bool settled = contains(meta_.settled_runs, run_.run_id);
  EndingReward reward;
  bool is_new = false;
  if (!settled) {
    // The order matters: unlock_ending tells whether the ending is new, ending_reward then reads
    // the difficulties cleared so far, and only afterwards is this one added. The run id joins the
    // list before save_meta, so the payment and the mark against a second one are saved together.
    is_new = unlock_ending(title);
    reward = ending_reward(run_, meta_, info, is_new, days);
    meta_.residual_memories = std::min<std::int64_t>(meta_.residual_memories + reward.gain, 999'999'999);
    // Echoes above zero imply a non-null info, because ending_reward gives them only with one;
    // info->relic relies on that.
    if (reward.echoes > 0) {
      const std::string relic(info->relic);
      meta_.relic_echoes.set(relic, meta_.relic_echoes.get(relic, 0) + reward.echoes);
    }
    if (reward.first_clear) meta_.completed_difficulties.push_back(run_.difficulty);
    meta_.settled_runs.push_back(run_.run_id);
    if (meta_.settled_runs.size() > MetaProgress::MAX_SETTLED_RUNS)
      meta_.settled_runs.erase(meta_.settled_runs.begin());
    save_meta();
  }
  const int gain = reward.gain, echoes = reward.echoes;
  const std::string& note = reward.note;
  refresh_meta_labels();

  // Each line of the rewards under the text, after its own line break.
  const auto add = [&text](std::string_view breaks, std::string_view line) {
    text += breaks;
    text += line;
  };
  if (is_new && info)
    add("\n\n", content::fill(tx::endings::screen::unlocked,
                               {{"relic", info->relic}, {"description", relic_description(info->relic)}}));
  if (settled) {
    add("\n\n", content::text(tx::endings::screen::settled));
  } else {
    add("\n\n", content::fill(tx::endings::screen::memories, {{"gain", gain}}));
    if (!note.empty()) add("\n", note);
    if (echoes > 0 && info)
      add("\n", content::fill(tx::endings::screen::echoes, {{"relic", info->relic}, {"echoes", echoes}}));
  }

  EndingLayer& l = screen_.ending;
  l.heading = content::fill(tx::endings::screen::heading, {{"title", title}});
  l.picture = info ? fmt::format("endings/{}", info->picture) : std::string();
  l.text = text;
  // Kept because the summary opens later, from the button. The values follow the field order of
  // RunSummary, and show_run_summary unpacks them in that order; gain, echoes and days are all
  // int, so a swapped pair would still compile.
  pending_summary_ = {title, gain, note, echoes, days};
  l.button = Button{copy_text(tx::endings::screen::button), true, {}, Command::ShowRunSummary};
  l.visible = true;
  bump(LayerId::Ending);
}

void GameController::show_run_summary(const RunSummary& summary) {
  const auto& [title, gain, note, echoes, days] = summary;
  set_visible(LayerId::Ending, false);
  const int alert = district_value(run_, flag::park_alert);
  const int trust = district_value(run_, flag::worker_trust);
  const int gaze = district_value(run_, flag::anomaly_gaze);
  std::string page1 = fmt::format(
      "[center][font_size=28][color=#6c252c]{}[/color][/font_size][/center]\n\n{}",
      tx::endings::summary::record_heading,
      content::fill(tx::endings::summary::record,
                    {{"ending", title},
                     {"difficulty", run_.difficulty},
                     {"days", days},
                     {"plan", final_plan_name(content::text(tx::endings::summary::plan_none))},
                     {"coins", run_.coins},
                     {"orders", run_.flag_int(flag::orders_completed, 0)},
                     {"opportunities", run_.flag_int(flag::opportunities_completed, 0)},
                     {"alert", alert},
                     {"trust", trust},
                     {"gaze", gaze},
                     {"identity", identity_name(run_)},
                     {"xiaoman", run_.trust_of(Companion::Xiaoman)},
                     {"xiaoman_max", companion(Companion::Xiaoman).trust_max},
                     {"laochen", run_.trust_of(Companion::Laochen)},
                     {"laochen_max", companion(Companion::Laochen).trust_max},
                     {"ayu", run_.trust_of(Companion::Ayu)},
                     {"ayu_max", companion(Companion::Ayu).trust_max}}));
  // The first match wins: trust 45 with alert 70 still gives the shielded tone. Below trust 40,
  // alert is looked at before gaze.
  const content::TextId tone = trust >= 40  ? tx::endings::summary::tone::shielded
                               : alert >= 60 ? tx::endings::summary::tone::traced
                               : gaze >= 50  ? tx::endings::summary::tone::watched
                                             : tx::endings::summary::tone::unseen;
  std::string page2 = fmt::format(
      "[center][font_size=28][color=#6c252c]{}[/color][/font_size][/center]\n\n{}\n\n{}\n{}\n\n{}",
      tx::endings::summary::traces_heading, tone,
      content::fill(tx::endings::summary::traces,
                    {{"rules", verified_rule_count(run_)}, {"records", shown_archive_count(meta_)}}),
      run_.flag_text(flag::backup_plan).empty() ? tx::endings::summary::no_backup : tx::endings::summary::backup_kept,
      content::fill(tx::endings::screen::memories, {{"gain", gain}}));
  if (!note.empty()) page2 += "\n" + note;
  if (echoes > 0) page2 += fmt::format("\n{}", content::fill(tx::endings::summary::echoes, {{"echoes", echoes}}));
  std::string names;
  for (const auto& who : COMPANIONS) {
    // Companions at their maximum trust are skipped. The rest are named in the advice, and an
    // empty list selects advice_done instead.
    if (run_.trust_of(who.who) >= who.trust_max) continue;
    if (!names.empty()) names += content::text(tx::endings::summary::name_separator);
    names += content::shown(who.key);
  }
  const std::string advice = names.empty() ? copy_text(tx::endings::summary::advice_done)
                                           : content::fill(tx::endings::summary::advice_trust, {{"names", names}});
  page2 += fmt::format("\n\n[color=#8a6028]{}[/color]",
                       content::fill(tx::endings::summary::advice, {{"advice", advice}}));
  show_story_pages(copy_text(tx::endings::summary::title), {page1, page2}, StoryFinish::EndingSummary);
}

// The open flags are cleared along with the layers because the game flow goes by the flags, not by
// what is visible. Queued notices and the pending result are dropped so that they do not turn up
// over the ending.
void GameController::close_game_overlays() {
  close_modal();
  hide_bag();
  set_visible(LayerId::StoryPages, false);
  set_visible(LayerId::Dialogue, false);
  story_open_ = dialogue_open_ = false;
  clear_item_notices();
  pending_result_.reset();
}

}  // namespace greylamp
