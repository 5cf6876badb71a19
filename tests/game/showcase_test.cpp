// The inventory showcase's model: its sample, filters, sorting, use, the panel and the
// toast's time, on a clock the test holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "showcase/showcase.h"
#include "showcase_runner.h"

using namespace greylamp::showcase;

namespace {

// Drives a Showcase through its calls, then compares the screen, inventory and toast it reports
// with expectations written out in the tests. The model asks the bench for the time through a
// callback, so assigning now is how a test ages a toast or stamps a panel change. Table cases
// build a new Bench inside the loop, which keeps one case's filter, selection or used-up item out
// of the next. The motion test calls the look functions directly with elapsed milliseconds, and
// the driver test goes through JSON lines and the parsed dump instead of the model.
struct Bench {
  std::int64_t now = 0;
  // The callback holds this, so a Bench has to stay where it was built: a copied callback would go
  // on reading the first bench's now. Declaring now ahead of sc also means it is set before the
  // showcase is constructed.
  Showcase sc{[this] { return now; }};

  // Names in grid order with the padding left out, so a comparison checks both the filter and the
  // order.
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (const auto& s : sc.screen().slots)
      if (!s.empty) names.push_back(s.name);
    return names;
  }
  int empty_slots() const {
    return int(std::count_if(sc.screen().slots.begin(), sc.screen().slots.end(), [](const Slot& s) { return s.empty; }));
  }
  // Gives 0 for a missing record, the same as for a record with none left; the removal test
  // therefore checks the inventory's size as well.
  int count_of(const std::string& name) const {
    for (const auto& i : sc.inventory())
      if (i.name == name) return i.count;
    return 0;
  }
  std::string selected_slot() const {
    for (const auto& s : sc.screen().slots)
      if (s.selected) return s.name;
    return {};
  }
  // Looks at the clock's present value: moving now can turn the result into an empty string with
  // no other call.
  std::string toast() const { return sc.live_toast() ? sc.live_toast()->text : std::string(); }
};

// Spelled out rather than built from START_ITEMS, so reordering the sample fails the tests that
// use it.
const std::vector<std::string> START_ORDER{"草莓牛奶", "星星糖", "治愈药水", "森林短剑", "兔兔帽", "暖阳披风",
                                           "云朵棉花", "月光蘑菇", "蜂蜜木板", "猫爪钥匙", "旧日记页", "幸运铃铛"};

}  // namespace

TEST(Showcase, StartsOpenOnTheWholeSampleWithTheFirstItemSelected) {
  Bench b;
  const Screen& s = b.sc.screen();
  EXPECT_EQ(b.shown(), START_ORDER);
  // The grid has 16 slots and the sample fills 12. The 24 in the capacity line is a separate
  // figure, not the number of slots drawn.
  EXPECT_EQ(b.empty_slots(), 4);
  EXPECT_EQ(s.capacity_line, "已使用 12 / 24 格  ·  当前显示 12 件");
  EXPECT_EQ(b.sc.current_category(), "全部");
  ASSERT_TRUE(b.sc.selected_item());
  EXPECT_EQ(*b.sc.selected_item(), "草莓牛奶");
  EXPECT_EQ(b.selected_slot(), "草莓牛奶");
  ASSERT_TRUE(s.detail);
  EXPECT_EQ(s.detail->badge, "  物品详情  ");
  EXPECT_EQ(s.detail->glyph, "奶");
  EXPECT_EQ(s.detail->rarity_line, "✦ 甜蜜 · 消耗品");
  EXPECT_EQ(s.detail->count_line, "持有数量  × 5");
  EXPECT_EQ(s.slots[1].count_text, "× 12");
  EXPECT_EQ(s.slots[1].tooltip, "星星糖\n" + START_ITEMS[1].description);
  EXPECT_TRUE(s.panel_visible);
  for (const auto& p : b.sc.pressables()) EXPECT_NE(p.press.kind, Press::Open) << p.label;
  for (const auto& c : s.categories) EXPECT_EQ(c.active, c.category == "全部") << c.text;
  EXPECT_FALSE(b.sc.live_toast());
}

TEST(Showcase, EachFilterShowsItsRecordsPaddedToSixteenSlots) {
  const struct {
    const char* category;
    std::vector<std::string> shown;
  } cases[] = {
      {"全部", START_ORDER},
      {"消耗品", {"草莓牛奶", "星星糖", "治愈药水"}},
      {"装备", {"森林短剑", "兔兔帽", "暖阳披风"}},
      {"材料", {"云朵棉花", "月光蘑菇", "蜂蜜木板"}},
      {"任务", {"猫爪钥匙", "旧日记页", "幸运铃铛"}},
  };
  for (const auto& c : cases) {
    Bench b;
    b.sc.category(c.category);
    EXPECT_EQ(b.shown(), c.shown) << c.category;
    EXPECT_EQ(b.sc.screen().slots.size(), 16u) << c.category;
    EXPECT_EQ(b.empty_slots(), 16 - int(c.shown.size())) << c.category;
    // A filter changes the second number only: with three records shown, the line still says 12 of
    // 24 used.
    EXPECT_EQ(b.sc.screen().capacity_line,
              "已使用 12 / 24 格  ·  当前显示 " + std::to_string(c.shown.size()) + " 件")
        << c.category;
    for (const auto& btn : b.sc.screen().categories) EXPECT_EQ(btn.active, btn.category == c.category);
  }
}

TEST(Showcase, OnlyConsumablesCanBeUsed) {
  for (const auto& item : START_ITEMS) {
    if (item.category == "消耗品") continue;
    Bench b;
    b.sc.select(item.name);
    // auto drops any reference, so this is a copy from before use() and not a view of the list
    // being checked.
    const auto before = b.sc.inventory();
    b.sc.use();
    EXPECT_EQ(b.toast(), "这个物品现在不能使用哦") << item.name;
    EXPECT_EQ(b.count_of(item.name), item.count) << item.name;
    EXPECT_EQ(b.sc.inventory().size(), before.size());
    EXPECT_EQ(*b.sc.selected_item(), item.name);
  }
}

TEST(Showcase, UsingAConsumableCountsItDownAndKeepsItSelected) {
  Bench b;
  b.sc.select("星星糖");
  b.sc.use();
  EXPECT_EQ(b.toast(), "使用成功！元气满满 ♡");
  EXPECT_EQ(b.count_of("星星糖"), 11);
  EXPECT_EQ(*b.sc.selected_item(), "星星糖");
  EXPECT_EQ(b.sc.screen().detail->count_line, "持有数量  × 11");
  EXPECT_EQ(b.sc.screen().slots[1].count_text, "× 11");
}

// The potion starts at 3: two uses leave 1, and the third drops the record, taking the inventory
// from 12 to 11 and moving the selection.
TEST(Showcase, UsingTheLastOneRemovesItAndSelectsTheFirstRemaining) {
  const struct {
    bool sorted_first;
    const char* category;
    const char* then_selected;
  } cases[] = {
      {false, "全部", "草莓牛奶"},
      // Sorted by code point, 云 comes first.
      {true, "全部", "云朵棉花"},
      // The first record of the inventory, even when the filter hides it.
      {false, "消耗品", "草莓牛奶"},
  };
  for (const auto& c : cases) {
    Bench b;
    // Sorting reorders the inventory itself, which is why the fallback selection differs between
    // the first two cases.
    if (c.sorted_first) b.sc.sort();
    b.sc.category(c.category);
    b.sc.select("治愈药水");
    b.sc.use();
    b.sc.use();
    EXPECT_EQ(b.count_of("治愈药水"), 1);
    b.sc.use();
    EXPECT_EQ(b.toast(), "使用成功！元气满满 ♡");
    EXPECT_EQ(b.sc.inventory().size(), 11u);
    EXPECT_EQ(b.count_of("治愈药水"), 0);
    EXPECT_EQ(*b.sc.selected_item(), c.then_selected) << c.category << c.sorted_first;
    // In the filtered case the panel details an item that the grid does not show.
    EXPECT_EQ(b.sc.screen().detail->name, c.then_selected);
    // Compares the front of the line because its tail varies: 11 records are shown under 全部 but 2
    // under 消耗品. Both lengths are in bytes, so the cut falls at the end of the same text.
    EXPECT_EQ(b.sc.screen().capacity_line.substr(0, std::string("已使用 11 / 24 格").size()), "已使用 11 / 24 格");
    const auto names = b.shown();
    EXPECT_EQ(std::find(names.begin(), names.end(), "治愈药水"), names.end());
  }
}

// Names sort by code point, as 云 (U+4E91) before 兔 (U+5154). The selection follows the item and
// not its position: 旧日记页 moves from eleventh slot to fourth and stays selected.
TEST(Showcase, SortingKeepsTheFilterAndTheSelection) {
  const struct {
    const char* category;
    const char* selected;
    std::vector<std::string> sorted;
  } cases[] = {
      {"全部", "旧日记页",
       {"云朵棉花", "兔兔帽", "幸运铃铛", "旧日记页", "星星糖", "暖阳披风", "月光蘑菇", "森林短剑", "治愈药水",
        "猫爪钥匙", "草莓牛奶", "蜂蜜木板"}},
      {"任务", "猫爪钥匙", {"幸运铃铛", "旧日记页", "猫爪钥匙"}},
      {"消耗品", "治愈药水", {"星星糖", "治愈药水", "草莓牛奶"}},
  };
  for (const auto& c : cases) {
    Bench b;
    b.sc.category(c.category);
    b.sc.select(c.selected);
    b.sc.sort();
    EXPECT_EQ(b.toast(), "整理完成，背包变整齐啦！");
    EXPECT_EQ(b.sc.current_category(), c.category);
    EXPECT_EQ(b.shown(), c.sorted) << c.category;
    EXPECT_EQ(*b.sc.selected_item(), c.selected);
    EXPECT_EQ(b.selected_slot(), c.selected);
    EXPECT_EQ(b.sc.screen().detail->name, c.selected);
  }
}

TEST(Showcase, NothingSelectedMeansNoDetailAndUseDoesNothing) {
  std::int64_t now = 0;
  Showcase empty([&] { return now; }, {});
  EXPECT_FALSE(empty.selected_item());
  EXPECT_FALSE(empty.screen().detail);
  EXPECT_EQ(empty.screen().slots.size(), 16u);
  EXPECT_EQ(empty.screen().capacity_line, "已使用 0 / 24 格  ·  当前显示 0 件");
  // With no selection use() returns without even the refusal toast that an unusable item raises.
  empty.use();
  EXPECT_FALSE(empty.live_toast());
}

// press() returns false for a target that is not on screen at that moment, whether a filter hides
// it or the panel's state does.
TEST(Showcase, PressesReachOnlyWhatIsShown) {
  Bench b;
  b.sc.category("任务");
  EXPECT_FALSE(b.sc.press({Press::Slot, "草莓牛奶"}));  // filtered out of the grid
  EXPECT_TRUE(b.sc.press({Press::Slot, "旧日记页"}));
  EXPECT_EQ(*b.sc.selected_item(), "旧日记页");
  EXPECT_FALSE(b.sc.press({Press::Open, {}}));

  b.now = 5000;
  EXPECT_TRUE(b.sc.press({Press::Close, {}}));
  EXPECT_FALSE(b.sc.screen().panel_visible);
  EXPECT_EQ(b.sc.screen().panel_changed_at_ms, 5000);
  const auto reachable = b.sc.pressables();
  ASSERT_EQ(reachable.size(), 1u);
  EXPECT_EQ(reachable[0].label, "🎒  打开背包");
  EXPECT_FALSE(b.sc.press({Press::Sort, {}}));

  b.now = 6000;
  EXPECT_TRUE(b.sc.press({Press::Open, {}}));
  EXPECT_TRUE(b.sc.screen().panel_visible);
  EXPECT_EQ(b.sc.screen().panel_changed_at_ms, 6000);
  // Closing and reopening keeps the selection.
  EXPECT_EQ(*b.sc.selected_item(), "旧日记页");
  b.sc.escape();
  EXPECT_FALSE(b.sc.screen().panel_visible);
}

// A toast lives 1820 ms, end excluded: raised at 1000, it is there at 2819 and gone at 2820.
TEST(Showcase, ToastLastsItsSequenceAndANewOneStartsItAgain) {
  Bench b;
  b.now = 1000;
  b.sc.sort();
  b.now = 1000 + 1819;
  EXPECT_EQ(b.toast(), "整理完成，背包变整齐啦！");
  b.now = 1000 + 1820;
  EXPECT_FALSE(b.sc.live_toast());

  b.now = 4000;
  b.sc.sort();
  b.now = 5000;
  b.sc.select("森林短剑");
  b.sc.use();
  EXPECT_EQ(b.sc.live_toast()->shown_at_ms, 5000);
  // The toast raised at 4000 would have ended at 5820, so text at 6819 shows that the second one
  // counts from its own start.
  b.now = 5000 + 1819;
  EXPECT_EQ(b.toast(), "这个物品现在不能使用哦");
}

// A scale or rise of -1 in the table means partway, with no exact value expected. For the toast,
// the fade in ends at 180 and the rise at 220; it holds to 1570 and fades over 250 ms, so 1695 is
// the half, and 1820 matches the lifetime tested above.
TEST(Showcase, MotionFollowsItsTimings) {
  const struct {
    const char* what;
    Look (*look)(std::int64_t);
    std::int64_t at;
    double opacity, scale, rise;
  } cases[] = {
      {"toast starts", toast_look, 0, 0.0, 1.0, 1.0},
      {"toast half faded in", toast_look, 90, 0.5, 1.0, -1},
      {"toast in, still rising", toast_look, 180, 1.0, 1.0, -1},
      {"toast risen", toast_look, 220, 1.0, 1.0, 0.0},
      {"toast holds", toast_look, 1570, 1.0, 1.0, 0.0},
      {"toast half faded out", toast_look, 1695, 0.5, 1.0, 0.0},
      {"toast gone", toast_look, 1820, 0.0, 1.0, 0.0},
      {"panel starts small and clear", panel_look, 0, 0.0, 0.97, 0.0},
      {"panel faded in, still growing", panel_look, 200, 1.0, -1, 0.0},
      {"panel full size", panel_look, 250, 1.0, 1.0, 0.0},
      {"open button starts", open_button_look, 0, 0.0, 0.85, 0.0},
      {"open button halfway", open_button_look, 110, 0.5, -1, 0.0},
      {"open button settled", open_button_look, 220, 1.0, 1.0, 0.0},
  };
  for (const auto& c : cases) {
    const Look l = c.look(c.at);
    EXPECT_NEAR(l.opacity, c.opacity, 1e-9) << c.what;
    // One pair of bounds serves both users of -1: the open button grows from 0.85 and the panel
    // from 0.97.
    if (c.scale >= 0) EXPECT_NEAR(l.scale, c.scale, 1e-9) << c.what;
    else EXPECT_TRUE(l.scale > 0.85 && l.scale < 1.0) << c.what;
    if (c.rise >= 0) EXPECT_NEAR(l.rise, c.rise, 1e-9) << c.what;
    else EXPECT_TRUE(l.rise > 0.0 && l.rise < 1.0) << c.what;
  }
}

// The driver's snapshot is a contract other programs read: exactly these fields.
TEST(ShowcaseDriver, SnapshotCarriesExactlyTheDocumentedFields) {
  // Collects keys in iteration order and the vectors compare in order, so moving a field fails as
  // surely as adding or dropping one.
  auto keys = [](const greylamp::json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
  };
  using V = std::vector<std::string>;
  greylamp::ShowcaseRunner runner;
  std::ostringstream out;
  std::string why;
  // Sorting raises a toast, which gives the dump a toast object whose fields can be checked.
  ASSERT_EQ(runner.run_line(R"({"press": "整理", "dump": true})", out, why), 0) << why;
  const auto snap = greylamp::json::parse(out.str());
  EXPECT_EQ(keys(snap), (V{"clock_ms", "showcase"}));
  const auto& s = snap["showcase"];
  EXPECT_EQ(keys(s), (V{"title", "subtitle", "mascot_tooltip", "money_line", "categories", "heading", "capacity_line",
                        "sort_button", "close_button", "slots", "detail", "panel_visible", "open_button", "toast"}));
  EXPECT_EQ(keys(s["categories"][0]), (V{"text", "enabled", "tooltip", "category", "active"}));
  // Slot 15 is padding, since the sample ends at slot 11; an empty slot carries the same fields as
  // a filled one.
  EXPECT_EQ(keys(s["slots"][15]), (V{"name", "glyph", "count_text", "tooltip", "selected", "empty"}));
  EXPECT_EQ(keys(s["detail"]),
            (V{"badge", "glyph", "name", "rarity_line", "description", "count_line", "use_button"}));
  EXPECT_EQ(keys(s["sort_button"]), (V{"text", "enabled", "tooltip"}));
  EXPECT_EQ(keys(s["toast"]), (V{"text", "shown_at_ms"}));
  // While the panel is open the field stays present and holds null.
  EXPECT_EQ(s["open_button"], nullptr);

  // The game's set-up commands have nothing to set here.
  for (const char* line : {R"({"set": {"day": 2}})", R"({"meta": {}})", R"({"write_file": {"name": "a", "text": ""}})"})
    EXPECT_EQ(runner.run_line(line, out, why), 2) << line;
  // Nor does a key the contract does not name pass beside "dump".
  out.str("");
  // Each line also asks for a dump, and the second has a valid press beside the misspelled key. An
  // unknown key must refuse the line before anything is written, which the empty output at the end
  // confirms.
  for (const char* line : {R"({"bogus": 1, "dump": true})", R"({"press": "整理", "wiat": 0, "dump": true})"}) {
    // Clears the previous refusal, so the word found below belongs to this line.
    why.clear();
    EXPECT_EQ(runner.run_line(line, out, why), 2) << line;
    EXPECT_NE(why.find("unknown"), std::string::npos) << line << ": " << why;
  }
  EXPECT_TRUE(out.str().empty());
}
