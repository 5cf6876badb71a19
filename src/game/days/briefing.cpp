/*
 * Builds the pages shown before a day is played, then starts that day. show_daily_intro takes the
 * chapter's pages, adds one broadcast page made from the day's order, situation, ban and trait,
 * and hands them on with StoryFinish::StartDay. finish_daily_intro logs the order and tries a
 * story event, companion dialogue, a route event and the shift broadcast in turn, the later ones
 * held back while a window is open. The day's cards are only read here, so they must have been
 * rolled beforehand.
 */
#include <fmt/format.h>

#include "actions/locations.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "days/daily_situations.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "narrative/story_content.h"
#include "screens/markup.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {
}  // namespace

void GameController::show_daily_intro() {
  const Chapter& chapter = StoryContent::chapter_for_day(run_.difficulty, run_.day);
  const Difficulty& d = difficulty_data(run_.difficulty);
  std::vector<std::string> pages = StoryContent::pages(chapter, run_);
  // The screen shows the day as a two-digit figure.
  std::string broadcast =
      content::fill(tx::briefing::heading, {{"day", fmt::format("{:02d}", run_.day)}, {"days", d.max_day}});
  broadcast += "\n\n";
  broadcast += content::fill(tx::briefing::order, {{"order", daily_order_text(run_)}});
  if (const DailySituation* s = current_situation(run_)) {
    broadcast += '\n';
    broadcast += content::fill(tx::briefing::situation,
                               {{"name", fmt::format("{}", s->name)}, {"detail", fmt::format("{}", s->text)}});
  }
  // The fallback of -1 matches no day, since a run starts at day 1. roll_daily_ban stamps ban_day
  // on every difficulty, so the difficulty has to be tested too, or the other difficulties would
  // announce that there is no ban.
  if (run_.difficulty == tx::difficulties::despair::key && run_.flag_int(flag::ban_day, -1) == run_.day) {
    // The name comes back from the save file: shown as the words it is, never as markup.
    const std::string ban = run_.flag_text(flag::ban_name);
    broadcast += '\n';
    broadcast += content::fill(tx::briefing::ban,
                               {{"ban", ban.empty() ? copy_text(tx::briefing::no_ban) : markup_literal(ban)}});
  }
  if (const std::string trait = run_trait_text(run_); !trait.empty()) {
    broadcast += '\n';
    broadcast += content::fill(tx::briefing::trait, {{"trait", trait}});
  }
  // With >= a day past the limit still gets the closing lines. The plan pointer is tested first
  // because the ready line reads its name; a known plan with unmet requirements or a closed window
  // gets the unready line.
  if (run_.day >= d.max_day) {
    const EscapePlan* plan = find_plan(run_.flag_text(flag::escape_plan));
    broadcast += "\n\n";
    if (plan && escape_requirements_met(run_) && escape_window_open(run_))
      broadcast += content::fill(tx::briefing::last_day_ready, {{"plan", fmt::format("{}", plan->name)}});
    else
      broadcast += content::text(tx::briefing::last_day_unready);
  }
  // The broadcast goes last, after the whole of the chapter's story.
  pages.push_back(broadcast);
  show_story_pages(copy_text(chapter.title), std::move(pages), StoryFinish::StartDay);
}

void GameController::finish_daily_intro() {
  log("\n" + content::fill(tx::briefing::day_start_log, {{"day", run_.day}, {"order", daily_order_text(run_)}}));
  trigger_story_day();
  // The sequence is a priority: a choice opened by the story event keeps the dialogue, the route
  // event and the broadcast from starting over it, and an open dialogue holds back the last two.
  // end_step runs in every case.
  if (!choice_open_) trigger_active_npc_dialogue();
  if (!choice_open_ && !dialogue_open_) trigger_route_event();
  if (feature_unlocked_on_day(run_, meta_, 3) && !choice_open_ && !dialogue_open_) trigger_shift_broadcast();
  end_step({});
}

// Opens at most one story event per call, as the first two branches return. Each branch sets its
// flag before showing the event, so a second call on the same day does not ask again.
void GameController::trigger_story_day() {
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (run_.day == 3 && !run_.flag_bool(flag::day3_inspection)) {
    run_.set_flag(flag::day3_inspection, true);
    // The doll hidden is the one from the workshop: without it there is nothing to hide.
    const bool holds_doll = has_item(run_, tx::items::faceless_doll::key);
    // One test drives both arguments, so the tooltip is filled in just when the doll is missing.
    EventChoice hide(copy_text(tx::briefing::inspection::choices::hide::label), !holds_doll,
                     holds_doll ? std::string() : copy_text(tx::briefing::inspection::choices::hide::tooltip));
    hide.remove_item = tx::items::faceless_doll::key;
    hide.effects = {{Stat::Sanity, -5}, {Stat::Pollution, 4}};
    hide.item = tx::items::inspection_stamp::key;
    hide.log = content::text(tx::briefing::inspection::choices::hide::log);
    EventChoice deaf(copy_text(tx::briefing::inspection::choices::deaf::label));
    deaf.effects = {{Stat::Yang, -8}};
    deaf.log = content::text(tx::briefing::inspection::choices::deaf::log);
    show_event(copy_text(tx::briefing::inspection::title),
               copy_text(tx::briefing::inspection::text), choice_list(std::move(hide), std::move(deaf)));
    return;
  }
  // The day comes from the difficulty, not from the flag's name, which is why the title is filled
  // with run_.day. The timing flag is set as the event opens, whichever answer is then picked.
  if (run_.day == d.blackout_day && !run_.flag_bool(flag::day7_blackout)) {
    run_.set_flag(flag::day7_blackout, true);
    run_.set_flag(flag::timing, true);
    EventChoice note(copy_text(tx::briefing::blackout::choices::record::label));
    note.effects = {{Stat::Sanity, -5}};
    note.item = tx::items::shift_timetable::key;
    note.log = content::text(tx::briefing::blackout::choices::record::log);
    EventChoice help(copy_text(tx::briefing::blackout::choices::help::label));
    help.effects = {{Stat::Stamina, -12}, {Stat::Yang, -5}};
    help.item = tx::items::blood_keycard::key;
    help.log = content::text(tx::briefing::blackout::choices::help::log);
    show_event(content::fill(tx::briefing::blackout::title, {{"day", run_.day}}),
               copy_text(tx::briefing::blackout::text), choice_list(std::move(note), std::move(help)));
    return;
  }
  if (run_.day == d.purge_day && !run_.flag_bool(flag::day12_purge)) {
    run_.set_flag(flag::day12_purge, true);
    EventChoice tell(copy_text(tx::briefing::purge::choices::tell::label));
    tell.effects = {{Stat::Sanity, 8}};
    tell.trust_of(Companion::Xiaoman) = 1;
    tell.trust_of(Companion::Laochen) = 1;
    tell.trust_of(Companion::Ayu) = 1;
    tell.log = content::text(tx::briefing::purge::choices::tell::log);
    EventChoice hide(copy_text(tx::briefing::purge::choices::hide::label));
    hide.effects = {{Stat::Sanity, -5}};
    hide.coins = 80;
    // Filled from hide.coins, so the amount must be set first; the log then names the same 80
    // coins that the choice carries.
    hide.log = content::fill(tx::briefing::purge::choices::hide::log, {{"coins", hide.coins}});
    show_event(content::fill(tx::briefing::purge::title, {{"day", run_.day}}),
               copy_text(tx::briefing::purge::text), choice_list(std::move(tell), std::move(hide)));
  }
}

}  // namespace greylamp
