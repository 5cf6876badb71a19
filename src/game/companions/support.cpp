#include <fmt/format.h>

#include <algorithm>

#include "companions/routes.h"
#include "core/lists.h"
#include "events/park_rules.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// A favour a companion does once a day, paid for with the trust already earned.
struct Favour {
  Companion who;
  std::string_view label;
  std::string_view locked_reason;
};

constexpr Favour FAVOURS[] = {
    {Companion::Xiaoman, "小满 · 藏起夜巡痕迹", "小满还不够信任你，需要至少1点信任。"},
    {Companion::Laochen, "老陈 · 解开一处封锁", "老陈还不够信任你，需要至少1点信任。"},
    {Companion::Ayu, "阿玉 · 甄别一条园区规则", "阿玉还不够信任你，需要至少1点信任。"},
};

// One secret in hand and what spending it does. Every trade tests its condition again
// when it is carried out: the menu may be older than the bag.
struct SecretTradeInfo {
  std::string_view id;
  std::string_view label;
  std::string_view needs_item;  // held, and used up unless `keeps_item`
  bool keeps_item;
  bool needs_timing;
  int coins;
  StatChanges effects;
  Trust trust;
  std::vector<std::pair<FlagKey, bool>> flags;
  int park_alert;
  int worker_trust;
  std::string_view log;
};

const std::vector<SecretTradeInfo>& secret_trades() {
  static const std::vector<SecretTradeInfo> TRADES{
      {"sell_record", "卖出转卖记录 · 获得260冥币", "转卖记录", false, false, 260, {{Stat::Suspicion, 7}}, {},
       {{flag::record_sold, true}}, 10, -10,
       "[color=#9d3e43]换岗的空档里，废品商把转卖记录对着灯看了很久，数给你260冥币。他走前说，上面总会有人因此丢掉名字。[/color]"},
      {"give_record", "交给老陈 · 信任＋1", "转卖记录", false, false, 0, {}, {0, 1, 0},
       {{flag::son_signature, true}, {flag::commitment_laochen, true}}, 0, 6,
       "[color=#65785f]老陈接过转卖记录，把每一页都抚平，锁进岗亭的抽屉。他说，要是有人来查，他替你作证。[/color]"},
      {"give_notice", "把寻人启事交给小满 · 信任＋1", "寻人启事抄本", false, false, 0, {}, {1, 0, 0},
       {{flag::truth, true}, {flag::commitment_xiaoman, true}}, 0, 5,
       "[color=#65785f]小满把寻人启事翻过来，盯着照片背面的日期看了很久。她没有说那个名字是谁，只是把启事折好，压在了自己枕头底下。[/color]"},
      {"sell_timing", "向主管泄露换班时间 · 怀疑－18", "", false, true, 0, {{Stat::Suspicion, -18}}, {},
       {{flag::timing, false}, {flag::timing_sold, true}}, -12, -6,
       "[color=#9d3e43]你把换班的时刻报给了主管。主管在本子上画了个圈：今晚就把大门的空窗补上。你身上的怀疑轻了，那条缝也没了。[/color]"},
      {"crosscheck_timing", "交叉核对监听图与换班表 · 获得可靠情报", "监听管道图", true, true, 0, {}, {},
       {{flag::verified_shift, true}}, -5, 3,
       "[color=#65785f]你把监听管道图和换班的记录摆在一起，一条一条对过去。真正的换班时刻对上了，有一条消息是故意放给你听的假话。[/color]"},
  };
  return TRADES;
}

const SecretTradeInfo* find_trade(std::string_view id) {
  for (const auto& t : secret_trades())
    if (t.id == id) return &t;
  return nullptr;
}

bool trade_possible(const RunState& run, const SecretTradeInfo& t) {
  return (t.needs_item.empty() || has_item(run, t.needs_item)) && (!t.needs_timing || run.flag_bool(flag::timing));
}

}  // namespace

std::vector<std::string_view> possible_secret_trades(const RunState& run) {
  std::vector<std::string_view> ids;
  for (const auto& t : secret_trades())
    if (trade_possible(run, t)) ids.push_back(t.id);
  return ids;
}

void GameController::show_npc_support_menu() {
  if (run_.flag_today(flag::npc_support_day)) {
    toast("今天已经请求过一名同伴协助");
    return;
  }
  std::vector<EventChoice> choices;
  for (const Favour& f : FAVOURS) {
    const bool locked = run_.trust_of(f.who) < 1;
    choices.push_back({std::string(f.label), locked, locked ? std::string(f.locked_reason) : std::string(),
                       NpcSupport{std::string(companion(f.who).id)}});
  }
  choices.push_back({"返回任务记录", false, {}, TaskSection{"people", true}});
  show_event("请求同伴协助", "每天只能请求一名同伴。协助会消耗他们替你承担风险的机会，因此需要一定信任。",
             std::move(choices));
}

void GameController::resolve_npc_support(const std::string& id) {
  if (run_.flag_today(flag::npc_support_day)) {
    toast("今天已经请求过同伴协助");
    return;
  }
  const CompanionInfo* who = nullptr;
  for (const auto& c : COMPANIONS)
    if (c.id == id) who = &c;
  // A trust too low is a locked choice; a press that reaches here anyway changes nothing.
  if (!who || run_.trust_of(who->who) < 1) return;
  run_.set_flag(flag::npc_support_day, run_.day);
  close_modal();
  switch (who->who) {
    case Companion::Xiaoman:
      run_.set_flag(flag::xiaoman_patrol_cover_day, run_.day);
      effect({{Stat::Suspicion, -6}});
      log("[color=#65785f]小满趁没人注意，把你的床牌摘下来，挂到了一张空床上。今晚夜巡数到你的床位时，那里只会有一床叠好的被子。[/color]");
      show_dialogue(fmt::format("support_xiaoman_{}", run_.day),
                    {{"小满", "要是有人问，你就说一直睡在门边那张床，睡得很死，什么都没听见。别多说一个字。", "uneasy"}});
      break;
    case Companion::Laochen:
      run_.erase_flag(flag::sealed_location);
      run_.erase_flag(flag::sealed_until_day);
      effect({{Stat::Suspicion, 2}});
      log("[color=#8a6028]老陈用一把磨秃了的旧钥匙，打开了被封住的侧门。他说，门是开了，可夜巡会记住这一回。[/color]");
      show_dialogue(fmt::format("support_laochen_{}", run_.day),
                    {{"老陈", "进去以后，别碰墙上那个电闸。灯一亮，外头就知道门开过了。", "alert"}});
      break;
    case Companion::Ayu: {
      std::vector<std::string> open;
      for (const auto& rule : run_.flag_list(flag::known_rules))
        if (find_rule(rule) && !run_.flag_bool(flag_rule_verified(rule)) && !run_.flag_bool(flag_rule_false(rule)))
          open.push_back(rule);
      if (open.empty()) {
        effect({{Stat::Yang, 6}});
        log("[color=#65785f]阿玉把旧记录翻了一遍，没有找到新的谎言。她端来一碗热汤，看着你喝完才让你走。[/color]");
      } else {
        const std::string rule = platform_.pick(open);
        verify_rule(rule);
        log(fmt::format("阿玉替你从旧记录中核对了规则“{}”。", find_rule(rule)->title));
      }
      break;
    }
  }
  end_step({});
}

void GameController::show_secret_trade_menu() {
  std::vector<EventChoice> choices;
  for (const auto id : possible_secret_trades(run_)) {
    const SecretTradeInfo& t = *find_trade(id);
    choices.push_back({std::string(t.label), false, {}, SecretTrade{std::string(t.id)}});
  }
  if (choices.empty()) choices.push_back({"暂时没有可处理的秘密", false, {}, CancelEvent{}});
  choices.push_back({"返回任务记录", false, {}, TaskSection{"secrets", true}});
  show_event("处理秘密", "每一份秘密都能换来帮助，也可能切断一条退路。交易完成后无法撤销。", std::move(choices));
}

void GameController::resolve_secret_trade(const std::string& id) {
  close_modal();
  const SecretTradeInfo* t = find_trade(id);
  if (t && trade_possible(run_, *t)) {
    if (!t->needs_item.empty() && !t->keeps_item) remove_item(std::string(t->needs_item));
    if (t->coins) gain_coins(t->coins);
    if (!t->effects.empty()) effect(t->effects);
    for (const auto& c : COMPANIONS)
      if (const int add = t->trust[std::size_t(c.who)])
        run_.trust_of(c.who) = std::min(c.trust_max, run_.trust_of(c.who) + add);
    for (const auto& [key, value] : t->flags) run_.set_flag(key, value);
    if (t->park_alert) change_district_value(flag::park_alert, t->park_alert);
    if (t->worker_trust) change_district_value(flag::worker_trust, t->worker_trust);
    log(std::string(t->log));
  }
  end_step({});
}

}  // namespace greylamp
