#include "actions/locations.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

const std::vector<Location>& locations() {
  static const std::vector<Location> LOCATIONS{
      {"员工宿舍", "舍", 0, "", "墙皮潮得发软，一碰就沙沙作响，像有人在里面翻纸。",
       "走廊尽头那盏灯从来没有熄过，十六张铁床排得整整齐齐。",
       {{"短暂休息", "rest", "2小时 · 每日次数有限"},
        {"与小满聊天", "talk", "1小时"},
        {"检查床铺", "bed", "1小时"},
        {"检查墙内管道", "pipe", "1小时"}}},
      {"纸人工坊", "纸", 1, "", "浆糊和红漆的味道混在一起，手指一沾就洗不干净。",
       "一排排没有画眼睛的纸人面朝工位站着，红漆还没干。",
       {{"完成今日指标", "work", "4小时 · 稳定收入"},
        {"偷看员工名册", "roster", "2小时"},
        {"练习扎纸", "practice", "2小时 · 提升收入"},
        {"偷换纸料", "swap_material", "2小时 · 高风险高回报"}}},
      {"园区食堂", "食", 2, "", "窗口只卖白粥，粥面上浮着一层细细的纸灰。",
       "空着的座位前摆着刚盛好的饭，热气还在往上冒。",
       {{"购买食物与补给", "food_shop", "价格见货单"},
        {"帮厨换饭", "kitchen", "2小时"},
        {"与阿玉交谈", "talk_ayu", "1小时"},
        {"偷听守卫", "listen", "1小时"}}},
      {"废品仓库", "仓", 3, "", "报废的纸人堆到房梁，有几个脸上贴着员工照片。",
       "箱子后面的缝隙里，一直有人在一页一页地翻东西。",
       {{"翻找废料", "warehouse", "2小时 · 可能获得冥币"},
        {"撬开铁柜", "locker", "2小时 · 需要钥匙"},
        {"翻查旧档案", "archive", "2小时"}}},
      {"镇上医馆", "医", 4, "", "医生从不问你哪里疼，只问你阳气还剩多少。",
       "诊台边立着一面镜子，一半被黄符封着。",
       {{"购买药品与符箓", "medicine_shop", "价格见药柜"},
        {"接受治疗", "heal", "3小时 · 90冥币"},
        {"照魂诊断", "diagnose", "1小时"}}},
      {"后山乱葬岗", "坟", 5, "", "每块无名碑下都压着一封没有寄出去的信。",
       "雾从山脚往坡上流，像在替谁找路。",
       {{"寻找逃生小路", "hill", "3小时"},
        {"祭拜无名碑", "worship", "1小时 · 需要香"},
        {"采集墓边草药", "gather", "2小时"}}},
      {"园区大门", "门", 6, "", "门外那条路看得见，却从没见谁走出去过。",
       "岗亭里挂着一把带血的钥匙，探照灯每十三秒扫过一次。",
       {{"观察守卫", "watch", "2小时"},
        {"与老陈交谈", "talk_laochen", "1小时"},
        {"贿赂夜班守卫", "bribe", "1小时 · 60冥币"},
        {"尝试逃离", "escape", "赎身需要大量冥币"}}},
      {"废弃值班室", "禁", 7, "old_guard_room", "十二年前就封了门，屋里的灰比外面冷。",
       "监视器还亮着，画面里是明天的园区。",
       {{"翻查值班日志", "guard_log", "2小时"},
        {"回放监视器", "monitors", "2小时"},
        {"监听废弃电台", "radio", "1小时"},
        {"打开警械柜", "guard_locker", "2小时"}}},
  };
  return LOCATIONS;
}

const Location* find_location(std::string_view key) {
  for (const auto& l : locations())
    if (l.key == key) return &l;
  return nullptr;
}

int action_hours(std::string_view id) {
  static constexpr std::array<std::pair<std::string_view, int>, 29> ACTION_HOURS{{
      {"rest", 2},      {"talk", 1},         {"talk_laochen", 1}, {"talk_ayu", 1},
      {"bed", 1},       {"work", 4},         {"roster", 2},       {"practice", 2},
      {"kitchen", 2},   {"escape", 0},       {"listen", 1},       {"warehouse", 2},
      {"locker", 2},    {"heal", 3},         {"hill", 3},         {"worship", 1},
      {"watch", 2},     {"food_shop", 0},    {"medicine_shop", 0}, {"pipe", 1},
      {"swap_material", 2}, {"archive", 2},  {"diagnose", 1},     {"gather", 2},
      {"bribe", 1},     {"guard_log", 2},    {"monitors", 2},     {"radio", 1},
      {"guard_locker", 2},
  }};
  for (const auto& [k, h] : ACTION_HOURS)
    if (k == id) return h;
  return 0;
}

bool is_dangerous_investigation(std::string_view id) {
  static constexpr std::array<std::string_view, 6> DANGEROUS{"roster",  "archive", "guard_log",
                                                             "monitors", "swap_material", "radio"};
  return std::find(DANGEROUS.begin(), DANGEROUS.end(), id) != DANGEROUS.end();
}

// --- availability -----------------------------------------------------------------

bool GameController::is_guided_first_run() const {
  return run_.difficulty == "生存" && meta_.unlocked_endings.empty();
}

bool GameController::feature_unlocked_on_day(int day) const {
  return !is_guided_first_run() || run_.day >= day;
}

bool GameController::is_action_banned(std::string_view id) const {
  return run_.difficulty == "绝望" && run_.flag_int("ban_day", -1) == run_.day &&
         run_.flag_text("banned_action") == id;
}

std::string GameController::temporary_lock_reason(std::string_view key) const {
  const int until = int(run_.flag_int("sealed_until_day", -1));
  if (run_.flag_text("sealed_location") == key && run_.day <= until)
    return fmt::format("主管已封锁这里，{}天后才可能重新开放", until - run_.day + 1);
  return {};
}

std::string GameController::action_time_reason(std::string_view id) const {
  const bool hill_trio = id == "hill" || id == "worship" || id == "gather";
  if (hill_trio && situation_modifier("hill_closed", 0.0) > 0) return "暴雨封山";
  if ((id == "listen" || id == "archive" || id == "guard_log" || id == "monitors") && run_.hour < 17)
    return "17:00后开放";
  if ((id == "hill" || id == "worship" || id == "radio") && run_.hour < 16) return "黄昏后开放";
  if (id == "kitchen" && run_.hour >= 19) return "食堂已经收工";
  return {};
}

bool GameController::is_action_completed(std::string_view id) const {
  const auto today = [&](const char* key) { return run_.flag_int(key, -1) == run_.day; };
  if (id == "talk") return run_.affection >= 3 || today("talk_xiaoman_day");
  if (id == "talk_laochen") return run_.flag_bool("laochen_ready") || today("talk_laochen_day");
  if (id == "talk_ayu") return run_.flag_bool("ayu_ready") || today("talk_ayu_day");
  if (id == "work") return today("worked_day");
  if (id == "practice") return run_.stat("技巧") >= 100 || today("practice_day");
  static constexpr std::array<std::pair<std::string_view, const char*>, 13> ONCE{{
      {"bed", "key"},
      {"roster", "roster_checked"},
      {"listen", "guard_listened"},
      {"locker", "locker"},
      {"hill", "tunnel"},
      {"watch", "guard_watched"},
      {"pipe", "pipe_examined"},
      {"diagnose", "soul_diagnosed"},
      {"bribe", "guard_bribed"},
      {"guard_log", "guard_log_read"},
      {"monitors", "monitor_replayed"},
      {"radio", "radio_answered"},
      {"guard_locker", "guard_locker_open"},
  }};
  for (const auto& [action, flag] : ONCE)
    if (action == id) return run_.flag_bool(flag);
  return false;
}

bool GameController::is_daily_action_done(std::string_view id) const {
  const auto today = [&](const char* key) { return run_.flag_int(key, -1) == run_.day; };
  if (id == "talk") return run_.affection < 3 && today("talk_xiaoman_day");
  if (id == "talk_laochen") return !run_.flag_bool("laochen_ready") && today("talk_laochen_day");
  if (id == "talk_ayu") return !run_.flag_bool("ayu_ready") && today("talk_ayu_day");
  if (id == "work") return today("worked_day");
  if (id == "practice") return run_.stat("技巧") < 100 && today("practice_day");
  return false;
}

void GameController::show_action_blocked(const std::string& message) {
  if (mobile_)
    show_event("暂时无法执行", message, {{"知道了", false, {}, CancelEvent{}}});
  else
    toast(message);
}

// --- the map and the location view ------------------------------------------------

bool GameController::is_location_locked(const Location& l) const {
  return (!l.unlock_flag.empty() && !run_.flag_bool(std::string(l.unlock_flag))) ||
         !temporary_lock_reason(l.key).empty();
}

void GameController::change_location(const std::string& key) {
  const Location* l = find_location(key);
  if (!l) return;
  if (!l->unlock_flag.empty() && !run_.flag_bool(std::string(l->unlock_flag))) {
    show_action_blocked("这里被锁住了，请先寻找对应的钥匙或线索。");
    return;
  }
  if (const std::string reason = temporary_lock_reason(key); !reason.empty()) {
    show_action_blocked(reason);
    return;
  }
  run_.current_location = key;
  if (key == "园区大门") run_.current_npc = "老陈";
  else if (key == "园区食堂") run_.current_npc = "阿玉";
  else if (key == "员工宿舍") run_.current_npc = "小满";
  show_location(*l);
  refresh_action_buttons();
  refresh_map_buttons();
  update_npc_panel();
  log(fmt::format("\n[color=#9d3e43]你来到{}。[/color] {}", l->key, l->hint));
}

void GameController::show_location(const Location& l) {
  GameLayer& g = screen_.game;
  g.location_title = std::string(l.key);
  g.location_hint = std::string(l.hint);
  g.location_scene_caption = fmt::format("现场 · {}", l.scene);
  g.location_picture = PictureRegion{"environments/location_atlas.png",
                                     ATLAS_CELL * (l.scene_index % 4),
                                     ATLAS_CELL * (l.scene_index / 4), ATLAS_CELL, ATLAS_CELL};
  g.action_buttons.clear();
  for (const auto& a : l.actions) {
    Button b;
    b.text = fmt::format("{}\n{}", a.label, a.hint);
    b.press = ActionPress{std::string(a.id)};
    g.action_buttons.push_back(std::move(b));
  }
  bump(LayerId::Game);
}

void GameController::refresh_map_buttons() {
  GameLayer& g = screen_.game;
  g.map_buttons.clear();
  if (mobile_) return;  // phones have no map panel
  for (const auto& l : locations()) {
    const bool locked = is_location_locked(l);
    Button b;
    b.text = fmt::format("{} {}  {}{}", run_.current_location == l.key ? "›" : " ", l.symbol, l.key,
                         locked ? " · 锁" : "");
    b.enabled = !locked;
    const std::string seal = temporary_lock_reason(l.key);
    b.tooltip = !seal.empty() ? seal : locked ? "尚未解锁：需要旧值班室钥匙" : std::string(l.scene);
    b.press = LocationPress{std::string(l.key)};
    g.map_buttons.push_back(std::move(b));
  }
  bump(LayerId::Game);
}

void GameController::refresh_action_buttons() {
  const Location* l = find_location(run_.current_location);
  if (!l) return;
  auto& buttons = screen_.game.action_buttons;
  for (std::size_t i = 0; i < buttons.size() && i < l->actions.size(); ++i) {
    const LocationAction& a = l->actions[i];
    Button& b = buttons[i];
    b.tooltip.clear();
    b.enabled = true;
    bool unavailable = true;
    if (is_action_banned(a.id)) {
      b.text = fmt::format("{}\n今日禁令", a.label);
      b.tooltip = "绝望模式今日禁止该行动";
    } else if (const std::string reason = action_time_reason(a.id); !reason.empty()) {
      b.text = fmt::format("{}\n{}", a.label, reason);
      b.tooltip = "部分调查只会在特定时段出现";
    } else if (is_action_completed(a.id)) {
      const bool daily = is_daily_action_done(a.id);
      b.text = fmt::format("{}\n{}", a.label, daily ? "今日已完成" : "支线/调查已完成");
      b.tooltip = daily ? "明天可以再次进行" : "该行动不会再产生新内容";
    } else {
      b.text = fmt::format("{}\n{}", a.label, a.hint);
      unavailable = false;
    }
    // On phones the tap still reaches the action, which then explains itself.
    if (unavailable && !mobile_) b.enabled = false;
  }
  bump(LayerId::Game);
}

void GameController::show_action_preview(const std::string& id, const std::string& label,
                                         const std::string& hint) {
  const int hours = action_hours(id);
  const std::string time_text = hours == 0 ? "不消耗时间" : fmt::format("{}小时", hours);
  const std::string risk = is_dangerous_investigation(id) ? "警报风险较高"
                           : (id == "hill" || id == "warehouse" || id == "pipe") ? "异常风险较高"
                                                                                 : "低风险";
  const std::string identity = identity_name();
  const std::string identity_note =
      identity == "可疑员工" && is_dangerous_investigation(id)
          ? "身份影响：可疑员工进行此行动会触发检查"
          : fmt::format("身份影响：{}", identity);
  show_event("行动预览",
             fmt::format("[font_size=22][b]{}[/b][/font_size]\n\n预计耗时：{}\n风险提示：{}\n{}\n\n{}\n\n"
                         "执行后可能改变体力、警报、人物关系或路线准备。",
                         label, time_text, risk, identity_note, hint),
             {{"执行行动", false, {}, PerformAction{id}}, {"暂不行动", false, {}, CancelEvent{}}});
}

}  // namespace greylamp
