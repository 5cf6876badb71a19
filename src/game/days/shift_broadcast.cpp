#include <fmt/format.h>

#include <array>
#include <string_view>

#include "days/daily_rolls.h"
#include "game_controller.h"

namespace greylamp {

namespace {

// The broadcast finds the player in the dormitory at 07:00, over the loudspeaker, so every
// answer is given from there.
struct AnswerLines {
  std::string_view id, help, ignore, exploit;
};

constexpr std::array<AnswerLines, 3> ANSWER_LINES{{
    {"missing_hands",
     "你在门背后的排班表上添了自己的床号，替纸扎三组顶下今晚那一班。同屋的人都看见了，谁也没说什么，但他们记住了。",
     "你翻过身，把脸埋进潮乎乎的被子里。喇叭又念了一遍缺人的事，你的沉默很快就被电流声吞掉了。",
     "你把三组缺岗的事写在条子上，塞进喇叭底下的铁皮信箱。主管的名册上，你的床号后面又多了一行字。"},
    {"sealed_pay",
     "你把保密书撕成两半，挨个床铺去提醒：别签，那枚指印不是自己按的。有几个人悄悄撕了自己那张，他们记住了是谁说的。",
     "你把保密书折好压在枕头底下，没签，也没扔。喇叭又念了一遍奖金的数目，你的沉默混进一屋子的咳嗽声里，没有人听见。",
     "你在那枚指印旁边补上签名，塞进喇叭底下的铁皮信箱。不一会儿，奖金从门缝底下推了进来，纸包上也按着你的指印。"},
    {"night_roll",
     "你冲着走廊喊了一声：“那个号病了，今晚不来。”喇叭里的守卫骂了一句，把这一页翻了过去。同屋的人谁也没说破，但他们记住了。",
     "你低着头，一声不吭。喇叭把那个号又念了两遍，没有人答应，就念下一个了。你的沉默被点名声盖了过去。",
     "你清了清嗓子，替那个空号答了一声“到”。喇叭里的守卫“嗯”了一声，在名册上添了一笔。那一笔，记在你的床位底下。"},
}};

const AnswerLines* answer_lines(std::string_view id) {
  for (const auto& a : ANSWER_LINES)
    if (a.id == id) return &a;
  return nullptr;
}

}  // namespace

void GameController::trigger_shift_broadcast() {
  if (run_.flag_int(flag::shift_broadcast_day, -1) == run_.day || run_.day == 1) return;
  const auto& all = shift_broadcasts();
  const ShiftBroadcastInfo& b = platform_.pick(all);
  run_.set_flag(flag::shift_broadcast_day, run_.day);
  const std::string id(b.id);
  show_event(fmt::format("班组广播 · {}", b.title), std::string(b.text),
             {{std::string(b.help), false, {}, ShiftBroadcast{id + "_help"}},
              {std::string(b.ignore), false, {}, ShiftBroadcast{id + "_ignore"}},
              {std::string(b.exploit), false, {}, ShiftBroadcast{id + "_exploit"}}});
}

void GameController::resolve_shift_broadcast(const std::string& value) {
  close_modal();
  const auto ends_with = [&](std::string_view suffix) {
    return value.size() >= suffix.size() && value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  const bool help = ends_with("_help");
  const bool ignore = !help && ends_with("_ignore");
  const std::string id = value.substr(0, value.rfind('_'));
  const AnswerLines* lines = answer_lines(id);
  if (help) {
    // Whatever its label says, helping always earns the same trust.
    change_district_value(flag::worker_trust, 6);
    if (id == "missing_hands") effect({{Stat::Stamina, -8}});
    if (id == "night_roll") change_district_value(flag::park_alert, 3);
    if (lines) log(fmt::format("[color=#65785f]{}[/color]", lines->help));
  } else if (ignore) {
    if (id == "sealed_pay") change_identity(-2, "回避封口奖金");
    if (lines) log(fmt::format("[color=#796b70]{}[/color]", lines->ignore));
  } else {
    if (id == "missing_hands") {
      change_district_value(flag::park_alert, -7);
      change_district_value(flag::worker_trust, -7);
    } else if (id == "sealed_pay") {
      gain_coins(90);
      change_district_value(flag::anomaly_gaze, 8);
    } else if (id == "night_roll") {
      change_identity(5, "回答夜班点名");
      change_district_value(flag::anomaly_gaze, 6);
    }
    if (lines) log(fmt::format("[color=#9d3e43]{}[/color]", lines->exploit));
  }
  end_step({});
}

}  // namespace greylamp
