#include "actions/locations.h"

#include <fmt/format.h>

#include <functional>

#include "actions/shops.h"
#include "companions/standing.h"
#include "days/daily_situations.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

const std::vector<Location>& locations() {
  static const std::vector<Location> LOCATIONS{
      {tx::locations::dorm::key, tx::locations::dorm::symbol, 0, std::nullopt, tx::locations::dorm::hint,
       tx::locations::dorm::scene,
       {"rest", "talk", "bed", "pipe"}},
      {tx::locations::workshop::key, tx::locations::workshop::symbol, 1, std::nullopt, tx::locations::workshop::hint,
       tx::locations::workshop::scene,
       {"work", "roster", "practice", "swap_material"}},
      {tx::locations::canteen::key, tx::locations::canteen::symbol, 2, std::nullopt, tx::locations::canteen::hint,
       tx::locations::canteen::scene,
       {"food_shop", "kitchen", "talk_ayu", "listen"}},
      {tx::locations::warehouse::key, tx::locations::warehouse::symbol, 3, std::nullopt, tx::locations::warehouse::hint,
       tx::locations::warehouse::scene,
       {"warehouse", "locker", "archive"}},
      {tx::locations::clinic::key, tx::locations::clinic::symbol, 4, std::nullopt, tx::locations::clinic::hint,
       tx::locations::clinic::scene,
       {"medicine_shop", "heal", "diagnose"}},
      {tx::locations::hill::key, tx::locations::hill::symbol, 5, std::nullopt, tx::locations::hill::hint,
       tx::locations::hill::scene,
       {"hill", "worship", "gather"}},
      {tx::locations::gate::key, tx::locations::gate::symbol, 6, std::nullopt, tx::locations::gate::hint,
       tx::locations::gate::scene,
       {"watch", "talk_laochen", "bribe", "escape"}},
      {tx::locations::guard_room::key, tx::locations::guard_room::symbol, 7, flag::old_guard_room, tx::locations::guard_room::hint,
       tx::locations::guard_room::scene,
       {"guard_log", "monitors", "radio", "guard_locker"}},
  };
  return LOCATIONS;
}

const Location* find_location(std::string_view key) {
  for (const auto& l : locations())
    if (l.key == key) return &l;
  return nullptr;
}

namespace {

// The rows of a place's actions, in its order. Every refresh labels the place's buttons, so
// the rows of the places in the table are looked up once.
class ActionRows {
 public:
  explicit ActionRows(const Location& l) : place_(l) {
    static const std::vector<std::vector<const ActionInfo*>> ROWS = [] {
      std::vector<std::vector<const ActionInfo*>> rows;
      for (const auto& place : locations()) {
        auto& row = rows.emplace_back();
        for (const auto id : place.actions) row.push_back(find_action(id));
      }
      return rows;
    }();
    const auto& all = locations();
    const std::less<const Location*> before;
    if (!before(&l, all.data()) && before(&l, all.data() + all.size())) rows_ = &ROWS[std::size_t(&l - all.data())];
  }
  const ActionInfo& operator[](std::size_t i) const { return rows_ ? *(*rows_)[i] : *find_action(place_.actions[i]); }

 private:
  const Location& place_;
  const std::vector<const ActionInfo*>* rows_ = nullptr;  // none for a place not in the table
};

}  // namespace

// --- availability -----------------------------------------------------------------

bool is_guided_first_run(const RunState& run, const MetaProgress& meta) {
  return run.difficulty == "生存" && meta.unlocked_endings.empty();
}

bool feature_unlocked_on_day(const RunState& run, const MetaProgress& meta, int day) {
  return !is_guided_first_run(run, meta) || run.day >= day;
}

bool is_action_banned(const RunState& run, std::string_view id) {
  // Asked of every button at every refresh: the test that is mostly false comes first.
  return run.flag_view(flag::banned_action) == id && run.difficulty == "绝望" && run.flag_today(flag::ban_day);
}

std::string temporary_lock_reason(const RunState& run, std::string_view key) {
  const int until = int(run.flag_int(flag::sealed_until_day, -1));
  if (run.flag_view(flag::sealed_location) == key && run.day <= until)
    return format_text(FMT_COMPILE("主管已封锁这里，{}天后才可能重新开放"), until - run.day + 1);
  return {};
}

std::string action_time_reason(const RunState& run, const ActionInfo& a) {
  if (a.on_the_hill && situation_modifier(run, "hill_closed", 0.0) > 0) return "暴雨封山";
  if (run.hour < a.from_hour || run.hour >= a.until_hour) return std::string(a.closed_text);
  return {};
}

namespace {

// Finished for the whole run: nothing more will come of it.
bool is_exhausted(const RunState& run, const ActionInfo& a) {
  if (a.once && run.flag_bool(*a.once)) return true;
  switch (a.exhausted) {
    case Exhausted::XiaomanTrust:
      return run.trust_of(Companion::Xiaoman) >= companion(Companion::Xiaoman).trust_max;
    case Exhausted::SkillMax: return run.stat(Stat::Skill) >= 100;
    case Exhausted::Never: break;
  }
  return false;
}

}  // namespace

bool is_action_completed(const RunState& run, const ActionInfo& a) {
  return is_exhausted(run, a) || (a.today && run.flag_today(*a.today));
}

bool is_daily_action_done(const RunState& run, const ActionInfo& a) {
  return !is_exhausted(run, a) && a.today && run.flag_today(*a.today);
}

std::string action_hint(const RunState& run, const MetaProgress& meta, const ActionInfo& a) {
  std::string out;
  append_action_hint(out, run, meta, a);
  return out;
}

void append_action_hint(std::string& out, const RunState& run, const MetaProgress& meta, const ActionInfo& a) {
  // A price is shown where the row has its note.
  const bool priced = a.refusal == Refusal::Treatment || a.refusal == Refusal::Bribe;
  const auto note = [&] {
    if (a.refusal == Refusal::Treatment) format_append(out, FMT_COMPILE("{}冥币"), price(run, meta, treatment()));
    else if (a.refusal == Refusal::Bribe) format_append(out, FMT_COMPILE("{}冥币"), bribe_price(run, meta));
    else out += a.note;
  };
  if (a.hours == 0) return note();
  append_number(out, a.hours);
  out += "小时";
  if (!priced && a.note.empty()) return;
  out += " · ";
  note();
}

bool is_location_locked(const RunState& run, const Location& l) {
  return (l.unlock_flag && !run.flag_bool(*l.unlock_flag)) || !temporary_lock_reason(run, l.key).empty();
}

void GameController::show_action_blocked(const std::string& message) {
  if (mobile_)
    show_event("暂时无法执行", message, {{"知道了", false, {}, CancelEvent{}}});
  else
    toast(message);
}

// --- the map and the location view ------------------------------------------------

void GameController::change_location(const std::string& key, bool announce) {
  const Location* l = find_location(key);
  if (!l) return;
  if (l->unlock_flag && !run_.flag_bool(*l->unlock_flag)) {
    show_action_blocked("这里被锁住了，请先寻找对应的钥匙或线索。");
    return;
  }
  if (const std::string reason = temporary_lock_reason(run_, key); !reason.empty()) {
    show_action_blocked(reason);
    return;
  }
  run_.current_location = key;
  for (const auto& c : COMPANIONS)
    if (c.location == key) run_.current_npc = std::string(c.key);
  show_location(*l);
  refresh_map_buttons();
  update_npc_panel();
  if (announce) log(format_text(FMT_COMPILE("\n[color=#9d3e43]你来到{}。[/color] {}"), l->key, l->hint));
}

void GameController::show_location(const Location& l) {
  GameLayer& g = screen_.game;
  g.location_title.assign(l.key);
  g.location_hint.assign(content::text(l.hint));
  format_into(g.location_scene_caption, FMT_COMPILE("现场 · {}"), content::text(l.scene));
  g.location_picture = PictureRegion{std::string(LOCATION_SHEET),
                                     ATLAS_CELL * (l.scene_index % 4),
                                     ATLAS_CELL * (l.scene_index / 4), ATLAS_CELL, ATLAS_CELL};
  // New presses in the buttons already there, keeping their buffers; the labels follow.
  g.action_buttons.resize(l.actions.size());
  const ActionRows rows(l);
  for (std::size_t i = 0; i < l.actions.size(); ++i) {
    Button& b = g.action_buttons[i];
    b.locked = false;
    b.tone = Tone::Plain;
    b.press = ActionPress{std::string(rows[i].id)};
  }
  fill_action_buttons(l);
  bump(LayerId::Game);
}

void GameController::refresh_map_buttons() {
  GameLayer& g = screen_.game;
  if (mobile_) {
    g.map_buttons.clear();  // phones have no map panel
    return;
  }
  // Refreshed after every step. A button comes down to whether the player stands there,
  // whether the place is locked and why it is sealed off: a move rewrites two of them.
  const auto& all = locations();
  const bool fresh = full_refresh_ || g.map_buttons.size() != all.size() || memo_.map.size() != all.size();
  g.map_buttons.resize(all.size());
  memo_.map.resize(all.size());
  bool found = false;
  const std::string_view sealed_key = run_.flag_view(flag::sealed_location);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Location& l = all[i];
    const bool here = !found && run_.current_location == l.key;
    found = found || here;
    std::string seal = l.key == sealed_key ? temporary_lock_reason(run_, l.key) : std::string();
    const bool lock = (l.unlock_flag && !run_.flag_bool(*l.unlock_flag)) || !seal.empty();
    memo_.map[i].update(fresh, {here, lock, std::move(seal)}, [&](bool here, bool lock, const std::string& seal) {
      Button& b = g.map_buttons[i];
      // "› 舍  员工宿舍 · 锁": where the player stands, the symbol, the name, the lock.
      b.text.assign(here ? "›" : " ");
      b.text += ' ';
      b.text += content::text(l.symbol);
      b.text += "  ";
      b.text += l.key;
      if (lock) b.text += " · 锁";
      b.enabled = !lock;
      if (!seal.empty()) b.tooltip = seal;
      else if (lock) b.tooltip = "尚未解锁：需要旧值班室钥匙";
      else b.tooltip.assign(content::text(l.scene));
      const auto* press = std::get_if<LocationPress>(&b.press);
      if (!press || press->key != l.key) b.press = LocationPress{std::string(l.key)};
    });
  }
  bump(LayerId::Game);
}

void GameController::refresh_action_buttons() {
  if (const Location* l = find_location(run_.current_location)) fill_action_buttons(*l);
}

void GameController::fill_action_buttons(const Location& l) {
  auto& buttons = screen_.game.action_buttons;
  const ActionRows rows(l);
  for (std::size_t i = 0; i < buttons.size() && i < l.actions.size(); ++i) {
    const ActionInfo& a = rows[i];
    Button& b = buttons[i];
    b.tooltip.clear();
    b.enabled = true;
    bool unavailable = true;
    b.text.assign(a.label);
    b.text += '\n';
    if (is_action_banned(run_, a.id)) {
      b.text += "今日禁令";
      b.tooltip = "绝望模式今日禁止该行动";
    } else if (const std::string reason = action_time_reason(run_, a); !reason.empty()) {
      b.text += reason;
      b.tooltip = "部分调查只会在特定时段出现";
    } else if (is_action_completed(run_, a)) {
      const bool daily = is_daily_action_done(run_, a);
      b.text += daily ? "今日已完成" : "支线/调查已完成";
      b.tooltip = daily ? "明天可以再次进行" : "该行动不会再产生新内容";
    } else {
      append_action_hint(b.text, run_, meta_, a);
      unavailable = false;
    }
    // On phones the tap still reaches the action, which then explains itself.
    if (unavailable && !mobile_) b.enabled = false;
  }
  bump(LayerId::Game);
}

void GameController::show_action_preview(const std::string& id) {
  const ActionInfo* a = find_action(id);
  if (!a) return;
  const std::string time_text = a->hours == 0 ? "不消耗时间" : format_text(FMT_COMPILE("{}小时"), a->hours);
  const std::string_view risk = a->risk == Risk::Alarm     ? "警报风险较高"
                                : a->risk == Risk::Anomaly ? "异常风险较高"
                                                           : "低风险";
  const std::string_view identity = identity_name(run_);
  const bool checked = identity == DANGEROUS_IDENTITY && a->dangerous;
  std::string hint;
  append_action_hint(hint, run_, meta_, *a);
  // Shown before every action: written whole, in one go.
  const std::string text = format_text(
      FMT_COMPILE("[font_size=22][b]{}[/b][/font_size]\n\n预计耗时：{}\n风险提示：{}\n身份影响：{}{}{}\n\n{}\n\n"
                  "执行后可能改变体力、警报、人物关系或路线准备。"),
      a->label, time_text, risk, checked ? "可疑员工进行此行动会触发检查" : identity, checked ? "" : " · ",
      checked ? std::string_view("") : identity_description(identity), hint);
  // The two choices are made where they go, not copied there.
  std::vector<EventChoice> choices;
  choices.reserve(2);
  choices.emplace_back("执行行动", false, std::string(), PerformAction{id});
  choices.emplace_back("暂不行动", false, std::string(), CancelEvent{});
  show_event("行动预览", text, std::move(choices));
}

}  // namespace greylamp
