#include "escape/route_events.h"

#include <fmt/format.h>

#include "escape/plans.h"
#include "game_controller.h"

namespace greylamp {

namespace {

struct Option {
  const char* label;
  StatChanges effects;
  std::vector<FlagKey> flags;
  const char* item = "";
  const char* remove_item = "";
  int cost = 0;
  int coins = 0;
  Trust trust{};
  const char* log = "";
};

EventChoice choice_of(const Option& o) {
  EventChoice c(o.label);
  c.effects = o.effects;
  for (const FlagKey key : o.flags) c.set_flags.emplace_back(key, true);
  c.item = o.item;
  c.remove_item = o.remove_item;
  c.cost = o.cost;
  c.coins = o.coins;
  c.trust = o.trust;
  c.log = o.log;
  return c;
}

RouteEvent event(std::string_view plan, std::string_view name, std::string_view text, const Option& a,
                 const Option& b) {
  return {plan, name, text, {choice_of(a), choice_of(b)}};
}

}  // namespace

const std::vector<RouteEvent>& route_events() {
  static const std::vector<RouteEvent> EVENTS{
      // 后山隧道
      event("tunnel", "隧道里的回声",
            "排水隧道里黑得伸手不见五指。你每走一步，身后就多响一下，总比你慢半拍。\n\n你停下，它也停下。",
            {"沿墙标记安全路线", {{Stat::Stamina, -6}}, {flag::route_tunnel_marks}, "", "", 0, 0, {},
             "你摸黑沿着墙根刻下记号，一步一刻。出来时指尖磨破了，可整条路已经刻在了墙上。"},
            {"追查多出来的脚步", {{Stat::Sanity, -6}}, {}, "黑色纸屑", "", 0, 0, {},
             "你转身去追那多出来的脚步。手电照过去，地上只有一小撮冰凉的黑色纸屑，像是有人在那里站了很久。"}),
      event("tunnel", "生锈的铁网",
            "隧道口的铁丝网后面还有一层，锈得发红。断线钳剪下去会很响，响得整座后山都听得见。",
            {"提前给钳口缠布", {}, {flag::route_tunnel_quiet}, "", "半瓶清水", 0, 0, {},
             "你把半瓶清水浇在布条上，一圈一圈缠紧钳口。湿布压住了声音，试着剪了一下，只有一声闷响。"},
            {"记下最薄的连接点", {{Stat::Skill, 3}}, {flag::route_tunnel_weak}, "", "", 0, 0, {},
             "你顺着铁网摸了一遍，找到几处锈得最薄的接头，一一记下。到时候只要三剪。"}),
      event("tunnel", "隧道另一端",
            "隧道尽头已经能看见夜色。出口外挂着一盏白灯笼，没有风，它却在轻轻地转，像在等人。",
            {"熄灭灯笼再撤离", {{Stat::Yang, -4}}, {flag::route_ready_bonus}, "", "", 0, 0, {},
             "你掐灭了灯笼。指尖烫出一个白印，冷得发麻。出口外重新黑下来，黑得干干净净。"},
            {"把灯笼留作路标", {{Stat::Pollution, 5}}, {flag::route_tunnel_beacon}, "", "", 0, 0, {},
             "你没有碰那盏灯笼。走出很远再回头，它还亮着，灯罩上慢慢显出一张没有画完的脸。"}),
      // 大门伪装
      event("disguise", "工牌上的旧照片",
            "旧员工证上的照片已经褪色。照片里的人，看着有点像小满。守卫只要多看一眼，就知道那不是你。",
            {"重新描画照片", {{Stat::Skill, 2}}, {flag::route_disguise_photo}, "", "", 0, 0, {},
             "你对着镜子，一笔一笔把照片描成自己的样子。描完的那张脸，看着比镜子里的你还像你。"},
            {"用纸灰做旧脸色", {{Stat::Pollution, 4}}, {flag::route_disguise_ash}, "", "", 0, 0, {},
             "你把纸灰抹在脸上，抹成在厂里熬了很多年的那种灰白。灰渗进了毛孔，洗了三遍还在。"}),
      event("disguise", "离厂口令",
            "夜班守卫换了规矩：离厂的人除了证件，还要报出当天的口令。口令每天一换，只在守卫之间传。",
            {"利用监听管道确认", {}, {flag::route_disguise_code}, "", "", 0, 0, {},
             "你贴着墙里的铜管听了半夜，终于听见换岗的守卫低声对上了口令。你把那两个字默念到像自己的名字一样熟。"},
            {"再塞给守卫80冥币", {}, {flag::route_disguise_code}, "", "", 80, 0, {},
             "你又往守卫手里塞了80冥币。他把冥币一枚一枚放进嘴里，含糊地报出了今天的口令。"}),
      event("disguise", "名册复核",
            "主管突然要复核名册：每个申请离厂的人都要对上档案。查出一个对不上的，整批作废。",
            {"伪造调离红章", {{Stat::Skill, 3}, {Stat::Suspicion, 4}}, {flag::route_ready_bonus}, "", "", 0, 0, {},
             "你照着旧档案上的印样刻了一枚调离红章，盖在离厂单上。印泥还没干，主管的脚步已经到了门口。"},
            {"背下旧员工经历", {{Stat::Sanity, -4}}, {flag::route_disguise_story}, "", "", 0, 0, {},
             "你把旧员工的履历背了一整夜：哪年进厂，在哪个组，扎过多少纸人。背到最后，你分不清哪些是他的，哪些是你的。"}),
      // 废料运输车
      event("waste", "废料车清单",
            "阿玉托人带话：废料车出园前要过磅。多出一个人的分量，磅秤上一眼就看得出来。",
            {"替换一捆湿纸", {{Stat::Stamina, -7}}, {flag::route_waste_weight}, "", "", 0, 0, {},
             "你连夜从车上搬下一捆浸透的湿纸，差不多正好是一个人的分量。两条胳膊酸得抬不起来。"},
            {"修改称重记录", {{Stat::Skill, 2}, {Stat::Suspicion, 4}}, {flag::route_waste_ledger}, "", "", 0, 0, {},
             "你在称重记录上改了一个数，又照原来的笔迹描了一遍。看不出来，可主管的本子上也许会多一个问号。"}),
      event("waste", "不能淋雨的纸心",
            "废料车是敞篷的，今夜有雨。阿玉的纸心一旦淋湿，里面折着的东西就会化开。",
            {"用油纸包好纸心", {}, {flag::route_waste_wrap}, "", "半瓶清水", 0, 0, {},
             "你倒空半瓶清水，剪开瓶身，和油纸一起把纸心裹了三层。它在里面轻轻跳了一下。"},
            {"让阿玉教你重新折叠", {}, {flag::route_waste_fold}, "", "", 0, 0, {0, 0, 1},
             "阿玉握着你的手，教你把纸心重新折了一遍，折得更紧、更小。她说，这样就算淋了雨，也还能记得一半。"}),
      event("waste", "焚化炉临检",
            "焚化炉那边来了临检：今晚的废料要先烧掉一半再出园。烧哪一半，看车上的编号。",
            {"把通道编号换到安全车", {{Stat::Suspicion, 6}}, {flag::route_ready_bonus}, "", "", 0, 0, {},
             "你趁乱把废料通道编号撕下来，贴到了不用进炉的那辆车上。有人看见了你，没有出声。"},
            {"制造短暂熄火", {{Stat::Yang, -5}}, {flag::route_waste_delay}, "", "", 0, 0, {},
             "你拔掉了炉边的一根电线。焚化炉熄了一刻钟，倒灌的冷风把你吹得直打寒战。临检拖到了明天。"}),
      // 万金赎身
      event("ransom", "主管的利息",
            "名册最后一页，你那笔债的数字又变了。利息涨得比工资快，每天醒来都多出一截。",
            {"接下高价急单", {{Stat::Stamina, -12}, {Stat::Suspicion, 5}}, {flag::route_ransom_jobs}, "", "", 0, 180, {},
             "你接下一张高价急单，一口气扎到后半夜。180冥币到手，指缝里的浆糊干成了壳。"},
            {"拒绝透支身体", {{Stat::Sanity, 4}}, {}, "", "", 0, 0, {}, "你把急单推了回去。债还在涨，可你今晚睡了一个整觉。"}),
      event("ransom", "缺角的冥币",
            "换岗的空档里，废品商又来了。这回他不收纸料，只收消息，给的都是缺了一角的冥币。",
            {"出售无关档案", {{Stat::Suspicion, 3}}, {flag::route_ransom_trade}, "", "", 0, 260, {},
             "你把几份无关紧要的旧档案卖给了废品商。他数给你260冥币，每一张都缺了一角。"},
            {"保留所有证据", {{Stat::Sanity, 5}}, {}, "", "", 0, 0, {},
             "你把档案原样收好，一份也没卖。废品商耸耸肩走了。至少还有些东西，没有被你换成钱。"}),
      event("ransom", "最后一次点数",
            "主管派人传话：愿意先交500冥币定金的人，可以提前点数，省得封厂那天挤在一起。",
            {"缴纳500冥币定金", {}, {flag::route_ready_bonus, flag::ransom_deposit}, "", "", 500, 0, {},
             "你数出500冥币交了上去。主管在名册上你的名字旁边画了一个小圈。定金能不能抵债，没有人告诉你。"},
            {"把钱继续藏在宿舍", {{Stat::Suspicion, 5}}, {flag::route_ransom_hidden}, "", "", 0, 0, {},
             "你把钱塞回床板底下。传话的人走之前，在你的床号上多看了一眼。"}),
      // 联合逃亡
      event("alliance", "谁负责断后",
            "检修侧门一次只能过一个人，最后一个人要留下来，把门从里面关上。没有人先开口。",
            {"由你负责最后关门", {}, {flag::route_alliance_lead}, "", "", 0, 0, {1, 1, 1},
             "你说最后那道门你来关。小满别过脸去，老陈点了点头，阿玉把一块干粮塞进你手里。"},
            {"抽签决定位置", {{Stat::Sanity, -3}}, {flag::route_alliance_lots}, "", "", 0, 0, {},
             "你们折了几张纸签，闭着眼睛抽。谁也没有把自己的签给别人看。"}),
      event("alliance", "不够分的口粮",
            "攒下来的口粮只够三个人吃一天。路上要走多久，谁也说不准。",
            {"提前准备公共口粮", {}, {flag::route_alliance_food}, "", "粗粮饼", 0, 0, {},
             "你把自己的粗粮饼掰开，分进公共的口粮袋。袋子轻得让人心慌，可至少是大家的。"},
            {"让最虚弱的人先吃", {{Stat::Satiety, -10}}, {flag::route_alliance_trust}, "", "", 0, 0, {},
             "你把自己那一份推给了最虚弱的人。肚子饿得发紧，可同伴看你的眼神变了。"}),
      event("alliance", "广播中的告密者",
            "喇叭突然响了：“你们当中，有人已经把一切报告给了主管。”之后再没有声音。",
            {"相信同伴并提前行动", {{Stat::Suspicion, 7}}, {flag::route_ready_bonus}, "", "", 0, 0, {},
             "你没有去猜是谁。你们把出发的准备提前了一天，动静大了些，主管也察觉到了什么。"},
            {"逐一核对每人的线索", {{Stat::Sanity, -5}}, {flag::route_alliance_check}, "", "", 0, 0, {},
             "你挨个核对每个人手里的线索，一条一条对过去，没有一条对不上。可那天夜里，谁都没有睡着。"}),
  };
  return EVENTS;
}

const RouteEvent* route_event(std::string_view plan, int stage) {
  int seen = 0;
  for (const auto& e : route_events())
    if (e.plan == plan && seen++ == stage) return &e;
  return nullptr;
}

bool route_event_due(const RunState& run) {
  if (!find_plan(run.flag_text(flag::escape_plan))) return false;
  const auto locked = run.flag_int(flag::route_locked_day, run.day);
  const auto stage = run.flag_int(flag::route_event_stage, 0);
  // One a morning even if the morning is played twice (a briefing read again after a load).
  return stage < 3 && run.day > locked && run.day >= locked + stage && !run.flag_today(flag::route_event_day);
}

void GameController::trigger_route_event() {
  if (!route_event_due(run_)) return;
  const std::string plan = run_.flag_text(flag::escape_plan);
  const int stage = int(run_.flag_int(flag::route_event_stage, 0));
  const RouteEvent* e = route_event(plan, stage);
  if (!e) return;
  run_.set_flag(flag::route_event_stage, stage + 1);
  run_.set_flag(flag::route_event_day, run_.day);
  show_event(fmt::format("{} · 准备{}/3", find_plan(plan)->name, stage + 1), std::string(e->text),
             choice_list(e->choices[0], e->choices[1]));
}

}  // namespace greylamp
