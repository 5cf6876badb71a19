#include <fmt/format.h>

#include <algorithm>

#include "core/difficulty.h"
#include "game_controller.h"

namespace greylamp {

namespace {

struct Incident {
  const char* id;
  std::vector<const char*> locations;
  const char* title;
  const char* body;
  std::vector<EventChoice> choices;
};

EventChoice incident_choice(const char* label, StatChanges effects, int coins, const char* item,
                            const char* log) {
  EventChoice c(label);
  c.effects = std::move(effects);
  c.coins = coins;
  if (*item) c.item = item;
  c.log = log;
  return c;
}

const std::vector<Incident>& incidents() {
  static const std::vector<Incident> INCIDENTS{
      {"hall_steps", {"员工宿舍", "废品仓库"}, "门外的脚步",
       "门外有脚步声，拖着地，一步一步挪过来。每挪近一步，门缝底下就多出几片剪下来的指甲。",
       {incident_choice("熄灯屏住呼吸", {{Stat::Sanity, -2}}, 0, "",
                        "你关了灯，屏住呼吸。脚步在门外停了很久，久到你以为天要亮了，才慢慢拖远。"),
        incident_choice("隔着门缝观察", {{Stat::Sanity, -8}, {Stat::Pollution, 5}}, 0, "黑色纸屑",
                        "你把眼睛贴上门缝。走廊里空无一人，只有一双纸糊的鞋，鞋尖朝着你的门。鞋边落着几片冰凉的黑纸屑。")}},
      {"extra_bowl", {"园区食堂"}, "多出来的一碗饭",
       "桌上多出一碗热饭，碗沿刻着你的床号。周围的人都低头喝粥，谁也没有往这边看。",
       {incident_choice("把饭吃掉", {{Stat::Satiety, 28}, {Stat::Pollution, 7}}, 0, "",
                        "饭很香，香得你一口接一口停不下来。吃完以后，你怎么也想不起家乡叫什么名字了。"),
        incident_choice("留给角落里的纸人", {{Stat::Sanity, 5}}, 20, "",
                        "你把碗推到角落里那个纸人面前。再回头时，碗空了，桌上压着20冥币。纸人朝你弯了弯腰。")}},
      {"roll_call", {"纸人工坊"}, "纸人点名",
       "工坊忽然停电。黑暗里有人开始点名，一个名字接一个名字。念到你的名字时，满屋的纸人一齐转过了头。",
       {incident_choice("按照规则闭眼", {{Stat::Sanity, -4}}, 0, "",
                        "你紧紧闭着眼，直到灯重新亮起。工位上多了一绺头发，黑得发亮，不是你的。"),
        incident_choice("故意报出假名", {{Stat::Pollution, 4}}, 25, "",
                        "你报了一个假名字。另一个纸人替你答了“到”。桌上多了25冥币——明天的工资，会少发一份。")}},
      {"dead_radio", {"废品仓库"}, "坏掉的收音机",
       "废料堆里一台没有电池的收音机自己响了起来，一遍又一遍地播着十二年前的寻人启事。",
       {incident_choice("记下寻人信息", {{Stat::Sanity, -5}}, 0, "寻人启事抄本",
                        "你把启事一字一句抄了下来。走失的女孩不叫小满，可广播里描述的那张照片，分明就是她。"),
        incident_choice("砸坏收音机", {{Stat::Stamina, -5}, {Stat::Sanity, 3}}, 0, "",
                        "你把收音机砸得粉碎。声音停了。可仓库更深处，有人用同样的语调把启事念完了。")}},
      {"mirror_breath", {"镇上医馆"}, "镜中的雾气",
       "诊室的镜子上浮起一层呵出来的雾气。屋里只有你一个人，而你正屏着呼吸。",
       {incident_choice("擦掉雾气", {{Stat::Sanity, -7}, {Stat::Pollution, 5}}, 0, "",
                        "你伸手擦开雾气。底下有一行字，是从镜子里面写的：你已经来过这里三次了。"),
        incident_choice("用布遮住镜子", {{Stat::Yang, 5}}, 0, "",
                        "你扯下一块布盖住镜子。一直埋头写方子的医生，第一次抬起头看了你一眼。")}},
      {"grave_bell", {"后山乱葬岗"}, "土里的铃铛",
       "脚下的土里传来细细的铃声，一下一下，正是小满常哼的那支童谣的节拍。",
       {incident_choice("徒手挖开泥土", {{Stat::Stamina, -12}, {Stat::Sanity, -6}}, 0, "褪色的纸蝶",
                        "你用手刨开湿土，指甲缝里塞满了泥。底下没有骨头，只有一只纸蝴蝶——小满戴过的那一只。"),
        incident_choice("装作没有听见", {{Stat::Sanity, -2}}, 0, "",
                        "你装作什么也没听见，转身下山。铃声一路跟着你，一直跟回了宿舍门口。")}},
  };
  return INCIDENTS;
}

}  // namespace

double random_event_chance(const RunState& run) {
  double chance = run.flag_bool(flag::pipe_blocked) ? 0.14 : run.flag_bool(flag::listen_pipe) ? 0.20 : 0.32;
  if (run.stat(Stat::Yang) < 30) chance += 0.15;
  if (run.stat(Stat::Pollution) >= 50) chance += 0.10;
  if (run.stat(Stat::Suspicion) >= 50) chance += 0.08;
  chance += difficulty_data(run.difficulty).event_bonus;
  chance += district_value(run, flag::anomaly_gaze) / 500.0;
  chance += situation_modifier(run, "event_chance", 0.0);
  if (has_relic(run, "无脸纸面")) chance += 0.08;
  return std::min(chance, 0.65);
}

void GameController::maybe_random_event(const std::string& action) {
  if (choice_open_ || dialogue_open_ || run_ended_ || action == "escape") return;
  if (platform_.uniform_real() > random_event_chance(run_)) return;
  std::vector<const Incident*> pool;
  for (const auto& i : incidents()) {
    const bool here = std::find_if(i.locations.begin(), i.locations.end(), [&](const char* l) {
                        return run_.current_location == l;
                      }) != i.locations.end();
    if (here && !run_.flag_bool(flag_random_event(i.id))) pool.push_back(&i);
  }
  if (pool.empty()) return;
  const Incident* i = platform_.pick(pool);
  run_.set_flag(flag_random_event(i->id), true);
  run_.set_flag(flag::resolving_random_event, true);
  show_event(i->title, i->body, i->choices);
}

}  // namespace greylamp
