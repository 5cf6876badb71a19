/*
 * Shows the event modal and carries out the choice picked in it. show_event fills the window and
 * starts a short input lock, and unlock_modal_buttons enables the buttons once that lock has run
 * out. resolve_event then passes a choice with a route to resolve_route, and one without to
 * apply_effect_choice. The steps share the open and pending flags and the unlock time.
 * pending_result_ can hold a snapshot from an earlier step, which the next effect or work choice
 * takes as its starting point for end_step.
 */
#include <fmt/format.h>

#include <cmath>

#include "content/content.h"
#include "core/lists.h"
#include "game_controller.h"
#include "meta/relics.h"
#include "meta/endings.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {
// A newly shown window ignores presses for this long, so a press meant for the previous screen
// cannot pick a choice.
constexpr std::int64_t MODAL_LOCK_MS = 300;
// Used after a locked choice is pressed. The buttons stay enabled then, and resolve_event's own
// lock check drops the presses.
constexpr std::int64_t LOCKED_CHOICE_LOCK_MS = 250;
// Nothing a choice starts may run past this hour.
constexpr int LAST_HOUR = 22;
// The relic of the eighth ending (成为同事) pays this after a random incident.
}  // namespace

// Also replaces a window that is already open: the buttons are overwritten in place, so a
// reference to one of the old choices no longer holds that choice after this call.
void GameController::show_event(const std::string& title, const std::string& text,
                                std::vector<EventChoice> choices) {
  ModalLayer& m = screen_.modal;
  m.visible = true;
  choice_open_ = true;
  settings_open_ = false;  // show_settings says so again after this
  m.sample_text.clear();
  m.sample_visible_chars = m.sample_total_chars = 0;
  lock_modal_for(MODAL_LOCK_MS);
  m.modal_title = title;
  m.modal_text = text;
  m.choice_groups.clear();
  // Needs Sanity of 29 or less and spirit growth of at least 4; read once, so the whole window is
  // marked by the same rule.
  const bool mark_danger = run_.stat(Stat::Sanity) < 30 && growth_level(meta_, "spirit") >= 4;
  // The last window's buttons are refilled where they stand, every field of each written anew.
  m.modal_choices.resize(choices.size());
  for (std::size_t i = 0; i < choices.size(); ++i) {
    EventChoice& c = choices[i];
    Button& b = m.modal_choices[i];
    b.text = c.text;
    if (mark_danger && !c.effects.empty()) {
      // Only losses add up; a gain does not offset them. Losses of 5 and 3 make 8 and are marked,
      // while a loss of 7 beside a gain of 4 stays at 7 and is not.
      int harm = 0;
      for (const auto& [stat, delta] : c.effects)
        if (delta < 0) harm += -delta;
      if (harm >= 8) b.text += content::text(tx::modal::danger);
    }
    b.enabled = false;  // every button waits for the input lock
    // Kept apart from `enabled`, because unlock_modal_buttons reads it later to decide which
    // buttons open.
    b.locked = c.disabled;
    if (c.disabled) b.tooltip = c.disabled_reason.empty() ? copy_text(tx::modal::locked_reason) : c.disabled_reason;
    else b.tooltip.clear();
    b.tone = c.tone;
    // Has to come last: the choice is moved away here, and the label, lock, reason and effects
    // above are read from it.
    b.press = std::move(c);
  }
  bump(LayerId::Modal);
  modal_buttons_pending_ = true;
}

// Sets a new deadline instead of extending the old one. The copy in the modal layer must match the
// controller's, so change the lock through here.
void GameController::lock_modal_for(std::int64_t ms) {
  modal_unlock_at_ms_ = now_ms() + ms;
  screen_.modal.unlock_at_ms = modal_unlock_at_ms_;
}

// The deadline itself already counts as open: a window shown at 1000 ms with a 300 ms lock refuses
// presses at 1299 and takes them at 1300.
bool GameController::modal_locked() { return now_ms() < modal_unlock_at_ms_; }

// Does nothing while the lock runs, so it has to be called again until the time is up. Clearing
// the pending flag makes the unlocking happen once per window.
void GameController::unlock_modal_buttons() {
  if (!modal_buttons_pending_ || !choice_open_) return;
  if (modal_locked()) return;
  modal_buttons_pending_ = false;
  // On phones a locked choice stays pressable so that its reason can be read.
  for (auto& b : screen_.modal.modal_choices) b.enabled = mobile_ || !b.locked;
  bump(LayerId::Modal);
}

// Leaves pending_result_ alone, so that a snapshot outlives the window; the cancel routes drop it
// themselves.
void GameController::close_modal() {
  modal_buttons_pending_ = false;
  choice_open_ = false;
  settings_open_ = false;
  set_visible(LayerId::Modal, false);
}

void GameController::resolve_event(const EventChoice& choice) {
  if (modal_locked()) return;
  if (choice.disabled) {
    const std::string name = choice.text.empty() ? copy_text(tx::modal::locked::this_choice) : first_line(choice.text);
    const std::string reason =
        choice.disabled_reason.empty() ? copy_text(tx::modal::locked_reason) : choice.disabled_reason;
    // Only the title and body change. The choices stay where they are, so the player can read the
    // reason and then pick another.
    screen_.modal.modal_title = content::text(tx::modal::locked::title);
    screen_.modal.modal_text = content::fill(tx::modal::locked::body, {{"name", name}, {"reason", reason}});
    lock_modal_for(LOCKED_CHOICE_LOCK_MS);
    bump(LayerId::Modal);
    return;
  }
  // The choice may be one of the modal's own, which what follows can refill: the step works
  // from a copy, and a routing choice needs only its route.
  if (choice.route) {
    const EventRoute route = *choice.route;
    resolve_route(route);
    return;
  }
  const EventChoice copy = choice;
  apply_effect_choice(copy);
}

// Routes that lead to another page refill the open window through show_event, while those that
// start something in the game mostly close it first. The route must outlive the call, since the
// branches pass on references into it; resolve_event hands over its own copy.
void GameController::resolve_route(const EventRoute& route) {
  std::visit(
      [&](const auto& r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, CancelMenu> || std::is_same_v<R, CancelEvent>) {
          // Without this, the next effect choice would measure its result from the snapshot of a
          // step that was called off.
          pending_result_.reset();
          close_modal();
        } else if constexpr (std::is_same_v<R, JumpLocation>) {
          close_modal();
          change_location(r.location);
        } else if constexpr (std::is_same_v<R, ActionPreview>) {
          show_action_preview(r.id);
        } else if constexpr (std::is_same_v<R, PauseSave>) {
          close_modal();
          save_game(true);
        } else if constexpr (std::is_same_v<R, PauseLoad>) {
          close_modal();
          load_game();
        } else if constexpr (std::is_same_v<R, PauseMainConfirm>) {
          // This takes the place of the pause menu, and its cancel choice closes the modal
          // altogether instead of going back to that menu.
          show_event(copy_text(tx::menu::pause::confirm_main::title), copy_text(tx::menu::pause::confirm_main::body),
                     {{copy_text(tx::menu::pause::confirm_main::cancel), false, {}, CancelEvent{}},
                      {copy_text(tx::menu::pause::confirm_main::confirm), false, {}, PauseMain{}}});
        } else if constexpr (std::is_same_v<R, PauseQuitConfirm>) {
          show_event(copy_text(tx::menu::pause::confirm_quit::title), copy_text(tx::menu::pause::confirm_quit::body),
                     {{copy_text(tx::menu::pause::confirm_quit::cancel), false, {}, CancelEvent{}},
                      {copy_text(tx::menu::pause::confirm_quit::confirm), false, {}, PauseQuit{}}});
        } else if constexpr (std::is_same_v<R, PauseMain>) {
          close_game_overlays();
          show_main_menu();
        } else if constexpr (std::is_same_v<R, PauseQuit>) {
          platform_.quit();
        } else if constexpr (std::is_same_v<R, PerformAction>) {
          // Closed before the action: closing afterwards would also shut any window the action had
          // opened.
          close_modal();
          act(r.id);
        } else if constexpr (std::is_same_v<R, IdentityCheck>) {
          resolve_identity_check(r.method);
        } else if constexpr (std::is_same_v<R, WorkMode>) {
          // An earlier snapshot wins over a new one, so the result covers the whole step. Moving
          // from an optional leaves it engaged, hence the reset on the next line.
          std::optional<ResultSnapshot> before = pending_result_ ? std::move(pending_result_) : snapshot();
          pending_result_.reset();
          close_modal();
          perform_work_mode(r.mode);
          end_step({std::move(before), Feedback::Action, "work", nullptr, false});
        } else if constexpr (std::is_same_v<R, EndDayConfirm>) {
          close_modal();
          begin_night_sequence();
        } else if constexpr (std::is_same_v<R, NightPatrol>) {
          resolve_night_patrol(r.method);
        } else if constexpr (std::is_same_v<R, DialogueHistory>) {
          close_modal();
          show_dialogue_history();
        } else if constexpr (std::is_same_v<R, ShiftBroadcast>) {
          resolve_shift_broadcast(r.value);
        } else if constexpr (std::is_same_v<R, RelicCabinet>) {
          show_relic_cabinet();
        } else if constexpr (std::is_same_v<R, RelicDetail>) {
          show_relic_detail(r.ending);
        } else if constexpr (std::is_same_v<R, ToggleRelic>) {
          toggle_relic(r.relic);
        } else if constexpr (std::is_same_v<R, UpgradeRelic>) {
          upgrade_relic(r.ending);
        } else if constexpr (std::is_same_v<R, GrowthMenu>) {
          show_growth_tree();
        } else if constexpr (std::is_same_v<R, GrowthDetail>) {
          show_growth_detail(r.route);
        } else if constexpr (std::is_same_v<R, UpgradeGrowth>) {
          upgrade_growth(r.route);
        } else if constexpr (std::is_same_v<R, GrowthResetConfirm>) {
          confirm_growth_reset();
        } else if constexpr (std::is_same_v<R, SetSetting>) {
          set_setting(r.key, r.value);
        } else if constexpr (std::is_same_v<R, SettingsMenu>) {
          show_settings(true);
        } else if constexpr (std::is_same_v<R, SettingsClose>) {
          close_settings();
        } else if constexpr (std::is_same_v<R, ContinueFromBackup>) {
          load_backup_save(r.file);
        } else if constexpr (std::is_same_v<R, TaskSection>) {
          // `back` changes nothing here; leads_back reads it when looking for the way out. The
          // same goes for EscapeBoard.
          show_task_panel(r.section);
        } else if constexpr (std::is_same_v<R, NpcSupportMenu>) {
          show_npc_support_menu();
        } else if constexpr (std::is_same_v<R, NpcSupport>) {
          resolve_npc_support(r.companion);
        } else if constexpr (std::is_same_v<R, SecretTradeMenu>) {
          show_secret_trade_menu();
        } else if constexpr (std::is_same_v<R, SecretTrade>) {
          resolve_secret_trade(r.trade);
        } else if constexpr (std::is_same_v<R, EscapeBoard>) {
          show_escape_board();
        } else if constexpr (std::is_same_v<R, EscapePlanDetail>) {
          show_escape_plan_detail(r.plan);
        } else if constexpr (std::is_same_v<R, ConfirmEscapePlan>) {
          confirm_escape_plan(r.plan);
        } else if constexpr (std::is_same_v<R, ConfirmBackupPlan>) {
          confirm_backup_plan(r.plan);
        } else if constexpr (std::is_same_v<R, SelectEscapePlan>) {
          select_escape_plan(r.plan);
        } else if constexpr (std::is_same_v<R, SelectBackupPlan>) {
          select_backup_plan(r.plan);
        } else if constexpr (std::is_same_v<R, EscapeDrill>) {
          close_modal();
          start_escape_drill(r.plan);
        } else if constexpr (std::is_same_v<R, EscapePlanChoice>) {
          close_modal();
          begin_escape_with_plan(r.plan);
        } else if constexpr (std::is_same_v<R, FinalEscape>) {
          close_modal();
          resolve_final_escape(r.choice);
        } else if constexpr (std::is_same_v<R, GrowthReset>) {
          reset_growth();
        } else if constexpr (std::is_same_v<R, StartGame>) {
          close_modal();
          run_.difficulty = r.difficulty;
          start_game();
        } else {
          // The condition depends on R, so it fails only when this branch is instantiated: a type
          // added to EventRoute without a branch above stops the build.
          static_assert(sizeof(R) == 0, "every route of a choice needs its operation here");
        }
      },
      route);
}

// Both refusals come before the first change to the run, so a refused choice costs no coins, time
// or items.
void GameController::apply_effect_choice(const EventChoice& c) {
  // Taken before anything is paid or applied, or end_step would have no earlier state to compare
  // with.
  std::optional<ResultSnapshot> before = pending_result_ ? std::move(pending_result_) : snapshot();
  pending_result_.reset();
  // Ending exactly on the last hour is allowed: 20 plus 2 passes, 21 plus 2 is refused. A choice
  // that takes no time passes at any hour.
  if (c.time > 0 && run_.hour + c.time > LAST_HOUR) {
    show_action_blocked(content::fill(tx::modal::refused::too_late, {{"hour", LAST_HOUR}}));
    return;
  }
  // A price equal to the purse passes. With 5 coins and a cost of 8 the message names the missing
  // 3. Coins the choice itself pays come later and do not count towards its price.
  if (c.cost > run_.coins) {
    show_action_blocked(content::fill(tx::modal::refused::short_of_coins, {{"coins", c.cost - run_.coins}}));
    return;
  }
  if (c.cost > 0) run_.coins -= c.cost;
  if (c.food_purchase) run_.set_flag(flag::meal_ticket_day, run_.day);
  if (c.time > 0) time(c.time);
  if (!c.effects.empty()) {
    int harm = 0;
    for (const auto& [stat, delta] : c.effects)
      if (delta < 0) harm += -delta;
    // The guard works once, until its flag is cleared, and drops the whole set of stat changes,
    // gains included. Losses of 7 and 5 reach 12 and trigger it. Everything after the stats still
    // applies.
    if (growth_level(meta_, "spirit") >= 5 && !run_.flag_bool(flag::growth_spirit_guard_used) && harm >= 12) {
      run_.set_flag(flag::growth_spirit_guard_used, true);
      log(copy_text(tx::modal::log::spirit_guard));
    } else {
      effect(c.effects);
    }
  }
  gain_coins(c.coins);
  for (const auto& who : COMPANIONS)
    if (const int add = c.trust[std::size_t(who.who)])
      run_.trust_of(who.who) = std::min(who.trust_max, run_.trust_of(who.who) + add);
  // Discovery goes first so that the log tells of the rule before its outcome. verify_rule has
  // stat changes of its own on top of the choice's: testing a false rule asks for Sanity -2 above
  // and then -5 here, which the spirit guard does not see.
  if (!c.discover_rule.empty()) discover_rule(c.discover_rule);
  if (!c.verify_rule.empty()) verify_rule(c.verify_rule);
  // A single item may repeat when it is stackable; those in the `items` list are added only if not
  // yet held.
  if (!c.item.empty() && (c.stackable || !has_item(run_, c.item))) add_item(c.item);
  for (const auto& item : c.items)
    if (!has_item(run_, item)) add_item(item);
  if (!c.remove_item.empty()) remove_item(c.remove_item);
  for (const auto& [key, value] : c.set_flags) run_.set_flag(key, value);
  if (!c.log.empty()) log(c.log);
  // The extras of a random event come with the effect choice that settles it. Clearing the flag
  // keeps later choices from paying them again, and a refused choice returns before this, so the
  // flag still stands for the next try.
  if (run_.flag_bool(flag::resolving_random_event)) {
    if (has_relic(run_, tx::relics::faceless_mask::key)) {
      gain_coins(FACELESS_MASK.gain_at(relic_level(meta_, FACELESS_MASK.relic)));
      log(content::fill(tx::modal::log::faceless_mask,
                        {{"relic", tx::relics::faceless_mask::key}, {"coins", FACELESS_MASK.gain_at(relic_level(meta_, FACELESS_MASK.relic))}}));
    }
    if (growth_level(meta_, "spirit") >= 3) {
      static const std::vector<std::string> SUPPLIES{std::string(tx::items::incense::key),
                                                     std::string(tx::items::ginger_tea::key),
                                                     std::string(tx::items::soul_talisman::key)};
      add_item(platform_.pick(SUPPLIES));
      log(copy_text(tx::modal::log::spirit_supply));
    }
    run_.set_flag(flag::resolving_random_event, false);
  }
  // Closed before end_step and the reply, so that a window opened by either is not shut again.
  close_modal();
  const bool reply = c.dialogue_response && !c.dialogue_response->text.empty();
  // A spoken reply takes the place of the usual choice feedback. The pointer to the choice is good
  // for this call, as resolve_event keeps its copy until this method returns.
  end_step({std::move(before), reply ? Feedback::None : Feedback::Choice, {}, &c, false});
  // Checked after end_step, because the run may have ended by then and no reply should play over
  // that.
  if (reply && !run_ended_) play_choice_response(*c.dialogue_response);
}

}  // namespace greylamp
