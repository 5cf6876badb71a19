#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "actions/actions.h"
#include "actions/shops.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// Hours come from the same table the buttons and the dispatcher read, so the three never
// disagree; the hunger cost of those hours lands before the action's own cost.
void spend(GameController& g, const char* id, const StatChanges& cost = {}) {
  g.time(action_hours(id));
  if (!cost.empty()) g.effect(cost);
}

// True the first time only; the marker is written before the event opens, so closing the
// event without choosing still spends the investigation.
bool first_time(GameController& g, FlagKey marker) {
  if (g.run().flag_bool(marker)) return false;
  g.run().set_flag(marker, true);
  return true;
}

using Flags = std::vector<std::pair<FlagKey, json>>;

EventChoice choice(std::string label, StatChanges effects, std::string item, Flags flags,
                   std::string log) {
  EventChoice c(std::move(label));
  c.effects = std::move(effects);
  c.item = std::move(item);
  c.set_flags = std::move(flags);
  c.log = std::move(log);
  return c;
}

const Flags TIMING{{flag::timing, true}};
const Flags TRUTH{{flag::truth, true}};

}  // namespace

// --- 员工宿舍 -------------------------------------------------------------------------

void GameController::bed() {
  spend(*this, "bed", {{Stat::Stamina, -5}});
  if (!first_time(*this, flag::key)) return;
  add_item("生锈的小钥匙");
  log("[color=#796b70]你在床架的夹缝里摸到一把生锈的小钥匙，上面刻着“仓库04”。"
      "是废品仓库那只铁柜的编号。[/color]");
}

void GameController::pipe() {
  spend(*this, "pipe", {{Stat::Stamina, -5}});
  if (!first_time(*this, flag::pipe_examined)) return;
  log("[color=#765f72]床头的砖是松的。砖后面藏着一排铜管，通向每一张床。[/color]");
  show_event(
      "墙里的耳朵",
      "你顺着床头那道裂缝摸过去，有一块砖一推就动。抽出来，后面是一排细细的铜管，弯弯绕绕，"
      "每一根都通向一张床。\n\n"
      "你把耳朵凑近离你最近的那根。里面有人在说话，声音很低，很耐心。听了一会儿你才听出来，"
      "它在重复你几分钟前说过的话，一个字一个字，像在学。\n\n"
      "最粗的那根没有接床，一直拐进墙里。那头传来翻动名册的声音，还有主管说话的声音。",
      {choice("贴耳偷听主管谈话", {{Stat::Sanity, -6}}, "换班时刻表", TIMING,
              "[color=#765f72]你贴着铜管听了很久。主管在另一头核对换班的时刻，你一条一条抄进旧手机。"
              "放下铜管时，耳朵里还留着一个声音，正在学你呼吸。[/color]"),
       choice("用床单堵死管道", {{Stat::Yang, 3}}, "", Flags{{flag::pipe_blocked, true}},
              "[color=#65785f]你撕下半条床单，把每一根铜管都塞死，再把砖推回原处。宿舍一下子安静了。"
              "从今往后，异象不会那么容易找上你。[/color]")});
}

// --- 纸人工坊 -------------------------------------------------------------------------

void GameController::roster() {
  spend(*this, "roster", {{Stat::Stamina, -12}, {Stat::Sanity, -10}, {Stat::Pollution, 12}, {Stat::Suspicion, 15}});
  run_.set_flag(flag::truth, true);
  run_.set_flag(flag::roster_checked, true);
  log("[color=#796b70]你趁着换料的空当翻开员工名册。十二年前的那一页上，小满的名字后面盖着一枚红章："
      "“已完成”。印泥到现在还没有干。[/color]");
}

void GameController::swap_material() {
  spend(*this, "swap_material", {{Stat::Stamina, -16}, {Stat::Yang, -3}, {Stat::Suspicion, 12}});
  if (first_time(*this, flag::material_scheme)) {
    log("[color=#765f72]料架上的纸料，编号全是错的。[/color]");
    EventChoice sell = choice("把宣纸卖给外面的货郎", {{Stat::Pollution, 7}}, "", Flags{},
                              "你把那捆宣纸从后窗递出去。货郎数钱时没有抬头，指甲缝里全是黑浆。"
                              "接过冥币的时候，那些黑浆蹭到了你的手上。");
    sell.coins = 75;
    show_event(
        "编号错误的纸料",
        "你去料架搬今天的纸料。整捆的宣纸上贴着“废料”的标签，纸面细白，摸上去像人的手背。"
        "旁边那摞起皱发霉的次品，却盖着鲜红的“合格”章。\n\n"
        "编号全是错的。错得很整齐，像有人特意这样摆好，等着谁来动。\n\n"
        "走廊那头响起脚步，不快不慢，正朝工坊走来。你只来得及做一件事。",
        {std::move(sell),
         choice("替换今日要交的纸人", {{Stat::Sanity, -4}}, "", Flags{{flag::quota_relief, true}},
                "[color=#65785f]你抢在脚步进门前，把今天要交的纸人换成了好纸扎的那一批。"
                "脚步在门口停了停，又走远了。从今往后，完成指标会容易一些。[/color]")});
    return;
  }
  const int coins = run_.flag_bool(flag::quota_relief) ? 45 : 30;
  gain_coins(coins);
  effect({{Stat::Pollution, 3}});
  log(fmt::format("你再次偷换纸料，获得{}冥币，但手指沾上洗不掉的黑浆。", coins));
}

// --- 废品仓库 -------------------------------------------------------------------------

void GameController::warehouse() {
  spend(*this, "warehouse", {{Stat::Stamina, -14}, {Stat::Sanity, -5}, {Stat::Pollution, 4}});
  if (first_time(*this, flag::cutter)) {
    add_item("断线钳");
    log("[color=#765f72]你在报废纸人底下翻出一把断线钳。把它抽出来的时候，"
        "压在最上面的那个纸人睁开了一只眼睛。[/color]");
    return;
  }
  const int coins = int(30 * situation_modifier(run_, "scrap_income", 1.0));
  gain_coins(coins);
  log(fmt::format("你卖掉废料，获得 {} 冥币。", coins));
}

void GameController::locker() {
  spend(*this, "locker");
  if (!first_time(*this, flag::locker)) return;
  // The key is not used up; it stays in the bag.
  add_item("旧员工证");
  add_item("安神香");
  log("[color=#796b70]小钥匙在锁眼里转了三圈，铁柜才打开。里面躺着一张褪色的旧员工证，"
      "照片上的人很像小满；底下压着一捆安神香。[/color]");
}

void GameController::archive() {
  spend(*this, "archive", {{Stat::Stamina, -10}, {Stat::Sanity, -4}, {Stat::Suspicion, 8}});
  if (first_time(*this, flag::archive_searched)) {
    log("[color=#796b70]旧档案里，没有一张离职单。[/color]");
    show_event(
        "没有离职的人",
        "档案柜一排一排码到房梁。你一格一格地翻，翻了很久，没有找到一张离职单。\n\n"
        "每一份档案的最后一页，都只盖着两种章：“已转卖”，或者“已完成”。红印一样大，一样端正。\n\n"
        "最底下的抽屉里夹着一张运输路线图。图折了好几折，展开时，中间滑出一张寻人启事，纸边发黄。"
        "是十二年前的。",
        {choice("带走寻人启事", {{Stat::Sanity, -5}}, "寻人启事抄本", TRUTH,
                "[color=#796b70]你把寻人启事折好，贴身收起。启事上的名字不是小满，照片却是她。"
                "你盯着那张照片看了太久，眼睛一阵阵发酸。[/color]"),
         choice("抄下废料车路线", {}, "废料通道编号", TIMING,
                "[color=#65785f]你照着路线图，抄下清晨那辆废料车出园的通道编号，"
                "还有它经过大门的时刻。[/color]")});
    return;
  }
  gain_coins(20);
  log("你挑出几份无关紧要的旧档案，卖给收废纸的人。他按斤称，没有看上面的名字。");
}

// --- 镇上医馆 -------------------------------------------------------------------------

void GameController::diagnose() {
  spend(*this, "diagnose");
  if (!first_time(*this, flag::soul_diagnosed)) return;
  log("[color=#765f72]镜子里的你，抬头慢了半拍。[/color]");
  show_event(
      "镜中的病人",
      "医生没有问你哪里不舒服，只问你阳气还剩多少。你答不上来。医生把你领到那面半封着黄符的镜子前，"
      "让你对着没封住的那一半哈一口气。\n\n"
      "雾气散开。镜子里的你，胸口白了一片，是纸的颜色，一直白到锁骨。\n\n"
      "你抬起头。镜子里的人过了半拍，才跟着抬起头来。",
      {choice("让医生刮掉纸斑", {{Stat::Pollution, -8}, {Stat::Sanity, -5}}, "", Flags{},
              "医生拿一片竹篾贴着你的胸口慢慢刮。刮下来的不是皮屑，是一层薄薄的纸斑，"
              "落在铁盘里沙沙作响。你一直没敢低头看。"),
       choice("立刻重新封住镜子", {{Stat::Yang, 5}}, "", Flags{},
              "[color=#65785f]你抓起桌上的黄符，一张压一张按回镜面，直到镜子里什么也照不出来。"
              "胸口那股凉意慢慢退了。[/color]")});
}

// --- 后山乱葬岗 -----------------------------------------------------------------------

void GameController::hill() {
  const int stamina = run_.flag_text(flag::escape_plan) == "tunnel" ? -18 : -22;
  spend(*this, "hill", {{Stat::Stamina, stamina}, {Stat::Sanity, -10}, {Stat::Pollution, 10}});
  if (!first_time(*this, flag::tunnel)) return;
  log("[color=#765f72]你在无名碑后面拨开半人高的荒草，找到一条排水隧道。风从里面往外吹，"
      "带着一股潮湿的纸灰味。隧道的出口封着一层铁丝网，空手剪不开。[/color]");
}

void GameController::worship() {
  remove_item("安神香");
  spend(*this, "worship");
  const double m = situation_modifier(run_, "worship_bonus", 1.0);
  effect({{Stat::Sanity, int(18 * m)}, {Stat::Pollution, -int(12 * m)}, {Stat::Yang, int(6 * m)}});
  log("[color=#765f72]你在无名碑前点燃一支安神香。烟没有散开，贴着碑面往上爬。"
      "碑上慢慢显出一个名字。你不认识它，却知道那是小满母亲的名字。[/color]");
}

void GameController::gather() {
  spend(*this, "gather", {{Stat::Stamina, -9}, {Stat::Yang, -2}});
  if (first_time(*this, flag::grave_herbs)) {
    log("[color=#765f72]无名碑后面的白草，叶子上长着掌纹。[/color]");
    show_event(
        "墓碑后的白草",
        "无名碑后面长着一片白草，贴着碑根，一棵挨着一棵。草叶上的纹路弯弯曲曲，像摊开的掌纹，"
        "每一片都不一样。\n\n"
        "你拔起一棵。根须里缠着半只纸蝴蝶，颜色早就褪尽了，翅膀上还留着一道折痕，"
        "像是被人别在衣服上别了很久。",
        {choice("晒干制成安神香", {{Stat::Sanity, 5}}, "安神香", Flags{},
                "[color=#65785f]你把白草摊在碑顶晾干，搓成一束香。凑近闻一闻，心就静下来一些。[/color]"),
         choice("嚼碎草根恢复体力", {{Stat::Stamina, 24}, {Stat::Pollution, 5}}, "褪色的纸蝶", Flags{},
                "你把草根嚼碎咽下去，又苦又凉，腿上却有了力气。那半只纸蝶，你收进了口袋。")});
    return;
  }
  effect({{Stat::Satiety, 10}, {Stat::Pollution, 2}});
  log("[color=#65785f]你在坟边挖到几块能吃的草根，在衣服上擦净嚼了，勉强垫了垫肚子。[/color]");
}

// --- 园区大门 -------------------------------------------------------------------------

void GameController::bribe() {
  // The dispatcher has made sure the coins are there.
  run_.coins -= bribe_price(run_, meta_);
  spend(*this, "bribe", {{Stat::Suspicion, -12}});
  // The guard takes money once; this flag is what the patrol and the disguise plan ask for.
  if (!first_time(*this, flag::guard_bribed)) return;
  log("你把冥币塞进夜班守卫的手里。他看了看探照灯扫过的方向，收下了。");
  show_event(
      "守卫的价码",
      "夜班守卫没有把冥币揣进兜里。他把它们一枚一枚放进嘴里，含着，不嚼，也不咽。\n\n"
      "探照灯扫过来，又扫过去。他的腮帮鼓着，说话含含糊糊：“只答一个问题。问完就走。”",
      {choice("询问换岗的空窗", {}, "换班时刻表", TIMING,
              "[color=#65785f]守卫说，每次换岗，大门会空上整整十分钟，没有人看着。"
              "你把时刻记进了旧手机。[/color]"),
       choice("询问失踪员工的去向", {{Stat::Sanity, -6}}, "寻人启事抄本", TRUTH,
              "[color=#765f72]守卫没有回答。他从岗亭的抽屉里摸出一张寻人启事的抄本塞给你，是十二年前的。"
              "照片上的女孩，长着小满的脸。[/color]")});
}

// --- 废弃值班室 -----------------------------------------------------------------------

void GameController::guard_log() {
  spend(*this, "guard_log", {{Stat::Stamina, -8}, {Stat::Sanity, -4}, {Stat::Suspicion, 8}});
  if (!first_time(*this, flag::guard_log_read)) return;
  log("[color=#796b70]值班日志的最后一页，不是老陈的字。[/color]");
  show_event(
      "最后一班岗",
      "值班日志的纸页脆得一碰就掉渣。你翻到最后一页，字迹变了，一笔一画写得很用力：\n\n"
      "“让我父亲替我守在这里。这一班值完，我就能走了。”\n\n"
      "落款是老陈儿子的名字。再往后翻，下一页的签名换成了老陈。之后的每一页，都是老陈。\n\n"
      "日志底下压着一沓转卖记录，每一页的价目下面，都签着同一个名字。",
      {choice("带走完整转卖记录", {{Stat::Sanity, -4}}, "转卖记录", Flags{{flag::son_signature, true}},
              "[color=#796b70]你把整沓转卖记录卷起来带走。每一页的价目下面，都签着老陈儿子的名字。[/color]"),
       choice("只记下真相，留下证据", {{Stat::Yang, 3}}, "",
              Flags{{flag::truth, true}, {flag::son_signature, true}},
              "[color=#65785f]你只把最后那一页抄进旧手机，日志和记录都原样放回抽屉。"
              "真相你记下了，证据还留在它该在的地方。[/color]")});
}

void GameController::monitors() {
  spend(*this, "monitors", {{Stat::Stamina, -7}, {Stat::Sanity, -5}, {Stat::Suspicion, 6}});
  if (!first_time(*this, flag::monitor_replayed)) return;
  log("[color=#765f72]监视器回放的，是明天的大门。[/color]");
  show_event(
      "明天的监控",
      "你按下回放键。屏幕闪了几下，跳出园区大门的画面。右下角的时间是明天，22:00。\n\n"
      "探照灯是灭的。守卫们齐齐转过身，脸朝着工坊的方向，一动不动。\n\n"
      "大门外站着一个人，正对着镜头挥手。你凑近屏幕，认出了那是你自己。",
      {choice("记下守卫转身的时刻", {}, "换班时刻表", TIMING,
              "[color=#65785f]你一帧一帧地倒回去，记下守卫转身的那一刻。那个时刻，正好对得上换班。[/color]"),
       choice("追查画面中的自己", {{Stat::Pollution, 6}, {Stat::Sanity, -3}}, "", Flags{},
              "[color=#765f72]你把画面放大，再放大。屏幕里的你停下挥手，慢慢转过头，"
              "看向了镜头这一边。屏幕黑了，你的指尖沾着一层冰凉的纸灰。[/color]")});
}

void GameController::radio() {
  spend(*this, "radio", {{Stat::Yang, -4}, {Stat::Suspicion, 5}});
  if (!first_time(*this, flag::radio_answered)) return;
  log("[color=#765f72]废弃电台里，传来你自己的声音。[/color]");
  EventChoice answer = choice("回答：所有愿意走的人", {{Stat::Sanity, 4}, {Stat::Pollution, 4}}, "", Flags{},
                              "[color=#65785f]你对着话筒说：“所有愿意走的人。”那头沉默了很久，"
                              "回了一声“收到”。不知道为什么，你觉得小满、老陈和阿玉都听见了这句话。[/color]");
  answer.trust_of(Companion::Xiaoman) = 1;
  answer.trust_of(Companion::Laochen) = 1;
  answer.trust_of(Companion::Ayu) = 1;
  show_event(
      "来自下一班的呼叫",
      "电台的电源线早就烂了，指示灯却亮着。你戴上耳机，沙沙声里，有人在呼叫。\n\n"
      "是你自己的声音。它报出你的工号，一字不差，然后问：\n\n"
      "“这一次，你要带谁出去？”",
      {std::move(answer),
       choice("剪断电台电源", {{Stat::Yang, 6}}, "", Flags{{flag::pipe_blocked, true}},
              "[color=#65785f]你扯断电源线。沙沙声停了，耳机里最后一个字还没有说完。"
              "四下安静下来，异象也不那么容易找上你了。[/color]")});
}

void GameController::guard_locker() {
  spend(*this, "guard_locker", {{Stat::Stamina, -10}, {Stat::Pollution, 4}});
  run_.set_flag(flag::guard_locker_open, true);
  // The blackout can hand over the same card; there is only one.
  if (!has_item(run_, "沾血的门卡")) add_item("沾血的门卡");
  log("[color=#796b70]警械柜里没有一件武器。只有一张沾着干血、还能刷开门的门卡，"
      "和十五枚空弹壳。每一枚弹壳上都刻着一个员工的名字。[/color]");
}

}  // namespace greylamp
