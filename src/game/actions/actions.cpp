#include "actions/actions.h"

#include "game_controller.h"

namespace greylamp {

namespace {

using G = GameController;
constexpr auto ALARM = Risk::Alarm;
constexpr auto ANOMALY = Risk::Anomaly;
constexpr auto LOW = Risk::Low;
constexpr auto NONE = Refusal::None;
constexpr auto NEVER = Exhausted::Never;
constexpr std::optional<FlagKey> NO_FLAG;
constexpr std::string_view EVENING = "17:00后开放";
constexpr std::string_view DUSK = "黄昏后开放";

}  // namespace

const std::vector<ActionInfo>& actions() {
  // id, label, note, hours, dangerous, risk, from, until, closed text, hill,
  // once, today, exhausted, refusal, min stamina, needed item, refusal text, handler
  static const std::vector<ActionInfo> ACTIONS{
      // 员工宿舍
      {"rest", "短暂休息", "每日次数有限", 2, false, LOW, 0, 24, "", false, NO_FLAG, NO_FLAG, NEVER,
       Refusal::RestLimit, 0, "", "今天的休息次数已经用完，继续休息也无法恢复体力。", &G::rest},
      {"talk", "与小满聊天", "", 1, false, LOW, 0, 24, "", false, NO_FLAG, flag::talk_xiaoman_day,
       Exhausted::XiaomanTrust, NONE, 0, "", "", &G::talk},
      {"bed", "检查床铺", "", 1, false, LOW, 0, 24, "", false, flag::key, NO_FLAG, NEVER, NONE, 0, "", "", &G::bed},
      {"pipe", "检查墙内管道", "", 1, false, ANOMALY, 0, 24, "", false, flag::pipe_examined, NO_FLAG, NEVER,
       NONE, 0, "", "", &G::pipe},
      // 纸人工坊
      {"work", "完成今日指标", "稳定收入", 4, false, LOW, 0, 24, "", false, NO_FLAG, flag::worked_day, NEVER,
       NONE, 0, "", "", &G::work},
      {"roster", "偷看员工名册", "", 2, true, ALARM, 0, 24, "", false, flag::roster_checked, NO_FLAG, NEVER,
       NONE, 0, "", "", &G::roster},
      {"practice", "练习扎纸", "提升收入", 2, false, LOW, 0, 24, "", false, NO_FLAG, flag::practice_day,
       Exhausted::SkillMax, Refusal::LowStamina, 13, "", "体力不足，无法继续练习。请先休息或使用恢复道具。",
       &G::practice},
      {"swap_material", "偷换纸料", "高风险高回报", 2, true, ALARM, 0, 24, "", false, NO_FLAG, NO_FLAG, NEVER,
       Refusal::LowStamina, 15, "", "体力不足，无法搬动整捆纸料。请先休息或使用恢复道具。", &G::swap_material},
      // 园区食堂
      {"food_shop", "购买食物与补给", "价格见货单", 0, false, LOW, 0, 24, "", false, NO_FLAG, NO_FLAG, NEVER,
       NONE, 0, "", "", &G::food_shop},
      {"kitchen", "帮厨换饭", "", 2, false, LOW, 0, 19, "食堂已经收工", false, NO_FLAG, NO_FLAG, NEVER, NONE,
       0, "", "", &G::kitchen},
      {"talk_ayu", "与阿玉交谈", "", 1, false, LOW, 0, 24, "", false, flag::ayu_ready, flag::talk_ayu_day,
       NEVER, NONE, 0, "", "", &G::talk_ayu},
      {"listen", "偷听守卫", "", 1, false, LOW, 17, 24, EVENING, false, flag::guard_listened, NO_FLAG, NEVER,
       NONE, 0, "", "", &G::listen},
      // 废品仓库
      {"warehouse", "翻找废料", "可能获得冥币", 2, false, ANOMALY, 0, 24, "", false, NO_FLAG, NO_FLAG, NEVER,
       NONE, 0, "", "", &G::warehouse},
      {"locker", "撬开铁柜", "需要钥匙", 2, false, LOW, 0, 24, "", false, flag::locker, NO_FLAG, NEVER,
       Refusal::NeedsItem, 0, "生锈的小钥匙", "钥匙也许藏在宿舍", &G::locker},
      {"archive", "翻查旧档案", "", 2, true, ALARM, 17, 24, EVENING, false, NO_FLAG, NO_FLAG, NEVER, NONE, 0, "",
       "", &G::archive},
      // 镇上医馆
      {"medicine_shop", "购买药品与符箓", "价格见药柜", 0, false, LOW, 0, 24, "", false, NO_FLAG, NO_FLAG,
       NEVER, NONE, 0, "", "", &G::medicine_shop},
      {"heal", "接受治疗", "", 3, false, LOW, 0, 24, "", false, NO_FLAG, NO_FLAG, NEVER, Refusal::Treatment,
       0, "", "治疗需要 {} 冥币，你还差 {} 冥币。", &G::heal},
      {"diagnose", "照魂诊断", "", 1, false, LOW, 0, 24, "", false, flag::soul_diagnosed, NO_FLAG, NEVER, NONE,
       0, "", "", &G::diagnose},
      // 后山乱葬岗
      // The climb is refused below its full cost even when the tunnel plan makes it cheaper.
      {"hill", "寻找逃生小路", "", 3, false, ANOMALY, 16, 24, DUSK, true, flag::tunnel, NO_FLAG, NEVER,
       Refusal::LowStamina, 22, "", "体力不足", &G::hill},
      {"worship", "祭拜无名碑", "需要香", 1, false, LOW, 16, 24, DUSK, true, NO_FLAG, NO_FLAG, NEVER,
       Refusal::NeedsItem, 0, "安神香", "你没有香", &G::worship},
      {"gather", "采集墓边草药", "", 2, false, LOW, 0, 24, "", true, NO_FLAG, NO_FLAG, NEVER, NONE, 0, "", "",
       &G::gather},
      // 园区大门
      {"watch", "观察守卫", "", 2, false, LOW, 0, 24, "", false, flag::guard_watched, NO_FLAG, NEVER, NONE, 0, "",
       "", &G::watch},
      {"talk_laochen", "与老陈交谈", "", 1, false, LOW, 0, 24, "", false, flag::laochen_ready,
       flag::talk_laochen_day, NEVER, NONE, 0, "", "", &G::talk_laochen},
      {"bribe", "贿赂夜班守卫", "", 1, false, LOW, 0, 24, "", false, flag::guard_bribed, NO_FLAG, NEVER,
       Refusal::Bribe, 0, "", "贿赂守卫需要 {} 冥币，你还差 {} 冥币。", &G::bribe},
      {"escape", "尝试逃离", "赎身需要大量冥币", 0, false, LOW, 0, 24, "", false, NO_FLAG, NO_FLAG, NEVER, NONE,
       0, "", "", &G::escape},
      // 废弃值班室
      {"guard_log", "翻查值班日志", "", 2, true, ALARM, 17, 24, EVENING, false, flag::guard_log_read, NO_FLAG,
       NEVER, NONE, 0, "", "", &G::guard_log},
      {"monitors", "回放监视器", "", 2, true, ALARM, 17, 24, EVENING, false, flag::monitor_replayed, NO_FLAG,
       NEVER, NONE, 0, "", "", &G::monitors},
      {"radio", "监听废弃电台", "", 1, true, ALARM, 16, 24, DUSK, false, flag::radio_answered, NO_FLAG, NEVER,
       NONE, 0, "", "", &G::radio},
      {"guard_locker", "打开警械柜", "", 2, false, LOW, 0, 24, "", false, flag::guard_locker_open, NO_FLAG,
       NEVER, NONE, 0, "", "", &G::guard_locker},
  };
  return ACTIONS;
}

const ActionInfo* find_action(std::string_view id) {
  for (const auto& a : actions())
    if (a.id == id) return &a;
  return nullptr;
}

int action_hours(std::string_view id) {
  const ActionInfo* a = find_action(id);
  return a ? a->hours : 0;
}

}  // namespace greylamp
