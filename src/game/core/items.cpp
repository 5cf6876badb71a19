#include "core/items.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

const std::vector<ItemInfo>& item_data() {
  static const std::vector<ItemInfo> ITEM_DATA{
      {"旧手机", "工具", "屏幕裂成蛛网的旧手机，只能记录文字。偶尔会收到日期写着明天的短信。",
       "old_phone", -1, {}},
      {"半瓶清水", "消耗品", "从园区外带进来的清水，还剩半瓶。使用后体力＋12，阳气＋5。",
       "water_bottle", -1, {{Stat::Stamina, 12}, {Stat::Yang, 5}}},
      {"安神药", "消耗品", "医馆配的草药丸，苦里带一点甜。使用后理智＋25，污染－3。",
       "calming_medicine", -1, {{Stat::Sanity, 25}, {Stat::Pollution, -3}}},
      {"粗粮饼", "食物", "又干又硬的粗粮饼，嚼久了有一点麦香。使用后饱腹＋36，体力＋8。", "", 0,
       {{Stat::Satiety, 36}, {Stat::Stamina, 8}}},
      {"红糖姜汤", "饮品", "还温着的红糖姜汤，辣得人眼眶发热。使用后阳气＋26，体力＋10。", "", 1,
       {{Stat::Yang, 26}, {Stat::Stamina, 10}}},
      {"回春散", "药品", "一包发苦的药粉，要就着口水咽下去。使用后体力＋35。", "", 2, {{Stat::Stamina, 35}}},
      {"镇魂符", "符箓", "朱砂画成的镇魂符，纸角压着一枚铜钱印。使用后阳气＋35，污染－8；夜巡时也能用它掩住气息。",
       "", 3, {{Stat::Yang, 35}, {Stat::Pollution, -8}}},
      {"小满的家书", "任务道具", "小满写给母亲的信。信封上没有地址，邮票是十二年前的。", "xiaoman_letter", -1, {}},
      {"检修图残页", "线索", "半张检修图，画着大门底下的旧管道。另一半被人沿着折痕撕走了。", "repair_map", -1, {}},
      {"旧值班室钥匙", "钥匙", "一把铜钥匙，能打开十二年前就封起来的值班室。钥匙齿上还有一点焦黑。",
       "guard_key", -1, {}},
      {"转卖记录", "关键证据", "员工被转卖到别的工厂的价目记录，每一页都签着老陈儿子的名字。",
       "transfer_record", -1, {}},
      {"大门总钥匙", "关键道具", "一串沉甸甸的总钥匙，能打开园区所有对外的门。", "master_key", -1, {}},
      {"监听管道图", "线索", "宿舍墙里监听管道的走向图。每一张床的位置都被画了一个小圈。",
       "listening_blueprint", -1, {}},
      {"阿玉的姓名纸", "任务道具", "写着阿玉名字的纸条，背面印着：如有破损，立即回收。",
       "ayu_name_paper", -1, {}},
      {"废料通道编号", "逃生线索", "一张写着编号的纸片，对应清晨那辆废料车出园的通道。",
       "waste_channel_tag", -1, {}},
      {"阿玉的纸心", "珍贵物品", "阿玉把自己的记忆折进了这颗纸心。它不能被打湿。", "ayu_paper_heart", -1, {}},
      {"生锈的小钥匙", "钥匙", "藏在床架里的小钥匙，锈得发红，上面刻着“仓库04”。", "rusty_key", -1, {}},
      {"断线钳", "工具", "一把旧断线钳，钳口还算锋利，剪得断隧道口的铁丝网。", "bolt_cutters", -1, {}},
      {"旧员工证", "线索", "一张褪色的员工证，照片上的人很像小满。", "employee_badge", -1, {}},
      {"安神香", "祭祀用品", "一束安神香，要拿到无名碑前点燃，不能直接使用。", "incense", -1, {}},
      {"黑色纸屑", "异常物", "摸上去冰凉的黑色纸屑，放在口袋里也不会变暖。", "black_paper_scraps", -1, {}},
      {"寻人启事抄本", "线索", "一份十二年前的寻人启事抄本。名字不是小满，照片却是她。", "missing_notice", -1, {}},
      {"褪色的纸蝶", "人物遗物", "从无名碑下的泥土里找到的纸蝴蝶，颜色已经褪尽。", "faded_paper_butterfly", -1, {}},
      {"无脸纸人", "异常物", "一个没有脸的纸人，胸口写着你的真名。", "faceless_doll", -1, {}},
      {"清点红章", "园区凭证", "床位清点后留下的红章，印泥到现在还没有干透。", "inspection_stamp", -1, {}},
      {"换班时刻表", "逃生线索", "抄下来的换班时刻。换班和停电重叠的地方，有整整十分钟的空当。",
       "shift_timetable", -1, {}},
      {"沾血的门卡", "门禁道具", "一张沾着干涸血迹的门卡。它的主人没能出去，门卡却还能用。",
       "blood_keycard", -1, {}},
      {"未知证物", "未分类", "一件没有登记的证物。连它从哪里来都没有人记得。", "evidence_envelope", -1, {}},
  };
  return ITEM_DATA;
}

const ItemInfo& item_info(std::string_view name) {
  for (const auto& i : item_data())
    if (i.name == name) return i;
  return item_data().back();
}

bool is_known_item(std::string_view name) {
  return std::any_of(item_data().begin(), item_data().end(),
                     [&](const ItemInfo& i) { return i.name == name; });
}

int item_boost(const RunState& run, const MetaProgress& meta, int delta) {
  if (delta <= 0) return delta;
  double v = delta;
  if (growth_level(meta, "survival") >= 2) v = std::round(v * (1.0 + 0.08 * growth_numeric_scale(run)));
  if (run_trait_id(run) == "thrifty") v = std::round(v * 1.15);
  return int(v);
}

int item_count(const RunState& run, std::string_view name) {
  return int(std::count(run.items.begin(), run.items.end(), name));
}

bool has_item(const RunState& run, std::string_view name) { return item_count(run, name) > 0; }

void GameController::add_item(const std::string& name, int amount, bool show_notice) {
  if (amount <= 0) return;
  run_.items.insert(run_.items.end(), std::size_t(amount), name);
  if (show_notice) queue_notice({name, amount, item_count(run_, name), false});
  bump(LayerId::Game);
}

bool GameController::remove_item(const std::string& name) {
  auto it = std::find(run_.items.begin(), run_.items.end(), name);
  if (it == run_.items.end()) return false;
  run_.items.erase(it);
  bump(LayerId::Game);
  return true;
}

void GameController::use_selected_item() {
  const std::string name = screen_.bag.bag_selected_item;
  if (name.empty() || !has_item(run_, name)) return;
  const ItemInfo& info = item_info(name);
  if (!is_known_item(name) || info.effects.empty()) {
    toast("这个物品不能直接使用");
    return;
  }
  const bool useful = std::any_of(info.effects.begin(), info.effects.end(), [&](const StatDelta& e) {
    const int v = run_.stat(e.stat);
    return (e.delta > 0 && v < 100) || (e.delta < 0 && v > 0);
  });
  if (!useful) {
    toast("当前状态很好，不需要使用这个物品");
    return;
  }
  remove_item(name);
  StatChanges changes;
  for (const auto& e : info.effects) changes.emplace_back(e.stat, item_boost(run_, meta_, e.delta));
  effect(changes);
  log(fmt::format("你使用了{}。", name));
  end_step({});
  if (run_ended_) return;
  show_bag();
  toast(fmt::format("已使用{}", name));
}

PictureRegion item_icon(const ItemInfo& info) {
  if (info.atlas_index >= 0) {
    // Two by two cells, each half of the 512 × 512 atlas.
    const int cell = 256;
    return {std::string(SUPPLY_SHEET), (info.atlas_index % 2) * cell, (info.atlas_index / 2) * cell,
            cell, cell};
  }
  return {format_text(FMT_COMPILE("items/icons/{}.png"), info.icon), 0, 0, 256, 256};
}

}  // namespace greylamp
