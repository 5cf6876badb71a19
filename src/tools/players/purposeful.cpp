// The purposeful player: a person who knows the park. It reads the run and the buttons
// on screen, and every change it makes is a press, a key or the clock running out an input
// lock. Its knowledge of the game (what an action costs, which scene gives what) is a
// seasoned player's; the rules it reads are the game's own.

#include <algorithm>
#include <cmath>

#include "actions/actions.h"
#include "actions/locations.h"
#include "actions/shops.h"
#include "actions/work.h"
#include "companions/routes.h"
#include "companions/standing.h"
#include "core/difficulty.h"
#include "core/items.h"
#include "days/daily_rolls.h"
#include "days/daily_situations.h"
#include "days/night_patrol.h"
#include "days/task_panel.h"
#include "escape/plans.h"
#include "players.h"

namespace greylamp::players {

namespace {

// The position in this list is also the row in came_true, came_true_day and was_true, so those
// arrays must grow with it. It also sets which plan a careful player takes when several are ready
// at once.
constexpr std::array<std::string_view, 5> PLAN_IDS{"tunnel", "disguise", "waste", "ransom", "alliance"};

// Whether the action's hours end before it closes (the kitchen's fire goes out at its
// hour) and before the day's last hour.
bool ends_in_time(const RunState& r, std::string_view id) {
  const ActionInfo* a = find_action(id);
  // Ending exactly on the limit still counts: an action of 2 hours that closes at 18 may start at
  // 16, given that the day's last hour is no earlier. An unknown id gives false.
  return a && r.hour + a->hours <= std::min(a->until_hour, LAST_HOUR);
}

// The hour the action opens at; a row the table lacks never opens.
int opens_at(std::string_view id) {
  const ActionInfo* a = find_action(id);
  return a ? a->from_hour : 24;
}

// A workshop order's stamina and hours, as its row says.
const WorkOrder& order_row(std::string_view id) { return greylamp::work_mode(id); }

// The first place that lists the action, or null. open() takes null as not to be done,
// press_action() as an errand to give up.
const Location* location_of(std::string_view action) {
  for (const auto& l : locations())
    for (const auto& a : l.actions)
      if (a == action) return &l;
  return nullptr;
}

template <class R>
const R* route_of(const Button& b) {
  // Null means the button is no choice, has no route, or has a route of another type; callers use
  // that to tell windows apart. The pointer leads into the button itself, so it must not be used
  // once a press has refilled the screen.
  const auto* c = std::get_if<EventChoice>(&b.press);
  if (!c || !c->route) return nullptr;
  return std::get_if<R>(&*c->route);
}

const EventChoice* choice_of(const Button& b) { return std::get_if<EventChoice>(&b.press); }

bool usable(const Button& b) { return b.enabled && !b.locked; }

}  // namespace

int stamina_cost(const RunState& r, const MetaProgress& meta, const ActionInfo& a) {
  // Every other action has its whole cost in its own row.
  if (a.id != "work") return a.stamina;
  // The shift's cost is the order's: the cheapest the craft allows.
  int cheapest = 0;
  // cheapest starts at 0, which no positive cost could undercut, so the flag lets the first
  // allowed order set it. With allowed orders needing 20 and 12 the result is the action's own
  // stamina plus 12; with none allowed, just the action's own.
  bool found = false;
  for (const auto& o : work_modes()) {
    if (r.stat(Stat::Skill) < o.skill_needed) continue;
    const int needed = work_stamina_needed(r, meta, o);
    if (!found || needed < cheapest) cheapest = needed;
    found = true;
  }
  return a.stamina + cheapest;
}

// Carries one errand at a time through the windows it opens. move() looks at the top layer and
// hands over to its handler: game_screen() picks the errand and makes the first press, then
// modal() and bag() answer the windows that follow by reading the errand. Back on the game screen,
// an errand that has got past stage 0 is dropped and the next one chosen.
struct PurposefulPlayer::Impl {
  // What the player is about. An errand starts at the game screen and ends when the game
  // screen is back on top with nothing left of it to do there.
  enum class Kind { None, Act, UseItem, Tasks, EndDay };
  // Tells pick_modal() what may be pressed in the windows behind an action. The handlers set it
  // back to Plain once its press has been tried, so a window that opens again leads out instead of
  // repeating the deal.
  enum class Purpose { Plain, Buy, Lock, Escape, Support, Trade };
  struct Errand {
    Kind kind = Kind::None;
    Purpose purpose = Purpose::Plain;
    std::string action;  // with Kind::Act
    std::string arg;     // the item to buy or use, the plan, the companion, the trade
    // 0 while the player is still walking, 1 once the game screen's part is over; bag() counts on
    // to 2 for the item picked and 3 for its use.
    int stage = 0;
  };

  PlayerOptions opt;
  PolicyInfo info;
  Journal journal;
  std::mt19937_64 dice;
  Errand errand;
  int day_seen = 0;
  // Counts towards the limit in move() that detects a day going nowhere; a new day sets it back.
  std::uint64_t moves_today = 0;
  // Moves still to be made at random before planning resumes.
  int random_left = 0;
  // How often the phone's map was opened for the current errand; press_action() stops at 3.
  int tried_travel = 0;
  bool sound_checked = false;
  std::vector<std::pair<std::string, int>> tries;  // today's errands by action
  // When each requirement of each plan last came true (move number), for the figures.
  std::array<std::array<std::uint64_t, 3>, 5> came_true{};
  // Rows follow PLAN_IDS, columns the plan's first three requirements. was_true holds the previous
  // reading, which lets note() spot the change from unmet to met.
  std::array<std::array<int, 3>, 5> came_true_day{};
  std::array<std::array<bool, 3>, 5> was_true{};
  // The values seen at the last full check in note(), compared to skip needless ones.
  std::array<std::size_t, 6> last_look{};

  explicit Impl(const PlayerOptions& o) { reset(o); }

  void reset(const PlayerOptions& o) {
    opt = o;
    info = policy_info(o.policy);
    dice.seed(o.seed ^ 0x5bd1e995u);
    // Cleared before reset_run_state(), which carries the move and fallback counts over; in this
    // order they start from zero. The dice are seeded anew as well, so equal options give the same
    // random presses.
    journal = {};
    random_left = 0;
    reset_run_state();
  }

  bool careful() const { return info.policy == Policy::Careful; }
  // The random and careful policies have an empty plan in the table, so this is false for them
  // with every plan id.
  bool wants(std::string_view plan) const { return info.plan == plan; }

  // --- Reading the run -----------------------------------------------------------------

  static const Difficulty& diff(const RunState& r) { return difficulty_data(r.difficulty); }

  // Linear search is enough, as the list holds one entry per action tried today; note() empties it
  // when the day changes.
  int tried(std::string_view id) const {
    for (const auto& [a, n] : tries)
      if (a == id) return n;
    return 0;
  }
  void count_try(std::string_view id) {
    for (auto& [a, n] : tries)
      if (a == id) {
        ++n;
        return;
      }
    tries.emplace_back(std::string(id), 1);
  }
  static int try_limit(std::string_view id) {
    // Shops and the gate may need several visits in a day, resting a few. The limit also stops an
    // errand that achieves nothing from being chosen over and over.
    return id == "food_shop" || id == "medicine_shop" || id == "escape" ? 4 : id == "rest" ? 3 : 2;
  }

  // Whether the action can be done now, here or a walk away, and leaves stamina to spare.
  bool open(const GameController& g, std::string_view id, int spare = 6) const {
    const RunState& r = g.run();
    const ActionInfo* a = find_action(id);
    const Location* l = location_of(id);
    if (!a || !l || is_location_locked(r, *l)) return false;
    // Checked here because open() is the gate for each action errand: an action that has used up
    // its tries looks closed until tomorrow.
    if (tried(id) >= try_limit(id)) return false;
    if (!g.may_act(*a)) return false;
    if (a->dangerous && r.stat(Stat::Suspicion) >= 55) return false;
    // With the default of 6, stamina 30 allows a cost of 24 but not 25. Callers pass -100 to
    // switch this margin off in practice and leave the decision to may_act().
    return r.stat(Stat::Stamina) - stamina_cost(r, g.meta(), *a) >= spare;
  }

  static bool plan_met(const RunState& r, std::string_view plan) { return escape_requirements_met(r, plan); }
  static bool plan_window(const RunState& r, std::string_view plan) { return escape_window_open(r, plan); }

  int price_of(const GameController& g, std::string_view item) const {
    for (const auto& s : stock())
      if (s.item == item) return price(g.run(), g.meta(), s);
    // An item that no counter stocks gets a price beyond any ordinary purse, so the affordability
    // checks turn it down without a special case.
    return 1 << 20;
  }

  // Coins the plan needs kept back, so that upkeep does not spend the way out.
  int reserve(const RunState& r) const {
    if (wants("ransom")) return 0;  // everything is for the ransom, but the body comes first
    // Half the purse, but at most 400: with 300 coins 150 is held back, with 1000 coins 400. The
    // figure is worked out from the coins before the purchase.
    if (wants("disguise") || careful()) return std::min(r.coins, 800) / 2;
    return 0;
  }

  // Something free passes even when the purse is already below the reserve.
  bool can_afford(const GameController& g, int cost) const { return g.run().coins - cost >= reserve(g.run()) || cost <= 0; }

  // --- Noting what happened ------------------------------------------------------------

  void note(const GameController& g) {
    const RunState& r = g.run();
    // The new day is noticed here and not when the day is ended, so move() calls note() before
    // game_screen(); otherwise yesterday's tries would still limit the first errand of the
    // morning.
    if (r.day != day_seen) {
      day_seen = r.day;
      moves_today = 0;
      tries.clear();
    }
    if (journal.mornings.empty() || journal.mornings.back().day != r.day)
      journal.mornings.push_back({r.day, r.coins, r.stats});
    // Only the first time counts; spending the coins later does not clear the day.
    if (!journal.ransom_day && r.coins >= diff(r).ransom) journal.ransom_day = r.day;
    if (journal.plan.empty()) journal.plan = r.flag_text(flag::escape_plan);
    // Requirements only move with the clock, the coins, the bag, the blackboard or trust.
    const std::array<std::size_t, 6> look{std::size_t(r.day), std::size_t(r.hour), std::size_t(r.coins),
                                          r.items.size(), r.flags.size(),
                                          std::size_t(r.trust[0] + 8 * r.trust[1] + 64 * r.trust[2])};
    // Spares the check of five plans when nothing relevant moved. The three trust levels are
    // packed as base-8 digits, so levels of 1, 2 and 3 give 1 + 16 + 192 = 209, and levels below 8
    // cannot be confused with one another.
    if (look == last_look) return;
    last_look = look;
    for (std::size_t p = 0; p < PLAN_IDS.size(); ++p) {
      const PlanStates states = plan_states(r, PLAN_IDS[p]);
      for (std::size_t i = 0; i < states.size() && i < 3; ++i) {
        // Only the change from unmet to met is stamped. A requirement lost and met again gets the
        // later move, which is the one that matters for what came last.
        if (states[i] && !was_true[p][i]) {
          came_true[p][i] = journal.moves;
          came_true_day[p][i] = r.day;
        }
        was_true[p][i] = states[i];
      }
    }
  }

  void note_escape(const GameController& g) {
    const RunState& r = g.run();
    const std::string plan = r.flag_text(flag::final_escape_plan);
    const EscapePlan* p = find_plan(plan);
    // Without a known plan in the flag the journal keeps what it had.
    if (!p) return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < PLAN_IDS.size(); ++i)
      if (PLAN_IDS[i] == plan) at = i;
    std::size_t last = 0;
    // Strictly greater, so the first of several equal stamps wins; the loop below then gathers the
    // others.
    for (std::size_t i = 1; i < p->requirements.size() && i < 3; ++i)
      if (came_true[at][i] > came_true[at][last]) last = i;
    // Requirements met by the same press (two items of one choice) are named together.
    journal.last_requirement.clear();
    // With stamps of 40, 75 and 75 the second and third requirement are joined by " + ". Stamps
    // are move numbers, so equal ones come from the same move.
    for (std::size_t i = 0; i < p->requirements.size() && i < 3; ++i)
      if (came_true[at][i] == came_true[at][last])
        journal.last_requirement += (journal.last_requirement.empty() ? "" : " + ") + std::string(p->requirements[i]);
    journal.last_requirement_day = came_true_day[at][last];
  }

  // --- The game screen ----------------------------------------------------------------

  static const Button* command_button(const ScreenModel& s, Command c) {
    // Looks through the side buttons, the bottom row and then the companion's task button. The
    // result points into the screen model and is meant for an immediate press; null means the
    // command is not on offer.
    const GameLayer& g = s.game;
    for (const auto* list : {&g.side_buttons, &g.bottom_nav})
      for (const auto& b : *list)
        if (const auto* cmd = std::get_if<Command>(&b.press); cmd && *cmd == c) return &b;
    if (g.npc)
      if (const auto* cmd = std::get_if<Command>(&g.npc->task_button.press); cmd && *cmd == c)
        return &g.npc->task_button;
    return nullptr;
  }

  // The controller takes what it needs of a button before the press refills the screen.
  static bool press(GameController& g, const Button& b) { return g.press(b); }

  Errand act(std::string id, Purpose purpose = Purpose::Plain, std::string arg = {}) {
    Errand e;
    e.kind = Kind::Act;
    e.purpose = purpose;
    e.action = std::move(id);
    e.arg = std::move(arg);
    return e;
  }
  Errand use(std::string item) {
    Errand e;
    e.kind = Kind::UseItem;
    e.arg = std::move(item);
    return e;
  }
  Errand tasks(Purpose purpose, std::string arg) {
    Errand e;
    e.kind = Kind::Tasks;
    e.purpose = purpose;
    e.arg = std::move(arg);
    return e;
  }

  // Buys one of the item at its counter, when the coins and the hour allow it.
  std::optional<Errand> buy(const GameController& g, std::string_view item) {
    const RunState& r = g.run();
    // These three are sold at the food counter; everything else this player buys is looked for at
    // the medicine counter.
    const bool food = item == "白粥" || item == "粗粮饼" || item == "红糖姜汤";
    const char* shop = food ? "food_shop" : "medicine_shop";
    const int cost = price_of(g, item);
    if (r.coins < cost || !can_afford(g, cost) || r.hour + 1 > LAST_HOUR || !open(g, shop)) return std::nullopt;
    // The errand only leads to the counter. The Buy purpose and the item's name let pick_modal()
    // find the right line there.
    return act(shop, Purpose::Buy, std::string(item));
  }

  bool can_work(const GameController& g) const {
    const RunState& r = g.run();
    // What today's situation adds to the stamina of each order. With an order of 18 and 4 extra, a
    // stamina of 20 is not enough.
    const int extra = int(situation_modifier(r, "work_stamina", 0.0));
    const int st = r.stat(Stat::Stamina);
    const auto fits = [&](const WorkOrder& o) { return st >= o.stamina + extra && r.hour + o.hours <= LAST_HOUR; };
    // Asks whether either of these two orders fits the body and the hours; which one is taken,
    // with the craft considered, is decided later in work_mode().
    return fits(order_row("shortcut")) || fits(order_row("normal"));
  }

  // Keeps the body going: food, rest, yang, sanity, pollution, suspicion, in that order.
  std::optional<Errand> upkeep(const GameController& g, bool evening) {
    // Returns the first remedy that is available now. A need without one falls through to the
    // next, so a closed kitchen does not keep the player from resting. The evening pass sets
    // higher goals for satiety and yang, since the night still draws on them.
    const RunState& r = g.run();
    const Difficulty& d = diff(r);
    const int sat = r.stat(Stat::Satiety), st = r.stat(Stat::Stamina), yang = r.stat(Stat::Yang),
              san = r.stat(Stat::Sanity), pol = r.stat(Stat::Pollution), sus = r.stat(Stat::Suspicion);
    const std::string order = r.flag_text(flag::daily_order);
    const bool forced = r.flag_today(flag::forced_work_day);
    // What the night will take: the order's line, then the morning's hunger.
    const int sat_goal = evening ? std::max(!forced && order == "hunger" ? 52 : 0, 42) : std::max(d.hunger_limit + 14, 40);
    // By day the goal is 14 above the hunger limit and at least 40: a limit of 30 gives 44, a
    // limit of 20 gives 40. In the evening it is 42, or 52 when the day's order is about hunger
    // and no forced work day overrides it. Below the hunger limit only food held or bought is
    // tried, not kitchen or gathering.
    if (sat < sat_goal) {
      if (has_item(r, "粗粮饼")) return use("粗粮饼");
      if (auto e = buy(g, "白粥")) return e;
      if (ends_in_time(r, "kitchen") && sat >= d.hunger_limit && open(g, "kitchen", 10)) return act("kitchen");
      if (sat >= d.hunger_limit && open(g, "gather", 10)) return act("gather");
    }
    if (st < 28 && open(g, "rest", -100)) return act("rest");
    // Reached with low stamina only when resting is not open, so these supplies are kept for the
    // time when rest cannot help.
    if (st < 16 && has_item(r, "回春散")) return use("回春散");
    if (st < 12 && has_item(r, "半瓶清水")) return use("半瓶清水");
    const int yang_goal = evening && !forced && order == "yang" ? 57 : 42;
    // The soup in the bag goes first, then healing, then a purchase. The talisman and the water
    // have other uses and are given up for yang only below 30.
    if (yang < yang_goal) {
      if (has_item(r, "红糖姜汤")) return use("红糖姜汤");
      if (yang < 30 && has_item(r, "镇魂符")) return use("镇魂符");
      if (ends_in_time(r, "heal") && open(g, "heal", -100) && can_afford(g, price_of(g, "治疗"))) return act("heal");
      if (auto e = buy(g, "红糖姜汤")) return e;
      if (yang < 30 && has_item(r, "半瓶清水")) return use("半瓶清水");
    }
    if (san < 45) {
      if (has_item(r, "安神药")) return use("安神药");
      if (open(g, "worship", -100)) return act("worship");
      if (san < 35 && ends_in_time(r, "heal") && open(g, "heal", -100) && can_afford(g, price_of(g, "治疗"))) return act("heal");
      if (auto e = buy(g, "安神药")) return e;
    }
    // Worship is tried from 40 on; the talisman and the paid healing wait until 50.
    if (pol >= 40) {
      if (open(g, "worship", -100)) return act("worship");
      if (pol >= 50 && has_item(r, "镇魂符") && yang < 80) return use("镇魂符");
      if (pol >= 50 && ends_in_time(r, "heal") && open(g, "heal", -100) && can_afford(g, price_of(g, "治疗"))) return act("heal");
    }
    // Last in the list, as it takes a companion's help and not an action of the player's own.
    if (sus >= 50 && support_open(g, Companion::Xiaoman)) return tasks(Purpose::Support, "xiaoman");
    return std::nullopt;
  }

  bool support_open(const GameController& g, Companion who) const {
    const RunState& r = g.run();
    // The flag covers help already given today, the count an attempt that brought none; without
    // the count the player would go back to the same menu again.
    return r.trust_of(who) >= 1 && !r.flag_today(flag::npc_support_day) &&
           feature_unlocked_on_day(r, g.meta(), TASK_SUPPORT_DAY) && tried("support") < 1;
  }

  // The companion talks a policy keeps up every day while the route is open.
  bool wants_talk(Companion who) const {
    // Also read by choice_value(), where trust of a companion named here weighs three times as
    // much. Tunnel and disguise fall to the default and seek nobody out daily.
    switch (info.policy) {
      case Policy::Waste: return who == Companion::Ayu;
      case Policy::Alliance: return who != Companion::Xiaoman;
      case Policy::Ransom: return who == Companion::Laochen;
      case Policy::Careful: return true;
      default: return false;
    }
  }

  std::optional<Errand> talk(const GameController& g, Companion who, int spare) {
    const std::string_view id = companion(who).talk_action;
    if (open(g, id, spare)) return act(std::string(id));
    return std::nullopt;
  }

  // The plan's own requirements, the first that can be worked on now.
  std::optional<Errand> plan_task(const GameController& g) {
    const RunState& r = g.run();
    // Gives the errand when the thing is still wanted and the action is open with that much
    // stamina to spare, else nothing, so the lines below read as a list in order of preference.
    const auto need = [&](std::string_view id, bool wanted, int spare = 6) -> std::optional<Errand> {
      if (wanted && open(g, id, spare)) return act(std::string(id));
      return std::nullopt;
    };
    const bool timing = r.flag_bool(flag::timing);
    // The careful player has no plan of its own yet, so it gathers for the tunnel and the disguise
    // alike and later takes whichever comes ready. Digging is left to the tunnel player.
    if (wants("tunnel") || careful()) {
      if (auto e = need("warehouse", !has_item(r, "断线钳"), 30)) return e;
      if (wants("tunnel"))
        if (auto e = need("hill", !r.flag_bool(flag::tunnel), 4)) return e;
    }
    if (wants("disguise") || careful()) {
      if (auto e = need("bed", !r.flag_bool(flag::key))) return e;
      if (auto e = need("locker", !r.flag_bool(flag::locker))) return e;
    }
    for (const auto& c : COMPANIONS)
      if (wants_talk(c.who))
        if (auto e = talk(g, c.who, 6)) return e;
    if (wants("ransom")) {
      if (auto e = need("swap_material", !r.flag_bool(flag::material_scheme), 20)) return e;
      // Once a day at most, counted when the errand is chosen, so a refused trade is not asked for
      // again before tomorrow.
      if (has_item(r, "转卖记录") && tried("trade") < 1 && feature_unlocked_on_day(r, g.meta(), TASK_SECRETS_DAY))
        return tasks(Purpose::Trade, "sell_record");
    }
    // Comes last because it is open only at certain hours; filler() bridges the wait for it.
    if (!timing && (wants("tunnel") || wants("alliance") || careful()))
      if (auto e = need("listen", true)) return e;
    return std::nullopt;
  }

  // Useful to any run: the patrol's signal, the shift timing, incense, craft.
  std::optional<Errand> common_task(const GameController& g) {
    const RunState& r = g.run();
    // Keeps at least 40 coins after the bribe: at a price of 60 the player waits until it has 100.
    if (!r.flag_bool(flag::guard_bribed) && r.coins >= bribe_price(r, g.meta()) + 40 && open(g, "bribe"))
      return act("bribe");
    if (!r.flag_bool(flag::timing) && open(g, "listen")) return act("listen");
    // Pay depends on the craft, so the ransom player practises up to the full 100 and the others
    // stop at 50.
    const int skill_goal = wants("ransom") ? 100 : 50;
    if (r.stat(Stat::Skill) < skill_goal && open(g, "practice", 14)) return act("practice");
    if (!r.flag_bool(flag::key) && open(g, "bed", 20)) return act("bed");
    if (!r.flag_bool(flag::locker) && has_item(r, "生锈的小钥匙") && open(g, "locker", 20)) return act("locker");
    // Talk for its own sake, with 30 stamina to spare. The ransom player skips it and keeps to the
    // talks in plan_task().
    if (!wants("ransom"))
      for (const auto& c : COMPANIONS)
        if (auto e = talk(g, c.who, 30)) return e;
    return std::nullopt;
  }

  // Something worth the hours while waiting for the evening's errand.
  std::optional<Errand> filler(const GameController& g) {
    const RunState& r = g.run();
    // Waiting makes sense only when the hill will open today; on a day when the situation closes
    // it, the player does not hold out for it.
    const bool waiting_for_hill = wants("tunnel") && !r.flag_bool(flag::tunnel) && r.hour < opens_at("hill") &&
                                  situation_modifier(r, "hill_closed", 0.0) <= 0;
    const bool waiting_for_listen = !r.flag_bool(flag::timing) && r.hour < opens_at("listen") &&
                                    (wants("tunnel") || wants("alliance") || careful());
    if (!waiting_for_hill && !waiting_for_listen) return std::nullopt;
    // Stamina put aside for the evening. If the hill takes 18, keep is 26, and the player rests
    // first when it has less than 46.
    const int keep = waiting_for_hill ? action_stamina("hill") + 8 : 12;
    if (r.stat(Stat::Stamina) < keep + 20 && open(g, "rest", -100)) return act("rest");
    if (r.stat(Stat::Satiety) < 80 && ends_in_time(r, "kitchen") && open(g, "kitchen", keep)) return act("kitchen");
    if (!wants("tunnel") && open(g, "watch", keep) && !r.flag_bool(flag::timing)) return act("watch");
    if (open(g, "gather", keep)) return act("gather");
    if (open(g, "rest", -100)) return act("rest");
    return std::nullopt;
  }

  // The first rule that gives an errand wins, so the order is the policy: the gate, the body, the
  // day's work, the plan, general gains, waiting, and at last the end of the day. Each rule checks
  // for itself that it can be done now.
  Errand next_errand(const GameController& g) {
    const RunState& r = g.run();
    const std::string locked = r.flag_text(flag::escape_plan);
    if (!locked.empty()) {
      // A locked plan is carried out only when its requirements are met and its window is open;
      // until then the day goes on below.
      if (plan_met(r, locked) && plan_window(r, locked) && open(g, "escape", -100))
        return act("escape", Purpose::Escape);
    } else if (!careful() && !info.plan.empty()) {
      // A player with a plan of its own locks it as soon as the board can be reached, before any
      // requirement is met. The branch below waits instead for a plan that is ready to go.
      if (open(g, "escape", -100)) return act("escape", Purpose::Lock, std::string(info.plan));
    } else {
      for (const auto plan : PLAN_IDS)
        if (plan_met(r, plan) && plan_window(r, plan) && open(g, "escape", -100))
          return act("escape", Purpose::Lock, std::string(plan));
    }
    if (auto e = upkeep(g, false)) return *e;
    // A practice first that brings the craft to the well-paid order this very day.
    const int skill = r.stat(Stat::Skill);
    // Practice and the order are checked together, in stamina and in hours, so that practising
    // does not use up what the order needs. If they take 2 and 5 hours and the last hour is 20,
    // this is possible until 13.
    if (!r.flag_today(flag::worked_day) && skill >= 22 && skill < order_row("precision").skill_needed &&
        r.stat(Stat::Stamina) >= action_stamina("practice") + order_row("precision").stamina + 6 &&
        r.hour + action_hours("practice") + order_row("precision").hours <= LAST_HOUR &&
        open(g, "practice", order_row("precision").stamina + 6))
      return act("practice");
    if (!r.flag_today(flag::worked_day) && open(g, "work", -100) && can_work(g)) return act("work");
    // Too tired for either order: rest and look again, as the work is still to be done today.
    if (!r.flag_today(flag::worked_day) && !can_work(g) && open(g, "rest", -100)) return act("rest");
    if (auto e = plan_task(g)) return *e;
    if (auto e = common_task(g)) return *e;
    if (auto e = filler(g)) return *e;
    // Asked a second time with the evening's higher goals, once nothing else is left to do, so the
    // body is made ready for the night before the day is ended.
    if (auto e = upkeep(g, true)) return *e;
    Errand e;
    e.kind = Kind::EndDay;
    return e;
  }

  // Walks to the errand's place and presses its action; true once it is pressed.
  bool press_action(GameController& g, const std::string& id) {
    // False means the player is on the way and the same errand goes on with the next move. True
    // ends this part, whether the action was pressed or had to be given up.
    const ScreenModel& s = g.screen();
    const Location* l = location_of(id);
    if (!l) return true;
    if (g.run().current_location != l->key) {
      // A phone has no map panel: its map is a window of places.
      if (s.game.map_buttons.empty()) {
        // The press opens the map as a modal, where pick_modal() chooses the place; the errand
        // stays at stage 0 meanwhile. Three openings without arriving end the attempt, or the map
        // would be opened for ever.
        if (const Button* nav = command_button(s, Command::NavMap); nav && tried_travel < 3) {
          ++tried_travel;
          press(g, *nav);
          return false;
        }
        return true;
      }
      for (const auto& b : s.game.map_buttons)
        if (const auto* lp = std::get_if<LocationPress>(&b.press); lp && lp->key == l->key) {
          if (!b.enabled || !press(g, b)) return true;  // locked: give it up for today
          // The press has been made, so the run now tells where the player stands. On arrival this
          // is false and the next move presses the action; if the player has not moved, it is true
          // and the errand is over.
          return g.run().current_location != l->key;
        }
      return true;
    }
    for (const auto& b : s.game.action_buttons)
      if (const auto* ap = std::get_if<ActionPress>(&b.press); ap && ap->id == id) {
        // A disabled action ends the errand as well. It was counted when it was chosen, so the try
        // limit holds here too.
        if (b.enabled) press(g, b);
        return true;
      }
    return true;
  }

  void game_screen(Table& t) {
    GameController& g = *t.game;
    const ScreenModel& s = g.screen();
    // The sound is of no use to this player; a person would turn it off once.
    if (!sound_checked) {
      // Set before looking for the button, so the check is made once per run even where there is
      // no such button.
      sound_checked = true;
      if (const Button* b = command_button(s, Command::ToggleAudio); b && g.sound_enabled()) {
        press(g, *b);
        return;
      }
    }
    // Being back on the game screen with a stage above 0 means the errand's windows have closed,
    // whether it succeeded or not.
    if (errand.kind != Kind::None && errand.stage > 0) errand = {};
    if (errand.kind == Kind::None) {
      tried_travel = 0;
      errand = next_errand(g);
      // Counted when chosen and not when it succeeds; otherwise an action that fails each time
      // would never reach its limit.
      if (errand.kind == Kind::Act) count_try(errand.action);
      if (errand.kind == Kind::Tasks) count_try(errand.purpose == Purpose::Support ? "support" : "trade");
    }
    switch (errand.kind) {
      case Kind::Act:
        if (press_action(g, errand.action)) errand.stage = 1;
        break;
      case Kind::UseItem:
      case Kind::Tasks:
      case Kind::EndDay: {
        const Command c = errand.kind == Kind::UseItem ? Command::ShowBag
                          : errand.kind == Kind::Tasks ? Command::ShowTasks
                                                       : Command::EndDay;
        // Set before the press because bag() expects stage 1 when it opens. If the button is
        // missing, the next look at the game screen drops the errand.
        errand.stage = 1;
        if (const Button* b = command_button(s, c)) press(g, *b);
        break;
      }
      case Kind::None: break;
    }
  }

  // --- The bag ------------------------------------------------------------------------

  void bag(Table& t) {
    GameController& g = *t.game;
    const BagLayer& b = g.screen().bag;
    // Using an item takes three moves: pick it, press use, close. If the item is gone, the code
    // falls through to the next stage within the same call, finds it not selected and closes the
    // bag. A bag opened without such an errand is closed at once.
    if (errand.kind == Kind::UseItem && errand.stage == 1) {
      errand.stage = 2;
      if (has_item(g.run(), errand.arg)) {
        g.press(Button{errand.arg, true, {}, ItemPress{errand.arg}});
        return;
      }
    }
    if (errand.kind == Kind::UseItem && errand.stage == 2) {
      errand.stage = 3;
      // The selection is compared too, so the button is not pressed for some other item that
      // happens to be selected.
      if (b.bag_use_button && b.bag_use_button->enabled && b.bag_selected_item == errand.arg) {
        press(g, *b.bag_use_button);
        return;
      }
    }
    press(g, b.bag_close);
  }

  // --- The modal ----------------------------------------------------------------------

  // How much a choice's stat change is worth now: what is low is dear.
  double stat_value(const RunState& r, Stat s, int delta) const {
    const int now = r.stat(s);
    // The part of the change that really takes effect: 20 added to 90 counts as 10, so a full stat
    // makes a gift worthless.
    const int real = std::clamp(now + delta, 0, 100) - now;
    switch (s) {
      case Stat::Stamina: return real * (now < 30 ? 0.6 : 0.25);
      case Stat::Satiety: return real * (now < 35 ? 0.8 : 0.3);
      case Stat::Yang:
      // A loss is judged by where it ends, a gain by where it starts. At 40 a loss of 10 leads to
      // 30 and counts -16, while a gain of 10 counts 9.
      case Stat::Sanity: return real * (now + std::min(real, 0) < 35 ? 1.6 : now < 60 ? 0.9 : 0.5);
      // Less is better here, hence the minus. Five more at 20 count -2.5, but at 36 they cross 40
      // and count -6.
      case Stat::Pollution: return -real * (now + real >= 40 ? 1.2 : 0.5);
      case Stat::Suspicion: return -real * (now + real >= 50 ? 1.6 : 0.7);
      case Stat::Skill: return real * (wants("ransom") ? 1.5 : 0.5);
    }
    return 0.0;
  }

  double item_value(std::string_view item) const {
    static constexpr std::pair<std::string_view, double> SUPPLIES[] = {
        {"粗粮饼", 12}, {"红糖姜汤", 12}, {"回春散", 10}, {"镇魂符", 16}, {"安神药", 12}, {"安神香", 10},
        {"半瓶清水", 5}, {"换班时刻表", 2}, {"寻人启事抄本", 2},
    };
    for (const auto& [name, v] : SUPPLIES)
      if (name == item) return v;
    // Whatever the player's own plan requires gets 100, enough to outweigh ordinary stat changes;
    // for the others it is a trifle. An item not named in this function is worth 0.
    if (item == "断线钳") return wants("tunnel") ? 100 : 5;
    if (item == "旧员工证") return wants("disguise") ? 100 : 5;
    if (item == "废料通道编号" || item == "阿玉的纸心") return wants("waste") ? 100 : 5;
    if (item == "大门总钥匙") return wants("alliance") ? 100 : 20;
    if (item == "转卖记录") return wants("ransom") ? 25 : 5;
    if (item == "小满的家书") return 10;
    return 0;
  }

  double flag_value(const RunState& r, FlagKey key) const {
    if (key == flag::timing) return r.flag_bool(flag::timing) ? 0 : 30;
    if (key == flag::quota_relief) return wants("ransom") ? 80 : 15;
    if (key == flag::truth) return 6;
    if (key == flag::route_ready_bonus) return r.flag_bool(key) ? 0 : 8;
    if (key == flag::route_tunnel_quiet || key == flag::route_disguise_photo) return 4;
    if (key == flag::pipe_blocked) return 3;
    return 0;
  }

  double choice_value(const GameController& g, const EventChoice& c) const {
    // Adds up all that a choice brings on one scale. For a tunnel player, an item worth 12 for 20
    // coins and one hour comes to 12 - 1 - 2 = 9; for a ransom player, whose coins weigh four
    // times as much, to 12 - 4 - 2 = 6.
    const RunState& r = g.run();
    double v = 0;
    for (const auto& [s, d] : c.effects) v += stat_value(r, s, d);
    const double coin = wants("ransom") ? 0.2 : wants("disguise") ? 0.1 : 0.05;
    v += coin * (c.coins - c.cost);
    if (c.cost > r.coins) v -= 1000;
    if (c.time > 0) v -= 2.0 * c.time;
    for (const auto& who : COMPANIONS)
      if (const int add = c.trust[std::size_t(who.who)]; add && r.trust_of(who.who) < who.trust_max)
        v += add * (wants_talk(who.who) ? 12 : 4);
    // An item already held adds nothing unless it stacks, so the player does not pay again for
    // something it can own only once.
    if (!c.item.empty() && (c.stackable || !has_item(r, c.item))) v += item_value(c.item);
    for (const auto& item : c.items)
      if (!has_item(r, item)) v += item_value(item);
    if (!c.remove_item.empty() && has_item(r, c.remove_item)) v -= item_value(c.remove_item);
    for (const auto& [key, value] : c.set_flags) v += flag_value(r, key);
    if (!c.discover_rule.empty() || !c.verify_rule.empty()) v += 1;
    return v;
  }

  int patrol_choice(const GameController& g, const std::vector<Button>& choices) const {
    const RunState& r = g.run();
    const int risk = int(r.flag_int(flag::night_patrol_risk, 0));
    int best = -1;
    double best_p = -1;
    int best_score = -1;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const auto* m = route_of<NightPatrol>(choices[i]);
      if (!m || !usable(choices[i])) continue;
      const int score = patrol_score(r, m->method);
      // The odds as estimated from the margin: score equal to risk gives 0.25, two above gives
      // 0.75, three or more above gives 1, and anything below the risk gives 0.
      double p = std::clamp((score - risk + 1) / 4.0, 0.0, 1.0);
      // The talisman is a charm of yang as well: spent only where it changes the odds.
      if (m->method == "talisman") p -= 0.3;
      // Equal odds are settled by the higher score. best_p starts at -1, below the -0.3 a hopeless
      // talisman can reach, so any usable way beats none.
      if (p > best_p || (p == best_p && score > best_score)) {
        best = int(i);
        best_p = p;
        best_score = score;
      }
    }
    return best;
  }

  template <class R>
  static int find_route(const std::vector<Button>& choices, const R** out = nullptr) {
    // Considers usable buttons only. Where a window must be recognised even though its choices are
    // locked, pick_modal() uses any_of with route_of instead.
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (const R* r = route_of<R>(choices[i]); r && usable(choices[i])) {
        if (out) *out = r;
        return int(i);
      }
    return -1;
  }

  static int find_back(const std::vector<Button>& choices) {
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (const auto* c = choice_of(choices[i]); c && c->route && leads_back(*c->route) && choices[i].enabled)
        return int(i);
    return -1;
  }

  int pick_modal(const GameController& g) {
    // Returns the index of the button to press, or -1 to go back. The window is recognised by the
    // routes its buttons carry, and some windows carry several kinds, so the order of the tests
    // matters: special cases come before the general valuation at the end. Buying, support and
    // trade also change errand.purpose here.
    const RunState& r = g.run();
    const auto& ch = g.screen().modal.modal_choices;
    const std::string locked = r.flag_text(flag::escape_plan);
    const auto first = [&](auto pred) -> int {
      for (std::size_t i = 0; i < ch.size(); ++i)
        if (usable(ch[i]) && pred(ch[i])) return int(i);
      return -1;
    };
    // The phone's map: to the errand's place.
    if (std::any_of(ch.begin(), ch.end(), [](const Button& b) { return route_of<JumpLocation>(b) != nullptr; })) {
      // Only an action errand has a destination. Anyone else finding the map open takes the way
      // back.
      const Location* to = errand.kind == Kind::Act ? location_of(errand.action) : nullptr;
      const int i = first([&](const Button& b) {
        const auto* j = route_of<JumpLocation>(b);
        return j && to && j->location == to->key;
      });
      return i >= 0 ? i : find_back(ch);
    }
    // The difficulty choice.
    if (find_route<StartGame>(ch) >= 0) {
      const int want = first([&](const Button& b) {
        const auto* s = route_of<StartGame>(b);
        return s && s->difficulty == opt.difficulty;
      });
      return want >= 0 ? want : find_route<StartGame>(ch);
    }
    // The action preview: go ahead with what was chosen.
    if (const PerformAction* p = nullptr; find_route<PerformAction>(ch, &p) >= 0) {
      // A preview of some other action, left open by a stray press for example, is closed without
      // performing it.
      if (errand.kind == Kind::Act && p->id == errand.action) return find_route<PerformAction>(ch);
      return find_back(ch);
    }
    if (find_route<WorkMode>(ch) >= 0) return work_mode(g, ch);
    if (find_route<NightPatrol>(ch) >= 0) return patrol_choice(g, ch);
    if (std::any_of(ch.begin(), ch.end(), [](const Button& b) { return route_of<FinalEscape>(b) != nullptr; }))
      return final_stage(ch);
    if (find_route<IdentityCheck>(ch) >= 0) {
      for (const char* m : {"laochen", "forge", "comply", "badge"}) {
        // A player who may need the old card for the disguise does not hand it over here while
        // another way is open; the fallback below can still take it when nothing else is.
        if (std::string_view(m) == "badge" && has_item(r, "旧员工证") && (wants("disguise") || careful())) continue;
        const int i = first([&](const Button& b) {
          const auto* c = route_of<IdentityCheck>(b);
          return c && c->method == m;
        });
        if (i >= 0) return i;
      }
      return find_route<IdentityCheck>(ch);
    }
    if (find_route<ShiftBroadcast>(ch) >= 0) {
      const std::string suffix = wants("ransom") ? "sealed_pay_exploit" : "_help";
      int i = first([&](const Button& b) {
        const auto* c = route_of<ShiftBroadcast>(b);
        return c && c->value.ends_with(suffix);
      });
      // The test for a negative index must come first, since the second half uses it to read the
      // list. Below 40 stamina the player does not lend a hand to the short shift and looks for
      // the choice that ignores the call.
      if (i < 0 || (r.stat(Stat::Stamina) < 40 && route_of<ShiftBroadcast>(ch[std::size_t(i)])->value == "missing_hands_help"))
        i = first([&](const Button& b) {
          const auto* c = route_of<ShiftBroadcast>(b);
          return c && c->value.ends_with("_ignore");
        });
      return i >= 0 ? i : find_route<ShiftBroadcast>(ch);
    }
    // The last day, the task record or the board offer to carry the plan out.
    if (const EscapePlanChoice* p = nullptr; find_route<EscapePlanChoice>(ch, &p) >= 0) {
      // If the plan is not ready, the code goes on to the tests below, because the same window may
      // offer other things as well.
      if (p->plan == locked && plan_met(r, locked) && plan_window(r, locked)) return find_route<EscapePlanChoice>(ch);
    }
    if (find_route<EndDayConfirm>(ch) >= 0)
      return errand.kind == Kind::EndDay ? find_route<EndDayConfirm>(ch) : find_back(ch);
    // The plan board and its pages.
    if (find_route<SelectEscapePlan>(ch) >= 0) {
      const int i = first([&](const Button& b) {
        const auto* s = route_of<SelectEscapePlan>(b);
        return s && errand.purpose == Purpose::Lock && s->plan == errand.arg && locked.empty();
      });
      return i >= 0 ? i : find_back(ch);
    }
    if (find_route<ConfirmEscapePlan>(ch) >= 0 || find_route<EscapeDrill>(ch) >= 0 ||
        find_route<ConfirmBackupPlan>(ch) >= 0) {
      const int lock = first([&](const Button& b) {
        const auto* c = route_of<ConfirmEscapePlan>(b);
        return c && errand.purpose == Purpose::Lock && c->plan == errand.arg && locked.empty();
      });
      // Locking the plan comes before a drill, which is only worth doing for a plan already
      // locked.
      if (lock >= 0) return lock;
      const int drill = find_route<EscapeDrill>(ch);
      if (drill >= 0 && drill_worth(r)) return drill;
      return find_back(ch);
    }
    if (std::any_of(ch.begin(), ch.end(), [](const Button& b) { return route_of<EscapePlanDetail>(b) != nullptr; })) {
      // Opens the page of the plan to be locked, or of the locked plan when a drill is still worth
      // it. With an empty target no page matches and the player goes back.
      const std::string target = locked.empty() && errand.purpose == Purpose::Lock ? errand.arg
                                 : !locked.empty() && drill_worth(r)               ? locked
                                                                                   : std::string();
      const int i = first([&](const Button& b) {
        const auto* d = route_of<EscapePlanDetail>(b);
        return d && !target.empty() && d->plan == target;
      });
      return i >= 0 ? i : find_back(ch);
    }
    if (find_route<EscapeBoard>(ch) >= 0 && errand.purpose == Purpose::Lock && locked.empty() &&
        find_route<TaskSection>(ch) < 0)
      return find_route<EscapeBoard>(ch);
    // The task record and its menus.
    if (find_route<NpcSupport>(ch) >= 0 || find_route<SecretTrade>(ch) >= 0) {
      const int i = first([&](const Button& b) {
        if (const auto* s = route_of<NpcSupport>(b)) return errand.purpose == Purpose::Support && s->companion == errand.arg;
        if (const auto* s = route_of<SecretTrade>(b)) return errand.purpose == Purpose::Trade && s->trade == errand.arg;
        return false;
      });
      // Done, or not to be had today: either way the way back leads out.
      errand.purpose = Purpose::Plain;
      return i >= 0 ? i : find_back(ch);
    }
    if (std::any_of(ch.begin(), ch.end(), [](const Button& b) { return route_of<TaskSection>(b) != nullptr; }))
      return task_panel(ch);
    // A shop counter.
    if (errand.purpose == Purpose::Buy &&
        std::any_of(ch.begin(), ch.end(), [](const Button& b) { const auto* c = choice_of(b); return c && c->cost > 0; })) {
      const std::string want = errand.arg;
      // Cleared before the search, so one errand buys one item. When the counter shows again, the
      // purpose no longer matches and the test below walks away.
      errand.purpose = Purpose::Plain;
      const int i = first([&](const Button& b) {
        const auto* c = choice_of(b);
        return c && !c->route && c->cost > 0 && c->cost <= r.coins && r.hour + c->time <= 22 &&
               b.text.starts_with(want);
      });
      if (i >= 0) return i;
    }
    if (std::any_of(ch.begin(), ch.end(), [](const Button& b) { const auto* c = choice_of(b); return c && c->cost > 0 && c->food_purchase; }) ||
        std::any_of(ch.begin(), ch.end(), [](const Button& b) { return b.text == "离开医馆"; })) {
      // Not here to buy: the last choice walks away from the counter.
      return int(ch.size()) - 1;
    }
    // Every other window of choices: the one worth most now; a way out if none is.
    int best = -1;
    // So low that a choice with a negative value is still taken when it is the only one; leaving
    // is considered only when no plain choice can be pressed.
    double best_v = -1e18;
    for (std::size_t i = 0; i < ch.size(); ++i) {
      const auto* c = choice_of(ch[i]);
      // Choices with a route lead to other windows and have no value of their own to compare, so
      // they are left to the way back and the last resort below.
      if (!c || !usable(ch[i]) || c->route) continue;
      if (c->time > 0 && r.hour + c->time > 22) continue;
      if (c->cost > r.coins) continue;
      const double v = choice_value(g, *c);
      if (v > best_v) {
        best_v = v;
        best = int(i);
      }
    }
    if (best >= 0) return best;
    const int back = find_back(ch);
    if (back >= 0) return back;
    // With no way back either, presses the first usable button; if there is none, the -1 makes
    // modal() use the system back.
    return first([](const Button&) { return true; });
  }

  bool drill_worth(const RunState& r) const {
    const std::string locked = r.flag_text(flag::escape_plan);
    // A drill is made once per plan, started by 18 at the latest, and only with the strength for
    // it and suspicion below 45. A careful player does none.
    return !locked.empty() && !careful() && !r.flag_bool(flag_drill(locked)) && r.hour + 2 <= 20 &&
           r.stat(Stat::Stamina) >= 40 && r.stat(Stat::Suspicion) < 45;
  }

  int work_mode(const GameController& g, const std::vector<Button>& ch) const {
    const RunState& r = g.run();
    const int extra = int(situation_modifier(r, "work_stamina", 0.0));
    const int st = r.stat(Stat::Stamina);
    const auto mode = [&](std::string_view id) {
      for (std::size_t i = 0; i < ch.size(); ++i)
        if (const auto* w = route_of<WorkMode>(ch[i]); w && w->mode == id && usable(ch[i])) return int(i);
      return -1;
    };
    // Holds an order to its craft, stamina and hours, and to its button being usable in this
    // window, before it is preferred.
    const auto fits = [&](std::string_view id) {
      const WorkOrder& o = order_row(id);
      return r.stat(Stat::Skill) >= o.skill_needed && st >= o.stamina + extra && r.hour + o.hours <= LAST_HOUR &&
             mode(id) >= 0;
    };
    // Tried in order of preference. When none fits, the player leaves, and the errand ends on the
    // game screen without work done.
    for (const char* id : {"precision", "normal", "shortcut"})
      if (fits(id)) return mode(id);
    return find_back(ch);
  }

  static int final_stage(const std::vector<Button>& ch) {
    // One list for whichever stage of the escape is showing: the first name on offer there is
    // pressed. A stage with none of these names gets its first usable button.
    for (const char* id : {"workers", "protect", "together", "stealth", "leave"})
      for (std::size_t i = 0; i < ch.size(); ++i)
        if (const auto* f = route_of<FinalEscape>(ch[i]); f && f->choice == id && usable(ch[i])) return int(i);
    for (std::size_t i = 0; i < ch.size(); ++i)
      if (usable(ch[i])) return int(i);
    return -1;
  }

  int task_panel(const std::vector<Button>& ch) {
    const auto find = [&](auto pred) -> int {
      for (std::size_t i = 0; i < ch.size(); ++i)
        if (usable(ch[i]) && pred(ch[i])) return int(i);
      return -1;
    };
    const char* section = errand.purpose == Purpose::Support ? "people" : errand.purpose == Purpose::Trade ? "secrets" : "";
    // The menu wanted may be on the page already, so it is looked for before changing the tab.
    if (errand.purpose == Purpose::Support) {
      if (const int i = find([](const Button& b) { return route_of<NpcSupportMenu>(b) != nullptr; }); i >= 0) return i;
    } else if (errand.purpose == Purpose::Trade) {
      if (const int i = find([](const Button& b) { return route_of<SecretTradeMenu>(b) != nullptr; }); i >= 0) return i;
    }
    if (*section) {
      // To the section's tab unless it is the one shown.
      const int i = find([&](const Button& b) {
        const auto* s = route_of<TaskSection>(b);
        // The tab already shown is left out; pressing it would bring up the same page, and the
        // player would go round in circles.
        return s && s->section == section && b.tone != Tone::Current;
      });
      if (i >= 0) return i;
    }
    // Neither menu nor tab leads on, so the errand is given up and the record closed. Without a
    // closing choice, the -1 makes the caller go back.
    errand.purpose = Purpose::Plain;
    return find([](const Button& b) {
      const auto* c = choice_of(b);
      return c && c->route && std::holds_alternative<CancelEvent>(*c->route);
    });
  }

  void modal(Table& t) {
    GameController& g = *t.game;
    const ScreenModel& s = g.screen();
    if (t.platform.monotonic_msec() < s.modal.unlock_at_ms ||
        std::none_of(s.modal.modal_choices.begin(), s.modal.modal_choices.end(), [](const Button& b) { return b.enabled; })) {
      // Waiting takes up the whole move and the choice is made with the next one. s refers to the
      // live screen model, so the check after the wait sees the buttons as they are then.
      t.wait_for_input();
      if (std::none_of(s.modal.modal_choices.begin(), s.modal.modal_choices.end(), [](const Button& b) { return b.enabled; }))
        g.back();  // a window with nothing to press: the system back closes it
      return;
    }
    const auto& ch = s.modal.modal_choices;
    const int i = pick_modal(g);
    if (i < 0) {
      g.back();
      return;
    }
    const Button& b = ch[std::size_t(i)];  // read only until it is pressed
    if (const auto* m = route_of<NightPatrol>(b)) {
      const RunState& r = g.run();
      // Day, risk and score are taken before the press, because the press changes the run and m
      // points into a button that it replaces.
      NightRecord n{r.day, int(r.flag_int(flag::night_patrol_risk, 0)), patrol_score(r, m->method), false};
      g.press(b);
      // The result is read from the toast's wording. If the game's text changes, this must change
      // with it, or failed nights are recorded as good ones.
      n.failed = g.screen().toast.visible && g.screen().toast.text == "夜间巡逻：留下痕迹";
      journal.nights.push_back(n);
      return;
    }
    // The third stage ends the escape, so the requirements are written down before its press,
    // while the run still holds the plan.
    if (const auto* f = route_of<FinalEscape>(b); f && g.run().flag_int(flag::final_escape_stage, 1) == 3) note_escape(g);
    g.press(b);
  }

  void press_at_random(Table& t) {
    // Anything but the pause menu, which only leads away from the run.
    auto buttons = t.enabled_buttons();
    std::erase_if(buttons, [](const Button& b) {
      const auto* c = std::get_if<Command>(&b.press);
      return c && *c == Command::PauseMenu;
    });
    // The list is a copy, so filtering it leaves the screen alone. With nothing to press, only the
    // wait remains, which also keeps the remainder from being taken by zero.
    if (!buttons.empty()) t.game->press(buttons[std::size_t(dice() % buttons.size())]);
    t.wait_for_input();
  }

  // --- One move -----------------------------------------------------------------------

  void move(Table& t) {
    // One call makes at most one planned step. A handler may open a window and leave it for the
    // next call, so what has to survive between calls is kept in the errand and the counters.
    GameController& g = *t.game;
    ++journal.moves;
    ++moves_today;
    // These presses return before note() is reached; what they change is picked up by the next
    // planned move that sees the game screen.
    if (random_left > 0) {
      --random_left;
      press_at_random(t);
      return;
    }
    // Going nowhere: a few presses at random shake the day loose.
    if (moves_today > 1500) {
      ++journal.fallbacks;
      random_left = 40;
      moves_today = 0;
      errand = {};
      return;
    }
    const auto top = t.top();
    // No layer takes input now; the move still counts.
    if (!top) return;
    switch (*top) {
      case LayerId::ItemNotice: g.press(g.screen().item_notice.item_notice_button); break;
      case LayerId::LongText: g.press(g.screen().long_text.ending_book_close); break;
      case LayerId::Ending: g.press(g.screen().ending.button); break;
      case LayerId::Bag: bag(t); break;
      case LayerId::Dialogue: g.click_dialogue(); break;
      case LayerId::StoryPages: g.press(g.screen().story.story_page_next); break;
      case LayerId::Modal: modal(t); break;
      case LayerId::Menu:
        // Clears the journal of the run before, so whoever wants its figures must read them before
        // the move made at the menu.
        reset_run_state();
        g.press(g.screen().menu.buttons[0]);
        break;
      case LayerId::Game:
        // Has to come before the errand is chosen, as it starts the new day's counts that the
        // choice depends on.
        note(g);
        game_screen(t);
        break;
      default: break;
    }
    // What the press changed is noted at once, whatever window it left open.
    if (g.screen().game.visible && !g.has_run_ended()) note(g);
  }

  // A run begins from the menu: what the player knew of the last one is gone.
  void reset_run_state() {
    // These two run on across runs and are saved around the clearing of the journal. The stamps
    // are cleared along with the rest, or requirements met in the last run would count in the new
    // one.
    const std::uint64_t moves = journal.moves, fallbacks = journal.fallbacks;
    journal = {};
    journal.moves = moves;
    journal.fallbacks = fallbacks;
    errand = {};
    day_seen = 0;
    moves_today = 0;
    tries.clear();
    came_true = {};
    came_true_day = {};
    was_true = {};
    last_look = {};
    sound_checked = false;
  }
};

PurposefulPlayer::PurposefulPlayer(const PlayerOptions& options) : impl_(std::make_unique<Impl>(options)) {}
// Defined here, where Impl is complete, because the unique_ptr in the header has to destroy it.
PurposefulPlayer::~PurposefulPlayer() = default;
void PurposefulPlayer::move(Table& table) { impl_->move(table); }
void PurposefulPlayer::reset(const PlayerOptions& options) { impl_->reset(options); }
// A reference to the live journal: later moves change it, and a new run empties it, so figures to
// be kept must be copied.
const Journal& PurposefulPlayer::journal() const { return impl_->journal; }
const PlayerOptions& PurposefulPlayer::options() const { return impl_->opt; }

}  // namespace greylamp::players
