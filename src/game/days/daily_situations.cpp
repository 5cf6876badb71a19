#include "days/daily_situations.h"


namespace greylamp {

const std::vector<DailySituation>& daily_situations() {
  static const std::vector<DailySituation> DAILY_SITUATIONS{
      {"inspection", "主管巡查", "主管亲自巡视园区，所有违规记录都会被放大。", {}, {{"suspicion_gain", 1.5}}},
      {"rain", "阴雨封山", "暴雨冲断后山土路，今天无法进入乱葬岗。", {{Stat::Yang, -5}}, {{"hill_closed", 1.0}}},
      {"urgent", "紧急订单", "工坊追加急单，工资提高，但工作更加消耗体力。", {},
       {{"work_income", 1.25}, {"work_stamina", 6.0}}},
      {"shortage", "食堂断粮", "补给车没有进村，食物涨价，帮厨能换到更多剩饭。", {},
       {{"food_price", 1.35}, {"kitchen_food", 1.35}}},
      {"restless", "纸人躁动", "没有画眼睛的纸人整夜转头，异象会更频繁。", {}, {{"event_chance", 0.18}}},
      {"black_market", "黑市开门", "废品商趁换岗进入园区，商品降价，废料更值钱。", {},
       {{"all_price", 0.82}, {"scrap_income", 1.5}}},
      {"brownout", "电路不稳", "灯光频繁熄灭，阳气消耗增加，但监听更不易被发现。", {{Stat::Yang, -4}},
       {{"event_chance", 0.08}, {"listen_safe", 1.0}}},
      {"clinic", "医馆义诊", "镇上医生进厂巡诊，治疗和药品价格下降。", {}, {{"medicine_price", 0.72}}},
      {"quiet", "安静班次", "主管整日没有露面，怀疑增长有所降低。", {}, {{"suspicion_gain", 0.65}}},
      {"ash", "焚化炉倒风", "纸灰倒灌进园区，污染增长更快，异常线索也更清晰。", {},
       {{"pollution_gain", 1.35}, {"event_chance", 0.1}}},
      {"payday", "阴间发薪日", "主管承诺今天完成工作的员工获得额外工资。", {}, {{"work_income", 1.15}}},
      {"procession", "送葬队进村", "纸钱从山路飘进厂区，祭拜效果增强，众人阳气不稳。", {{Stat::Yang, -3}},
       {{"worship_bonus", 1.5}}},
  };
  return DAILY_SITUATIONS;
}

StatChanges stat_changes(const std::vector<StatDelta>& deltas) {
  StatChanges out;
  for (const auto& d : deltas) out.emplace_back(d.stat, d.delta);
  return out;
}

const DailySituation* find_situation(std::string_view id) {
  for (const auto& s : daily_situations())
    if (s.id == id) return &s;
  return nullptr;
}

const DailySituation* current_situation(const RunState& run) {
  if (run.flag_int(flag::situation_day, -1) != run.day) return nullptr;
  return find_situation(run.flag_view(flag::daily_situation));
}

double situation_modifier(const RunState& run, std::string_view key, double fallback) {
  const DailySituation* s = current_situation(run);
  if (!s) return fallback;
  for (const auto& m : s->mods)
    if (m.key == key) return m.value;
  return fallback;
}

}  // namespace greylamp
