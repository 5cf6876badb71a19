#include <fmt/format.h>

#include "actions/locations.h"
#include "core/difficulty.h"
#include "days/daily_situations.h"
#include "escape/plans.h"
#include "game_controller.h"
#include "narrative/story_content.h"
#include "screens/markup.h"
#include "screens/label_text.h"

namespace greylamp {

void GameController::show_daily_intro() {
  const Chapter& chapter = StoryContent::chapter_for_day(run_.difficulty, run_.day);
  const Difficulty& d = difficulty_data(run_.difficulty);
  std::vector<std::string> pages(chapter.pages.begin(), chapter.pages.end());
  std::string broadcast =
      format_text(FMT_COMPILE("[center][b]第 {:02d} 天 / {}[/b][/center]\n\n今日指标：{}"), run_.day, d.max_day,
                  daily_order_text(run_));
  if (const DailySituation* s = current_situation(run_))
    format_append(broadcast, FMT_COMPILE("\n今日局势：{}\n{}"), s->name, s->text);
  if (run_.difficulty == "绝望" && run_.flag_int(flag::ban_day, -1) == run_.day) {
    // The name comes back from the save file: shown as the words it is, never as markup.
    const std::string ban = run_.flag_text(flag::ban_name);
    format_append(broadcast, FMT_COMPILE("\n今日禁令：{}"), ban.empty() ? "无" : markup_literal(ban));
  }
  if (const std::string trait = run_trait_text(run_); !trait.empty())
    format_append(broadcast, FMT_COMPILE("\n本轮特质：{}"), trait);
  if (run_.day >= d.max_day) {
    const EscapePlan* plan = find_plan(run_.flag_text(flag::escape_plan));
    if (plan && escape_requirements_met(run_) && escape_window_open(run_))
      broadcast += fmt::format(
          "\n\n[font_size=24][color=#9d3e43]最后一天：{}已就绪。请从“任务 → 逃生”立即执行，或前往园区大门尝试逃离。结束今天不会自动通关。[/color][/font_size]",
          plan->name);
    else
      broadcast += "\n\n[color=#9d3e43]最后一天：今天结束前必须主动执行逃生，否则会直接失败。[/color]";
  }
  pages.push_back(broadcast);
  show_story_pages(std::string(chapter.title), std::move(pages), "day_start");
}

void GameController::finish_daily_intro() {
  log(format_text(FMT_COMPILE("\n[color=#9d3e43]第{}天开始。[/color] 今日指标：{}"), run_.day, daily_order_text(run_)));
  trigger_story_day();
  if (!choice_open_) trigger_active_npc_dialogue();
  if (!choice_open_ && !dialogue_open_) trigger_route_event();
  if (feature_unlocked_on_day(run_, meta_, 3) && !choice_open_ && !dialogue_open_) trigger_shift_broadcast();
  end_step({});
}

void GameController::trigger_story_day() {
  const Difficulty& d = difficulty_data(run_.difficulty);
  if (run_.day == 3 && !run_.flag_bool(flag::day3_inspection)) {
    run_.set_flag(flag::day3_inspection, true);
    // The doll hidden is the one from the workshop: without it there is nothing to hide.
    const bool holds_doll = has_item(run_, "无脸纸人");
    EventChoice hide("把无脸纸人藏到空床", !holds_doll, holds_doll ? "" : "你的背包里没有无脸纸人。");
    hide.remove_item = "无脸纸人";
    hide.effects = {{Stat::Sanity, -5}, {Stat::Pollution, 4}};
    hide.item = "清点红章";
    hide.log = "你把无脸纸人塞进那张空床，替它掖好被角。主管的声音数到十六，满意地停了停。一只手越过你的头顶，在床头铁牌上按了一个红章。"
               "红印泥蹭到你手背上，怎么也搓不掉。";
    EventChoice deaf("假装没有听见自己的名字");
    deaf.effects = {{Stat::Yang, -8}};
    deaf.log = "你低着头，任由那个名字在宿舍里回荡了三遍。没有人答应。"
               "主管的脚步在你的床位旁边停了很久，寒气顺着床板渗进了你的骨头。";
    show_event("第三天 · 第一次清点",
               "你低着头，只听见主管的脚步一张床一张床地挪过去。宿舍里住着十五个人，那个声音却一张一张数出了十六张床。\n\n"
               "名册念到最后一个名字时，整间宿舍都安静下来——那是你的真名。"
               "靠墙那张空床上，不知什么时候坐着一个没有脸的纸人。",
               choice_list(std::move(hide), std::move(deaf)));
    return;
  }
  if (run_.day == d.blackout_day && !run_.flag_bool(flag::day7_blackout)) {
    run_.set_flag(flag::day7_blackout, true);
    run_.set_flag(flag::timing, true);
    EventChoice note("记下停电时刻");
    note.effects = {{Stat::Sanity, -5}};
    note.item = "换班时刻表";
    note.log = "你借着走廊应急灯的红光，把停电的时刻和守卫换班的时刻抄在一起。"
               "两行数字之间，正好空出十分钟。";
    EventChoice help("帮助走廊里的伤员");
    help.effects = {{Stat::Stamina, -12}, {Stat::Yang, -5}};
    help.item = "沾血的门卡";
    help.log = "你把走廊里的伤员拖回床边。他攥着一张沾血的门卡，塞进你手里就不再动了。"
               "门卡还带着体温，也还能用。";
    show_event(fmt::format("第{}天 · 全厂停电", run_.day),
               "半夜，整座园区的灯同时灭了。黑暗里有人在跑，脚步声从走廊一头冲到另一头，"
               "接着是两声枪响，然后有人开始哼一首很慢的摇篮曲。\n\n"
               "灯再亮起来的时候，隔壁宿舍已经空了，床铺叠得整整齐齐，像从来没有人住过。",
               choice_list(std::move(note), std::move(help)));
    return;
  }
  if (run_.day == d.purge_day && !run_.flag_bool(flag::day12_purge)) {
    run_.set_flag(flag::day12_purge, true);
    EventChoice tell("告诉所有人你的逃生计划");
    tell.effects = {{Stat::Sanity, 8}};
    tell.trust_of(Companion::Xiaoman) = 1;
    tell.trust_of(Companion::Laochen) = 1;
    tell.trust_of(Companion::Ayu) = 1;
    tell.log = "你把计划挨个说了出来。宿舍里，小满攥紧了衣角；岗亭里，老陈没说话，只是点了点头；灶台边，阿玉把一张叠好的纸塞进你手心。"
               "从今晚起，你们是一起走的人了。";
    EventChoice hide("继续隐瞒，避免计划泄露");
    hide.effects = {{Stat::Sanity, -5}};
    hide.coins = 80;
    hide.log = "你什么也没说。枕头底下不知什么时候多了一个红纸包，包着80冥币，纸上是主管的字：“配合清点，另有奖励。”"
               "那几枚冥币沉得发烫。";
    show_event(fmt::format("第{}天 · 封厂通知", run_.day),
               "广播宣布封厂日期提前。所有没有完成指标的员工，封厂当天统一送往焚化炉“调岗”。\n\n"
               "宿舍里没有人说话。小满在收拾一个很小的包袱。大门的岗亭里，老陈把钥匙串挂回了腰上；"
               "食堂的灶台边，阿玉把什么东西折了又折。他们都在准备离开。",
               choice_list(std::move(tell), std::move(hide)));
  }
}

}  // namespace greylamp
