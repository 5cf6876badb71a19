#include "game_controller.h"

namespace greylamp {

void GameController::check_fail() {
  if (screen_.ending.visible) return;
  if (run_.stat("怀疑") >= 100) {
    ending("名册上的新人",
           "主管在名册上把你的名字挪进了“待处理”一栏。第二天清点时，你的床上已经坐着一个和你一模一样的纸人，"
           "它低着头，答应得比你还快。");
  } else if (run_.stat("饱腹") <= 0) {
    ending("空腹纸人",
           "你倒在食堂门外，再也站不起来。等你醒来，身体已经轻得像一张纸，胃里空空的，"
           "从此以后，你永远都觉得饿。");
  } else if (run_.stat("阳气") <= 0) {
    ending("灯灭之后",
           "走廊那盏从不熄灭的灯，在你面前灭了。你走到镇上医馆，医生按住你的手腕，"
           "平静地告诉你：你的脉搏三天前就已经停了。");
  } else if (run_.stat("理智") <= 0) {
    ending("成为同事",
           "你忽然听懂了纸人们在说什么。它们一直在等你。你高高兴兴地坐上那个空着的工位，"
           "拿起浆糊，再也没有想过离开。");
  } else if (run_.stat("体力") <= 0) {
    toast("你已筋疲力尽，必须休息");
  }
}

}  // namespace greylamp
