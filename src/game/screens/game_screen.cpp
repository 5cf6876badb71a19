/*
 * Fills the game layer of the screen from the state of the run. build_game_screen lays out the
 * buttons and, off mobile, the companion panel, and resets memo_. After that update_ui recomputes
 * the values behind each label and hands them to a memo_ entry, whose lambda writes the text from
 * those same values. update_npc_panel does this for the companion panel, and runs both from
 * update_ui and straight from select_npc. The build has to come first, since refreshes reach the
 * panel through g.npc and skip it while that is unset.
 */
#include <fmt/format.h>

#include <algorithm>

#include "companions/companions.h"
#include "companions/routes.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "days/daily_rolls.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

using content::TextId;

// An hour or a day as the header writes it: two digits, zero first.
std::string two_digits(int n) { return fmt::format("{:02d}", n); }

}  // namespace

void GameController::build_game_screen() {
  GameLayer& g = screen_.game;
  g.side_buttons.clear();
  // On mobile neither the side buttons nor g.npc are made here, which is why later code tests
  // mobile_ or g.npc before it touches them.
  if (!mobile_) {
    g.side_buttons.push_back({copy_text(tx::game_screen::side::bag), true, {}, Command::ShowBag});
    g.side_buttons.push_back({copy_text(tx::game_screen::side::save), true, {}, Command::SaveGame});
    g.side_buttons.push_back({copy_text(tx::game_screen::side::sound_on), true, {}, Command::ToggleAudio});
    g.side_buttons.push_back({copy_text(tx::game_screen::side::end_day), true, {}, Command::EndDay});
    NpcPanel npc;
    // Tabs are pushed in COMPANIONS order, and update_npc_panel relies on it: it finds a
    // companion's index in the table and uses that index on the tabs.
    for (const auto& c : COMPANIONS)
      npc.tabs.push_back({std::string(content::shown(c.key)), true, {}, Command::SelectNpc});
    // The first companion stands in until a refresh writes the one the run names.
    npc.portrait = std::string(COMPANIONS[0].portrait);
    npc.npc_name_label = std::string(content::text(COMPANIONS[0].heading));
    npc.npc_quote_label = std::string(content::text(COMPANIONS[0].quote));
    npc.task_button = {content::fill(tx::game_screen::companion::task,
                                     {{"state", content::text(tx::game_screen::companion::task_open)}}),
                       true, {}, Command::ShowTasks};
    // Until the first refresh the banner names the first difficulty's last day.
    npc.deadline_label = content::fill(tx::game_screen::companion::deadline,
                                       {{"day", difficulty_data(tx::difficulties::survival::key).max_day}});
    g.npc = std::move(npc);
  }
  g.pause_button = {copy_text(tx::game_screen::pause), true, {}, Command::PauseMenu};
  memo_ = {};  // a panel made new: each part is written again at the next refresh
  build_bottom_nav();
  bump(LayerId::Game);
}

// A value that a label depends on must be in the braces given to its memo, not merely read inside
// the lambda; otherwise a change in it alone would leave the old text standing. full_refresh_
// forces the writing even when the values are equal.
void GameController::update_ui() {
  GameLayer& g = screen_.game;
  const Difficulty& d = difficulty_data(run_.difficulty);
  const bool full = full_refresh_;
  memo_.day.update(full, {run_.day, d.max_day, run_.difficulty}, [&](int day, int max_day, const std::string& difficulty) {
    g.day_label = content::fill(tx::game_screen::header::day, {{"day", two_digits(day)}, {"max_day", max_day},
                                                               {"difficulty", difficulty}});
  });
  // Days left stop at zero: on day 12 with a max_day of 10 the label gets 0, not -2. Outside
  // lockdown the placeholder is filled with an empty text.
  memo_.time.update(full, {run_.hour, std::max(0, d.max_day - run_.day), is_lockdown_phase(run_)},
                    [&](int hour, int days_left, bool lockdown) {
                      g.time_label = content::fill(
                          tx::game_screen::header::time,
                          {{"hour", two_digits(hour)},
                           {"days", days_left},
                           {"lockdown", lockdown ? content::text(tx::game_screen::header::lockdown) : ""}});
                    });
  if (!mobile_) {
    const auto risk = run_.flag_int(flag::night_patrol_risk, 0);
    // The advice, or with an open opportunity its name; never null: the memo copies from them.
    std::string_view advice = "", opportunity = "";
    const DailyOpportunity* o = current_opportunity(run_, meta_);
    // The order is the priority: hunger hides low Yang, and either hides an open opportunity. One
    // branch runs, so advice and opportunity are not both set.
    if (run_.stat(Stat::Satiety) < d.hunger_limit) advice = content::text(tx::game_screen::advice::hungry);
    else if (run_.stat(Stat::Yang) < 35) advice = content::text(tx::game_screen::advice::yang_low);
    else if (o && !run_.flag_bool(flag::opportunity_done)) opportunity = o->name;
    else advice = content::text(tx::game_screen::advice::order_first);
    // The higher bound is tested first: a risk of 2 is low, 3 and 4 are medium, 5 and up is high.
    const TextId risk_level = risk >= 5   ? tx::game_screen::risk::high
                              : risk >= 3 ? tx::game_screen::risk::medium
                                          : tx::game_screen::risk::low;
    memo_.overview.update(full,
                          {daily_order_text(run_), content::text(risk_level), district_value(run_, flag::park_alert),
                           identity_name(run_), advice, opportunity},
                          [&](std::string_view order, std::string_view risk_level, int alert, std::string_view identity,
                              std::string_view advice, std::string_view opportunity) {
                            // An empty opportunity means the advice is used as it is; otherwise
                            // the name is set into its own sentence.
                            const std::string line =
                                opportunity.empty()
                                    ? std::string(advice)
                                    : content::fill(tx::game_screen::advice::opportunity, {{"name", opportunity}});
                            g.survival_overview_label = content::fill(tx::game_screen::header::overview,
                                                                      {{"order", order},
                                                                       {"risk", risk_level},
                                                                       {"alert", alert},
                                                                       {"identity", identity},
                                                                       {"advice", line}});
                          });
  }
  // Compared with >= so that a day past the limit still counts as the last one.
  const bool last_day = run_.day >= d.max_day;
  const bool ready = last_day && escape_requirements_met(run_) && escape_window_open(run_);
  refresh_bottom_nav();
  // The shown amount is capped at the ransom, while the real one is passed beside it: 120 coins
  // against a ransom of 100 give coins 120 and shown 100.
  memo_.coins.update(full, {run_.coins, std::min(run_.coins, d.ransom), d.ransom}, [&](int coins, int shown, int ransom) {
    g.coin_label = content::fill(tx::game_screen::header::coins, {{"coins", coins}, {"shown", shown}, {"ransom", ransom}});
  });
  if (g.npc)
    memo_.deadline.update(full, {ready, last_day, d.max_day}, [&](bool ready, bool last_day, int max_day) {
      // Ready implies the last day, so it must be tested first; the other way round its text would
      // never appear.
      if (ready) g.npc->deadline_label = content::text(tx::game_screen::companion::ready);
      else if (last_day) g.npc->deadline_label = content::text(tx::game_screen::companion::last_day);
      else g.npc->deadline_label = content::fill(tx::game_screen::companion::deadline, {{"day", max_day}});
    });
  // The loop below uses one index for STATS, the memos and the labels. A stat added to the table
  // without a memo stops the build here.
  static_assert(std::tuple_size_v<decltype(memo_.stats)> == STATS.size());
  // Labels just resized are empty, so they must be written even where the stat's value has not
  // changed since the last refresh.
  const bool new_labels = g.stat_labels.size() != STATS.size();
  if (new_labels) g.stat_labels.resize(STATS.size());
  for (std::size_t i = 0; i < STATS.size(); ++i)
    memo_.stats[i].update(full || new_labels, {run_.stats[i]}, [&](int value) {
      auto& [key, label] = g.stat_labels[i];
      key.assign(STATS[i].name);
      label.assign(content::shown(STATS[i].name));
      label += '\n';
      append_number(label, value);
    });
  refresh_map_buttons();
  refresh_action_buttons();
  update_npc_panel();
  // The task caption depends on the daily order and not on the companion shown, so it is refreshed
  // here and select_npc leaves it alone.
  if (g.npc)
    memo_.task.update(full, {is_daily_order_complete(run_)}, [&](bool done) {
      g.npc->task_button.text = content::fill(
          tx::game_screen::companion::task,
          {{"state", content::text(done ? tx::game_screen::companion::task_done : tx::game_screen::companion::task_open)}});
    });
  bump(LayerId::Game);
}

void GameController::update_npc_panel() {
  GameLayer& g = screen_.game;
  if (!g.npc) return;
  NpcPanel& p = *g.npc;
  const bool full = full_refresh_;
  // The companion the run names, if any: the tabs are theirs in table order, and theirs is
  // the one not to press. A name that is none of them shows 小满, as companion_info does.
  std::size_t named = COMPANIONS.size();
  // Stops at the first match. With no match named stays at COMPANIONS.size(), which is no valid
  // index and is tested for before the table is read.
  for (std::size_t i = 0; i < COMPANIONS.size() && named == COMPANIONS.size(); ++i)
    if (COMPANIONS[i].key == run_.current_npc) named = i;
  const CompanionInfo& c = named < COMPANIONS.size() ? COMPANIONS[named] : companion_info(run_.current_npc);
  // The companion's address serves as the key for all the fixed texts. Trust is capped at the
  // companion's maximum before it is compared, so changes above the maximum don't alter the label.
  memo_.companion.update(full, {&c, std::min(c.trust_max, run_.trust_of(c.who))},
                         [&](const CompanionInfo* who, int trust) {
                           p.portrait.assign(who->portrait);
                           p.portrait_tooltip.assign(content::text(who->tooltip));
                           p.npc_name_label.assign(content::text(who->heading));
                           p.npc_quote_label.assign(content::text(who->quote));
                           p.relation_label =
                               content::fill(tx::game_screen::companion::trust, {{"trust", trust}, {"max", who->trust_max}});
                         });
  const std::string_view identity = identity_name(run_);
  // A ban shows only in the despair difficulty, on the very day it was set for, and with a name: a
  // ban_day of 4 is gone on day 5 without anyone clearing it. The -1 default keeps a missing day
  // from matching.
  const bool banned = run_.difficulty == tx::difficulties::despair::key && run_.flag_int(flag::ban_day, -1) == run_.day &&
                      !run_.flag_view(flag::ban_name).empty();
  // The quest text is one string, so a change in one of these values rewrites all of it. Plan and
  // situation may be null, and an empty ban means none.
  memo_.quest.update(
      full,
      {companion_goal(run_, c.who), daily_order_text(run_), find_plan(run_.flag_view(flag::escape_plan)),
       district_value(run_, flag::park_alert), district_value(run_, flag::worker_trust),
       district_value(run_, flag::anomaly_gaze), identity, identity_description(identity), current_situation(run_),
       banned ? std::string(run_.flag_view(flag::ban_name)) : std::string()},
      [&](std::string_view goal, std::string_view order, const EscapePlan* plan, int alert, int worker, int gaze,
          std::string_view identity, std::string_view note, const DailySituation* situation, const std::string& ban) {
        std::string& q = p.quest_label;
        // assign drops the old text; everything after it appends, so the order of these statements
        // is the order of the lines on screen.
        q.assign(goal);
        q += "\n\n";
        q += content::fill(tx::game_screen::quest::order, {{"order", order}});
        q += '\n';
        q += content::fill(tx::game_screen::quest::plan,
                           {{"plan", plan ? fmt::format("{}", plan->name)
                                          : std::string(content::text(tx::game_screen::quest::no_plan))}});
        q += '\n';
        append_district_status(q, alert, worker, gaze);
        q += '\n';
        q += content::fill(tx::game_screen::quest::identity, {{"identity", identity}});
        q += '\n';
        q += note;
        // The line break is added inside the test, here and for the ban, so a missing part leaves
        // no blank line.
        if (situation) {
          q += '\n';
          q += content::fill(tx::game_screen::quest::situation, {{"situation", fmt::format("{}", situation->name)}});
        }
        if (!ban.empty()) {
          q += '\n';
          q += content::fill(tx::game_screen::quest::ban, {{"ban", ban}});
        }
      });
  // When no tab matched, named equals the table's size and every tab stays enabled.
  for (std::size_t i = 0; i < p.tabs.size(); ++i) p.tabs[i].enabled = i != named;
  bump(LayerId::Game);
}

// The name is stored unchecked, as the panel copes with an unknown one. Only the panel is
// refreshed; the new companion changes its memo's key, so no full refresh is needed.
void GameController::select_npc(const std::string& name) {
  run_.current_npc = name;
  update_npc_panel();
}

// Does nothing once the run has ended or while a story or dialogue is open.
void GameController::show_pause_menu() {
  if (run_ended_ || story_open_ || dialogue_open_) return;
  std::vector<EventChoice> choices{{copy_text(tx::menu::pause::resume), false, {}, CancelEvent{}},
                                   {copy_text(tx::menu::pause::history), false, {}, DialogueHistory{}},
                                   {copy_text(tx::menu::pause::save), false, {}, PauseSave{}},
                                   {copy_text(tx::menu::pause::load), false, {}, PauseLoad{}},
                                   {copy_text(tx::settings::menu_button), false, {}, SettingsMenu{}},
                                   {copy_text(tx::menu::pause::main_menu), false, {}, PauseMainConfirm{}}};
  // Quit goes last, so the choices before it keep the same positions on both kinds of platform.
  if (!mobile_) choices.push_back({copy_text(tx::menu::pause::quit), false, {}, PauseQuitConfirm{}});
  show_event(copy_text(tx::menu::pause::title),
             content::fill(tx::menu::pause::body,
                           {{"day", run_.day}, {"hour", two_digits(run_.hour)}, {"difficulty", run_.difficulty}}),
             std::move(choices));
}

}  // namespace greylamp
