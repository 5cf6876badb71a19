#include "game_controller.h"

namespace greylamp {

void GameController::check_fail(int day_survived) {
  if (run_ended_) return;
  if (run_.stat(Stat::Suspicion) >= 100) {
    ending("名册上的新人", day_survived,
           "主管在名册上把你的名字挪进了“待处理”一栏。第二天清点时，你的床上已经坐着一个和你一模一样的纸人，"
           "它低着头，答应得比你还快。");
  } else if (run_.stat(Stat::Satiety) <= 0) {
    ending("空腹纸人", day_survived,
           "你倒在食堂门外，再也站不起来。等你醒来，身体已经轻得像一张纸，胃里空空的，"
           "从此以后，你永远都觉得饿。");
  } else if (run_.stat(Stat::Yang) <= 0) {
    ending("灯灭之后", day_survived,
           "走廊那盏灯在你面前灭了，再也没有亮起来。你走到镇上医馆，医生按住你的手腕，"
           "平静地告诉你：你的脉搏三天前就已经停了。");
  } else if (run_.stat(Stat::Sanity) <= 0) {
    ending("成为同事", day_survived,
           "你忽然听懂了纸人们在说什么。它们一直在等你。你高高兴兴地坐上那个空着的工位，"
           "拿起浆糊，再也没有想过离开。");
  } else if (run_.stat(Stat::Stamina) <= 0) {
    toast("你已筋疲力尽，必须休息");
  }
}

}  // namespace greylamp
