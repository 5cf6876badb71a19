#include "companions/routes.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/difficulty.h"
#include "escape/plans.h"

namespace greylamp {

namespace {

using L = DialogueLine;

// Each companion keeps a voice: 小满 young and guarded, 老陈 short and worn out by waiting,
// 阿玉 careful and kind. None of them says what WORLD keeps open: her real name, his son's
// fate, what she is made of.
const std::vector<RouteChoice>& route_choices() {
  static const std::vector<RouteChoice> CHOICES{
      {RouteChoiceId::XiaomanLetter, Companion::Xiaoman, "没有地址的家书",
       "信封很轻，封口是用饭粒粘上的。收信人一栏只写着“妈”，没有地址。邮票上的日期是十二年前的，邮戳那一格却是空的，"
       "像从来没有寄出去过。\n\n小满双手捧着信，等你开口。",
       {"小满的家书"},
       {},
       {{{"答应替她送信", {}, 1, "你把家书贴身收好。小满低着头说了声谢谢，又伸手把你的被角掖平了。",
          "替我跟她说，我在这边有好好吃饭。", "warm"},
         {"问她为什么不自己送", {{Stat::Sanity, -4}}, 0,
          "你问她为什么不自己去送。小满愣了很久，像在想一件早就想不起来的事。信还是塞进了你手里，冰凉，潮得发软。",
          "我试过。每次走到大门口，天就亮了，我又躺回自己的床上。", "abnormal"}}}},

      {RouteChoiceId::LaochenKey, Companion::Laochen, "守了十二年的门",
       "老陈从钥匙串上卸下一把发黑的铜钥匙，在掌心里攥了很久。探照灯扫过岗亭，扫过他的脸，又扫了回去。\n\n"
       "他把钥匙递过来，手却没有松开。",
       {"旧值班室钥匙"},
       {flag::old_guard_room},
       {{{"答应去旧值班室看看", {}, 0,
          "你接过钥匙。老陈的手这才松开，像卸下了一样很重的东西。旧值班室的门，从今天起你能打开了。",
          "进去别开灯。看完就出来，别替他值班。", "alert"},
         {"劝他接受儿子不会回来", {{Stat::Sanity, -3}}, 0,
          "你说，十二年了，人不会回来了。老陈没有争，把钥匙放进你手里，转过身去看大门外的那条路。",
          "我知道。我就是不知道，不等了以后，该干什么。", "uneasy"}}}},

      {RouteChoiceId::LaochenTruth, Companion::Laochen, "重复的签名",
       "转卖记录摊在岗亭的小桌上。每一页是一个被卖到别的厂去的员工，价钱写得清清楚楚，经手人一栏签着同一个名字。\n\n"
       "老陈的手指停在那个名字上，指甲按得发白。",
       {"转卖记录"},
       {flag::son_signature},
       {{{"把记录交给老陈", {}, 1,
          "你把记录推到老陈面前。他一页一页地翻，翻完又从头翻了一遍，最后把记录折好，塞回你手里：“你拿着。我拿着，会烧了它。”",
          "十二年，我一直当他是被人带走的。", "uneasy"},
         {"指出主管一直在伪造签名", {{Stat::Suspicion, 5}}, 0,
          "你说，这些签名是主管一笔一笔伪造的。话音没落，探照灯在岗亭的窗上停了一拍。老陈把记录塞进你怀里，让你快走。",
          "这话别在大门口说。喇叭听得见。", "alert"}}}},

      {RouteChoiceId::LaochenFinal, Companion::Laochen, "最后一班岗",
       "老陈解下腰上那串钥匙，一把一把摘下来，挂回岗亭的钉子上，最后手里只剩一把最重的。\n\n"
       "喇叭还在一遍一遍地喊他回去交班。他把那把钥匙放进你手心。",
       {"大门总钥匙"},
       {flag::laochen_ready},
       {{{"邀请老陈一起离开", {}, 0,
          "你让他跟你们一起走。老陈没有答应，也没有拒绝，只是把岗亭的灯关了。黑暗里，你听见他在收拾东西。",
          "好。这回换我跟着别人走。", "warm"},
         {"请他替你拖住追兵", {}, 0,
          "你请他在最后替你拖住追兵。老陈点点头，把警棍挂回腰上，像十二年来的每一个晚上那样。",
          "守门我会。守了十二年，不差这一回。", "calm"}}}},

      {RouteChoiceId::AyuPipe, Companion::Ayu, "墙里的耳朵",
       "阿玉从围裙里摸出一张折了很多道的纸。摊开是宿舍的平面图，每一张床头都连着一根细线，细线最后汇到同一个地方。\n\n"
       "纸边被水浸过，字迹有些晕开了。",
       {"监听管道图"},
       {flag::listen_pipe},
       {{{"收下管道图", {}, 0, "你把管道图收进怀里。阿玉看着你收好，才把手在围裙上擦了擦，像要擦掉什么。",
          "睡觉的时候脸朝外。管口都在床头那一边。", "warm"},
         {"问她为何替你删记录", {}, 1,
          "你问她为什么要替你撕掉那几页。阿玉想了很久，说她也不知道，只是不想再听见有人在纸上被叫走。",
          "抄了那么多年，总想有一页，是替人留下来的。", "warm"}}}},

      {RouteChoiceId::AyuName, Companion::Ayu, "写着姓名的纸",
       "那张纸比手掌还小，一角压着一枚褪了色的红章。正面是阿玉的名字，墨迹新得像今天早上才写上去；背面一行小字："
       "如有破损，即行回收。\n\n她把纸递过来，又往回缩了半寸。",
       {"阿玉的姓名纸"},
       {flag::ayu_name_paper},
       {{{"替她保管姓名纸", {}, 0, "你把姓名纸夹进旧手机的壳里，贴身放好。阿玉摸了摸自己的手腕，像那里少了一根线。",
          "放在你那儿，我就不用每天早上去找它了。", "warm"},
         {"告诉她名字不等于命令", {}, 1,
          "你告诉她，名字只是名字，不是命令。阿玉把这句话小声念了一遍，又念了一遍，才把纸交到你手里。",
          "那……以后有人叫这个名字，我可以不答应吗？", "alert"}}}},

      {RouteChoiceId::AyuFinal, Companion::Ayu, "她自己的选择",
       "阿玉把一颗折成心形的纸放在你掌心，又塞给你一张写着编号的小纸条。纸心是温的，摸上去，像有什么在里面轻轻地跳。\n\n"
       "“别让它淋雨。”她说。",
       {"废料通道编号", "阿玉的纸心"},
       {flag::ayu_ready},
       {{{"带走她的纸心", {}, 0, "你把纸心和编号收好。阿玉送你到食堂后门，把门闩插上，没有再回头。",
          "我记得的事，都折在里面了。你走到哪儿，它就替我记到哪儿。", "warm"},
         {"坚持让她亲自带路", {{Stat::Suspicion, 6}}, 0,
          "你要她亲自带路。阿玉答应了。灶台那边有人看见你们在说话，主管的本子上又多了一行。",
          "好。那你得跟紧，废料车不等人。", "alert", flag::ayu_leads}}}},
  };
  return CHOICES;
}

// The chain of each route by the trust a talk reaches.
const std::vector<TalkScene>& talk_scenes() {
  static const std::vector<TalkScene> SCENES{
      {Companion::Xiaoman, 1, false, "xiaoman_1", std::nullopt, false, {}, SceneFinish::None, "", {}},
      {Companion::Xiaoman, 2, true, "xiaoman_letter", flag::letter, true, {}, SceneFinish::Choice, "",
       RouteChoiceId::XiaomanLetter},
      {Companion::Xiaoman, 0, false, "xiaoman_repeat_%d", std::nullopt, false, {}, SceneFinish::None, "", {}},

      {Companion::Laochen, 1, false, "laochen_1", std::nullopt, false, {}, SceneFinish::Item, "检修图残页", {}},
      {Companion::Laochen, 2, false, "laochen_key", std::nullopt, false, {}, SceneFinish::Choice, "",
       RouteChoiceId::LaochenKey},
      {Companion::Laochen, 3, false, "laochen_truth", flag::son_signature, false, {}, SceneFinish::Choice, "",
       RouteChoiceId::LaochenTruth},
      {Companion::Laochen, 4, false, "laochen_final", flag::laochen_ready, true, {}, SceneFinish::Choice, "",
       RouteChoiceId::LaochenFinal},

      {Companion::Ayu, 1, false, "ayu_1", std::nullopt, false, {{Stat::Satiety, 18}}, SceneFinish::None, "", {}},
      {Companion::Ayu, 2, false, "ayu_pipe", flag::listen_pipe, false, {}, SceneFinish::Choice, "",
       RouteChoiceId::AyuPipe},
      {Companion::Ayu, 3, false, "ayu_name", flag::ayu_name_paper, false, {}, SceneFinish::Choice, "",
       RouteChoiceId::AyuName},
      {Companion::Ayu, 4, false, "ayu_final", flag::ayu_ready, true, {}, SceneFinish::Choice, "",
       RouteChoiceId::AyuFinal},
  };
  return SCENES;
}

std::vector<DialogueLine> lines_of(std::string_view id, const RunState& run) {
  if (id == "xiaoman_1")
    return {L{"小满", "你昨晚睡得很沉。睡十六号床的人，头一晚都睡得很沉。", "uneasy"},
            L{"你", "十六号床有什么讲究？", "calm"},
            L{"小满", "没什么讲究。就是熄了灯以后，别数床。数到几都别数完，数完了，那张床就记住你了。", "abnormal"}};
  if (id == "xiaoman_letter")
    return {L{"小满", "你要是能出去……能帮我捎一封信吗？给我妈的。", "uneasy"},
            L{"你", "信封上没有地址。邮票也是十二年前的。", "calm"},
            L{"小满", "她认得我的字。你只管带出去，到了外面，她会收到的。", "warm"}};
  if (id == "xiaoman_repeat_%d") {
    const EscapePlan* plan = find_plan(run.flag_text(flag::escape_plan));
    const std::string last =
        plan ? fmt::format("你定的是{}吧？路是真的也会吃人。走的那天，别回头数人。", plan->name)
             : std::string("你现在还没有定下的出口吧。别急着找，路是真的也会吃人。");
    return {L{"小满", "给你留了半个饼，压在你枕头底下了。趁热……算了，它本来就是凉的。", "warm"},
            L{"你", "你自己不吃吗？", "calm"}, L{"小满", last, "uneasy"}};
  }
  if (id == "laochen_1")
    return {L{"老陈", "往后站。灯转过来了，别让它照着你的影子。", "alert"},
            L{"你", "你在这个门口守了多久？", "calm"},
            L{"老陈", "十二年。等一个人。……这半张图你拿着，大门底下那些老管子都画在上头。另外半张，我也没见过。", "uneasy"}};
  if (id == "laochen_key")
    return {L{"老陈", "我儿子十二年前进的厂。说是去顶一个班，天亮就回。", "uneasy"},
            L{"老陈", "那天晚上他从旧值班室出去，再没回来。那屋的钥匙我一直留着，自己没敢开。", "calm"},
            L{"你", "你是想让我进去看看？", "calm"}};
  if (id == "laochen_truth")
    return {L{"你", "园区一直在把员工卖到别的厂去。转卖记录上，每一页的经手人签的都是同一个名字。", "calm"},
            L{"老陈", "……谁的名字。", "alert"},
            L{"你", "是你儿子的名字。一页一页，全是。", "calm"}};
  if (id == "laochen_final")
    return {L{"广播", "爸，换班了。你回值班室去，替我再顶一个班。", "calm"},
            L{"老陈", "……是他的声音。十二年了，一个字都没变。", "abnormal"},
            L{"老陈", "他要是真在，不会叫我替他。替了这一班，就再也下不了岗了。", "uneasy"},
            L{"老陈", "不等了。这把是大门的总钥匙，你收着。走的那天，我给你开门。", "warm"}};
  if (id == "ayu_1")
    return {L{"阿玉", "坐这儿。灶上还剩一碗，没过窗口，不用记床号。", "calm"},
            L{"你", "这碗粥里没有纸灰。", "calm"},
            L{"阿玉", "我用井水淘了三遍米。窗口那一锅，是给名册上的人吃的。", "uneasy"},
            L{"阿玉", "慢慢吃。吃饱了的人，夜里不容易被叫走。", "warm"}};
  if (id == "ayu_pipe")
    return {L{"阿玉", "宿舍每一面墙里都埋着铜管，一根通一张床头。你夜里说的梦话，都有人在听。", "calm"},
            L{"你", "你怎么知道的？", "calm"},
            L{"阿玉", "以前是我抄的。一句一句抄进本子里，交上去。你来了以后的那几页，我撕掉了。", "uneasy"}};
  if (id == "ayu_name")
    return {L{"阿玉", "这张纸上写着我的名字。我每天早上都得看一遍，才想得起来今天该去哪儿。", "calm"},
            L{"你", "背面还有一行字。", "calm"},
            L{"阿玉", "“如有破损，即行回收。”……别念出声。", "alert"}};
  if (id == "ayu_final")
    return {L{"广播", "食堂阿玉，立即上报新员工去向。拒不上报者，送焚化炉回收。", "calm"},
            L{"阿玉", "他们在叫我。以前一叫，我的手就会自己去拿笔。", "uneasy"},
            L{"阿玉", "这回没有。你看，手在抖，可它没有动。", "alert"},
            L{"阿玉", "我不报。这是我自己选的——头一回。", "warm"}};
  return {};
}

bool low_yang(const RunState& run) { return run.stat(Stat::Yang) < 30; }
bool watched(const RunState& run) { return run.stat(Stat::Suspicion) >= 60; }
bool polluted(const RunState& run) { return run.stat(Stat::Pollution) >= 50; }
bool last_days(const RunState& run) { return run.day >= difficulty_data(run.difficulty).max_day - 2; }

}  // namespace

const RouteChoice& route_choice(RouteChoiceId id) {
  for (const auto& c : route_choices())
    if (c.id == id) return c;
  return route_choices().front();
}

EventChoice route_event_choice(const RouteChoice& choice, std::size_t option) {
  const RouteOption& o = choice.options[std::min<std::size_t>(option, 1)];
  EventChoice c(std::string(o.label));
  c.effects = o.effects;
  c.trust_of(choice.who) = o.trust;
  for (auto item : choice.items) c.items.emplace_back(item);
  for (const FlagKey key : choice.flags) c.set_flags.emplace_back(key, true);
  if (o.flag) c.set_flags.emplace_back(*o.flag, true);
  c.log = std::string(o.log);
  c.dialogue_response = DialogueLine{std::string(companion(choice.who).key), std::string(o.reply), std::string(o.mood)};
  return c;
}

const TalkScene* talk_scene(Companion who, int stage, int raised, const RunState& run) {
  for (const auto& s : talk_scenes()) {
    if (s.who != who) continue;
    if (s.trust != 0 && s.trust != (s.after_relic ? raised : stage)) continue;
    if (s.gate && s.flag && run.flag_bool(*s.flag)) continue;
    return &s;
  }
  return nullptr;
}

std::vector<DialogueLine> scene_lines(const TalkScene& scene, const RunState& run) { return lines_of(scene.id, run); }

std::string dialogue_id_of_day(std::string_view id, int day) {
  std::string out(id);
  if (const auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(day));
  return out;
}

std::string scene_dialogue_id(const TalkScene& scene, const RunState& run) { return dialogue_id_of_day(scene.id, run.day); }

std::string_view talk_log(Companion who) {
  switch (who) {
    case Companion::Xiaoman: return "你和小满聊了聊宿舍里的床位，也聊了出去以后想做什么。她说得很少，听得很认真。";
    case Companion::Laochen: return "你在岗亭边陪老陈站了一会儿。他说起旧值班室，说起十二年前的最后一班。";
    case Companion::Ayu: return "你在灶台边帮阿玉择菜。她说起墙里的管子、纸上的名字，也说起她自己想怎么选。";
  }
  return {};
}

const TrustRelic* trust_relic(Companion who) {
  static const std::array<TrustRelic, 2> RELICS{{
      {Companion::Xiaoman, "褪色纸蝶", flag::paper_butterfly_used, Stat::Sanity, {0, 4, 8},
       "[color=#765f72]褪色纸蝶在你口袋里扑了一下翅膀。小满的目光停在你的口袋上，像是认出了它。[/color]"},
      {Companion::Ayu, "温热纸心", flag::warm_heart_used, Stat::Yang, {0, 6, 12},
       "[color=#765f72]温热纸心在你怀里跳了一下。阿玉抬起头，看你的眼神不再像看一个生人。[/color]"},
  }};
  for (const auto& r : RELICS)
    if (r.who == who) return &r;
  return nullptr;
}

const MorningVisit* morning_visit(const RunState& run) {
  static const std::array<MorningVisit, 4> VISITS{{
      {"xiaoman_care_%d", "小满", "uneasy", "你的影子淡了，站在太阳底下都快看不见了。今天别上后山，也别去照医馆那面镜子。",
       &low_yang},
      {"laochen_warning_%d", "老陈", "alert", "主管今天问你的工号，问了三遍。不该去的地方，这几天少去。", &watched},
      {"ayu_warning_%d", "阿玉", "abnormal", "你袖子里的纸屑在喘气，你听见没有？去医馆看看，要不就烧一炷香。", &polluted},
      {"final_warning_%d", "小满", "uneasy", "倒数已经开始了。没准备好的路，到时候不会出现的。", &last_days},
  }};
  if (run.day <= 1 || run.flag_bool(flag_npc_visit_day(run.day))) return nullptr;
  for (const auto& v : VISITS)
    if (v.when(run)) return &v;
  return nullptr;
}

bool route_finished(const RunState& run, Companion who) {
  switch (who) {
    case Companion::Xiaoman: return run.trust_of(who) >= 3 && run.flag_bool(flag::truth);
    case Companion::Laochen: return run.trust_of(who) >= 4 && run.flag_bool(flag::laochen_ready);
    case Companion::Ayu: return run.trust_of(who) >= 4 && run.flag_bool(flag::ayu_ready);
  }
  return false;
}

std::string_view companion_goal(const RunState& run, Companion who) {
  switch (who) {
    case Companion::Laochen:
      return run.trust_of(who) >= 2 ? "调查老陈儿子的去向。" : "取得老陈信任，了解大门旧检修道。";
    case Companion::Ayu:
      return run.trust_of(who) >= 3 ? "帮助阿玉摆脱姓名纸的控制。" : "了解阿玉为什么总在暗中帮助员工。";
    case Companion::Xiaoman:
      return run.flag_bool(flag::letter) ? "替小满保管家书，调查她的身份。" : "收集工具与线索，在十五天内逃离。";
  }
  return {};
}

}  // namespace greylamp
