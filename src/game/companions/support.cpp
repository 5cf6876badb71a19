/*
 * Runs two menus, the daily favours of the companions and the trades of secrets. Each is a pair of
 * methods: one builds an event whose choices carry an id, the other takes that id, tests the
 * conditions again and applies the result to the run. Favours are limited by a day flag and a
 * minimum trust, and their effects are written out per companion. Trades are rows of one table,
 * limited by an item or the timing flag, so a new trade of the same kind needs only a new row.
 */
#include <fmt/format.h>

#include <algorithm>

#include "companions/routes.h"
#include "content/content.h"
#include "core/lists.h"
#include "events/park_rules.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// A favour a companion does once a day, paid for with the trust already earned.
struct Favour {
  Companion who;
  content::TextId label;
};

constexpr Favour FAVOURS[] = {
    {Companion::Xiaoman, tx::support::xiaoman::label},
    {Companion::Laochen, tx::support::laochen::label},
    {Companion::Ayu, tx::support::ayu::label},
};

// The trust a favour asks for.
constexpr int FAVOUR_TRUST = 1;

// What the secret trades pay, as their labels and logs say.
constexpr int RECORD_PRICE = 260;
constexpr int RECORD_TRUST = 1;
constexpr int NOTICE_TRUST = 1;
constexpr int TIMING_SUSPICION = 18;

// One secret in hand and what spending it does. Every trade tests its condition again
// when it is carried out: the menu may be older than the bag.
struct SecretTradeInfo {
  std::string_view id;
  std::string label;
  std::string_view needs_item;  // held, and used up unless `keeps_item`
  bool keeps_item;
  bool needs_timing;
  // Zero coins, empty effects or flags, and a zero in the fields below all mean that the trade
  // leaves that part of the run alone.
  int coins;
  StatChanges effects;
  // One number per companion, indexed by the Companion value: {0, RECORD_TRUST, 0} gives trust to
  // Laochen alone.
  Trust trust;
  std::vector<std::pair<FlagKey, bool>> flags;
  int park_alert;
  int worker_trust;
  std::string log;
};

// Built on the first call and not altered afterwards, so the pointers find_trade hands out stay
// valid. Prices and amounts in the labels are filled from the same constants the rows pay with;
// change a constant and both follow. The first two rows use up the same item, so carrying out one
// takes away the copy the other would need.
const std::vector<SecretTradeInfo>& secret_trades() {
  static const std::vector<SecretTradeInfo> TRADES{
      {"sell_record", content::fill(tx::support::secrets::sell_record::label, {{"coins", RECORD_PRICE}}),
       tx::items::transfer_record::key, false, false, RECORD_PRICE, {{Stat::Suspicion, 7}}, {},
       {{flag::record_sold, true}}, 10, -10,
       content::fill(tx::support::secrets::sell_record::log, {{"coins", RECORD_PRICE}})},
      {"give_record", content::fill(tx::support::secrets::give_record::label, {{"trust", RECORD_TRUST}}),
       tx::items::transfer_record::key, false, false, 0, {}, {0, RECORD_TRUST, 0},
       {{flag::son_signature, true}, {flag::commitment_laochen, true}}, 0, 6,
       std::string(content::text(tx::support::secrets::give_record::log))},
      {"give_notice", content::fill(tx::support::secrets::give_notice::label, {{"trust", NOTICE_TRUST}}),
       tx::items::missing_notice::key, false, false, 0, {}, {NOTICE_TRUST, 0, 0},
       {{flag::truth, true}, {flag::commitment_xiaoman, true}}, 0, 5,
       std::string(content::text(tx::support::secrets::give_notice::log))},
      {"sell_timing", content::fill(tx::support::secrets::sell_timing::label, {{"suspicion", TIMING_SUSPICION}}), "",
       false, true, 0, {{Stat::Suspicion, -TIMING_SUSPICION}}, {},
       {{flag::timing, false}, {flag::timing_sold, true}}, -12, -6,
       std::string(content::text(tx::support::secrets::sell_timing::log))},
      {"crosscheck_timing", std::string(content::text(tx::support::secrets::crosscheck_timing::label)),
       tx::items::listening_blueprint::key, true, true, 0, {}, {},
       {{flag::verified_shift, true}}, -5, 3,
       std::string(content::text(tx::support::secrets::crosscheck_timing::log))},
  };
  return TRADES;
}

// Null for an id that is in no row, which resolve_secret_trade has to expect because its id
// arrives as plain text.
const SecretTradeInfo* find_trade(std::string_view id) {
  for (const auto& t : secret_trades())
    if (t.id == id) return &t;
  return nullptr;
}

// A requirement that is not set counts as met. sell_timing names no item and needs only the flag,
// while crosscheck_timing needs both the blueprint and the flag.
bool trade_possible(const RunState& run, const SecretTradeInfo& t) {
  return (t.needs_item.empty() || has_item(run, t.needs_item)) && (!t.needs_timing || run.flag_bool(flag::timing));
}

}  // namespace

// The ids come in table order, which is also the order of the menu.
std::vector<std::string_view> possible_secret_trades(const RunState& run) {
  std::vector<std::string_view> ids;
  for (const auto& t : secret_trades())
    if (trade_possible(run, t)) ids.push_back(t.id);
  return ids;
}

void GameController::show_npc_support_menu() {
  if (run_.flag_today(flag::npc_support_day)) {
    toast(std::string(content::text(tx::support::asked_today)));
    return;
  }
  std::vector<EventChoice> choices;
  for (const Favour& f : FAVOURS) {
    // Trust is compared, not spent: resolve_npc_support takes none away. With FAVOUR_TRUST at 1, a
    // trust of 0 locks the choice and shows the reason as its tooltip.
    const bool locked = run_.trust_of(f.who) < FAVOUR_TRUST;
    choices.push_back(
        {std::string(content::text(f.label)), locked,
         locked ? content::fill(tx::support::locked, {{"name", companion(f.who).key}, {"trust", FAVOUR_TRUST}})
                : std::string(),
         NpcSupport{std::string(companion(f.who).id)}});
  }
  choices.push_back({std::string(content::text(tx::support::back)), false, {}, TaskSection{"people", true}});
  show_event(std::string(content::text(tx::support::title)), std::string(content::text(tx::support::text)),
             std::move(choices));
}

// All the refusals come before the day is marked, so a refused call leaves the day's favour
// unspent and ends no step.
void GameController::resolve_npc_support(const std::string& id) {
  if (run_.flag_today(flag::npc_support_day)) {
    toast(std::string(content::text(tx::support::already_asked)));
    return;
  }
  const CompanionInfo* who = nullptr;
  for (const auto& c : COMPANIONS)
    if (c.id == id) who = &c;
  // A trust too low is a locked choice; a press that reaches here anyway changes nothing.
  if (!who || run_.trust_of(who->who) < FAVOUR_TRUST) return;
  // This marks the one favour of the day for all companions together, whichever of them was asked.
  run_.set_flag(flag::npc_support_day, run_.day);
  close_modal();
  switch (who->who) {
    case Companion::Xiaoman:
      run_.set_flag(flag::xiaoman_patrol_cover_day, run_.day);
      effect({{Stat::Suspicion, -6}});
      log(std::string(content::text(tx::support::xiaoman::log)));
      show_dialogue(fmt::format("support_xiaoman_{}", run_.day), spoken_lines(tx::support::xiaoman::line, run_));
      break;
    case Companion::Laochen:
      // The place and its end day describe one seal, so both flags go together and neither is left
      // without the other.
      run_.erase_flag(flag::sealed_location);
      run_.erase_flag(flag::sealed_until_day);
      effect({{Stat::Suspicion, 2}});
      log(std::string(content::text(tx::support::laochen::log)));
      show_dialogue(fmt::format("support_laochen_{}", run_.day), spoken_lines(tx::support::laochen::line, run_));
      break;
    case Companion::Ayu: {
      // Collects the known rules still undecided, neither verified nor marked false. Ids that
      // find_rule does not recognise are dropped here, which is what makes the dereference of
      // find_rule(rule) below valid.
      std::vector<std::string> open;
      for (const auto& rule : run_.flag_list(flag::known_rules))
        if (find_rule(rule) && !run_.flag_bool(flag_rule_verified(rule)) && !run_.flag_bool(flag_rule_false(rule)))
          open.push_back(rule);
      // With nothing left to check, Ayu's favour gives 6 yang instead, and pick is not called on
      // an empty list.
      if (open.empty()) {
        effect({{Stat::Yang, 6}});
        log(std::string(content::text(tx::support::ayu::no_new_lie)));
      } else {
        const std::string rule = platform_.pick(open);
        verify_rule(rule);
        log(content::fill(tx::support::ayu::verified, {{"rule", fmt::format("{}", find_rule(rule)->title)}}));
      }
      break;
    }
  }
  end_step({});
}

void GameController::show_secret_trade_menu() {
  std::vector<EventChoice> choices;
  for (const auto id : possible_secret_trades(run_)) {
    // The id was just read from the same table, so find_trade cannot return null here.
    const SecretTradeInfo& t = *find_trade(id);
    choices.push_back({t.label, false, {}, SecretTrade{std::string(t.id)}});
  }
  // With no trade possible, a single choice says so and cancels the event; the way back is added
  // in either case.
  if (choices.empty())
    choices.push_back({std::string(content::text(tx::support::secrets::none)), false, {}, CancelEvent{}});
  choices.push_back({std::string(content::text(tx::support::back)), false, {}, TaskSection{"secrets", true}});
  show_event(std::string(content::text(tx::support::secrets::title)),
             std::string(content::text(tx::support::secrets::text)), std::move(choices));
}

// An unknown id or a trade whose condition no longer holds applies nothing, but the modal is
// closed and the step ends all the same.
void GameController::resolve_secret_trade(const std::string& id) {
  close_modal();
  const SecretTradeInfo* t = find_trade(id);
  if (t && trade_possible(run_, *t)) {
    if (!t->needs_item.empty() && !t->keeps_item) remove_item(std::string(t->needs_item));
    if (t->coins) gain_coins(t->coins);
    if (!t->effects.empty()) effect(t->effects);
    // Companions with a zero in the row are skipped, and the rest are capped at their own
    // trust_max, so trust already at the cap stays there.
    for (const auto& c : COMPANIONS)
      if (const int add = t->trust[std::size_t(c.who)])
        run_.trust_of(c.who) = std::min(c.trust_max, run_.trust_of(c.who) + add);
    // Flags can be cleared as well as set: sell_timing writes timing as false, which withdraws
    // both trades that need it from the next menu.
    for (const auto& [key, value] : t->flags) run_.set_flag(key, value);
    // change_district_value keeps the result within 0 to 100, so selling the record at a worker
    // trust of 4 leaves 0, not -6.
    if (t->park_alert) change_district_value(flag::park_alert, t->park_alert);
    if (t->worker_trust) change_district_value(flag::worker_trust, t->worker_trust);
    log(t->log);
  }
  end_step({});
}

}  // namespace greylamp
