// The focus ring: each layer's stops and default, moves, wrap, presses, and the pad.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "screens/focus.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// The text of the button the ring stands on, or "" when it is hidden or on no button.
std::string focused(const Game& g) {
  const FocusRing& r = g.s().focus;
  if (!r.shown || !r.layer) return "";
  const auto order = focus_order(g.s(), *r.layer);
  return r.index < order.size() ? order[r.index].text() : "";
}

std::vector<std::string> texts(const std::vector<FocusStop>& order) {
  std::vector<std::string> out;
  for (const auto& s : order) out.push_back(s.text());
  return out;
}

std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// A run on its first morning, the game screen up and the ring shown on it.
void to_first_morning(Game& g) {
  g.start("生存");
  g.frames(2.0);  // the day's opening toast and notices go
  ASSERT_EQ(g.s().top_input_layer(), LayerId::Game);
}

}  // namespace

TEST(Focus, EachLayerLandsOnItsDefault) {
  // Each screen as a player reaches it, and the button the ring starts on there.
  struct Case {
    const char* name;
    std::function<void(Game&)> reach;
    LayerId layer;
    std::string expected;  // "" : the ring rests on the layer itself
  };
  const std::vector<Case> cases = {
      {"menu", [](Game&) {}, LayerId::Menu, "开始新游戏"},
      {"difficulty", [](Game& g) { g.game.press(g.s().menu.buttons[0]); }, LayerId::Modal, "生存 · 15天 / 2件遗物"},
      {"story page", [](Game& g) { g.start("生存", false); }, LayerId::StoryPages, "下一页"},
      {"game", [](Game& g) { to_first_morning(g); }, LayerId::Game, "短暂休息\n2小时 · 每日次数有限"},
      {"pause menu", [](Game& g) { to_first_morning(g); g.game.key(Key::Escape); }, LayerId::Modal, "返回游戏"},
      {"task panel on its tab",
       [](Game& g) {
         to_first_morning(g);
         g.game.show_task_panel("people");
       },
       LayerId::Modal, "人物"},
      {"dialogue", [](Game& g) { g.game.show_dialogue("xiaoman_1", {{"小满", "你睡的是十六号床。", "uneasy"}}); },
       LayerId::Dialogue, ""},
      {"long text", [](Game& g) { g.game.press(g.s().menu.buttons[6]); }, LayerId::LongText, "知道了"},
  };
  for (const Case& c : cases) {
    Game g;
    c.reach(g);
    g.game.key(Key::Tab);  // shows the ring where the screen put it
    ASSERT_EQ(g.s().focus.layer, c.layer) << c.name;
    if (c.expected.empty()) EXPECT_EQ(g.s().focus.index, 0u) << c.name << ": Tab moves onto the first button";
    else EXPECT_EQ(focused(g), c.expected) << c.name;
  }
}

TEST(Focus, TheGameLayerIsWalkedPanelByPanelAsTheWindowDoes) {
  Game g;
  to_first_morning(g);
  const GameLayer& gl = g.s().game;
  std::vector<std::string> expected{gl.pause_button.text};
  for (const auto* list : {&gl.map_buttons, &gl.side_buttons, &gl.action_buttons, &gl.npc->tabs})
    for (const Button& b : *list)
      if (b.enabled) expected.push_back(b.text);
  expected.push_back(gl.npc->task_button.text);
  EXPECT_EQ(texts(focus_order(g.s(), LayerId::Game)), expected);
  // The companion on show and a place not yet open are no stops.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), "小满"), 0);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), gl.map_buttons.back().text), 0);
}

TEST(Focus, ALockedChoiceIsNoStopButTheOpeningLockLeavesTheOthers) {
  Game g;
  to_first_morning(g);
  g.game.show_event("标题", "正文",
                    {EventChoice("能选", false, {}, CancelEvent{}), EventChoice("锁住", true, "原因", CancelEvent{})});
  EXPECT_EQ(texts(focus_order(g.s(), LayerId::Modal)), (std::vector<std::string>{"能选"}));  // still locked open
  g.frames(0.4);
  EXPECT_EQ(texts(focus_order(g.s(), LayerId::Modal)), (std::vector<std::string>{"能选"}));
  Game phone(true);
  to_first_morning(phone);
  phone.game.show_event("标题", "正文",
                        {EventChoice("能选", false, {}, CancelEvent{}), EventChoice("锁住", true, "原因", CancelEvent{})});
  phone.frames(0.4);
  // A phone lets a locked choice be pressed, to read why.
  EXPECT_EQ(texts(focus_order(phone.s(), LayerId::Modal)), (std::vector<std::string>{"能选", "锁住"}));
}

TEST(Focus, TabWrapsBothWaysAndArrowsMoveOnTheGrid) {
  Game g;
  const auto order = texts(focus_order(g.s(), LayerId::Menu));
  ASSERT_GE(order.size(), 4u);
  g.game.key(Key::Tab);
  EXPECT_EQ(focused(g), order.front());
  g.game.key(Key::ShiftTab);
  EXPECT_EQ(focused(g), order.back());
  g.game.key(Key::Tab);
  EXPECT_EQ(focused(g), order.front());
  g.game.key(Key::Down);
  EXPECT_EQ(focused(g), order[1]);
  g.game.key(Key::Up);
  EXPECT_EQ(focused(g), order.front());
  // The three that share a row: right and left go across it, up leaves it for the column.
  for (int i = 0; i < 3; ++i) g.game.key(Key::ShiftTab);
  EXPECT_EQ(focused(g), "玩法说明");
  g.game.key(Key::Right);
  EXPECT_EQ(focused(g), "设置");
  g.game.key(Key::Right);
  EXPECT_EQ(focused(g), "隐私政策");
  g.game.key(Key::Left);
  EXPECT_EQ(focused(g), "设置");
  g.game.key(Key::Up);
  EXPECT_EQ(focused(g), order[order.size() - 4]);
  g.game.key(Key::Down);
  EXPECT_EQ(focused(g), "设置");
  g.game.key(Key::Left);
  EXPECT_EQ(focused(g), "玩法说明");
  // No stop lies to the left: the arrow walks the order back.
  g.game.key(Key::Left);
  EXPECT_EQ(focused(g), order[order.size() - 4]);
}

TEST(Focus, OnTheGameScreenArrowsCrossFromPanelToPanel) {
  Game g;
  to_first_morning(g);
  g.game.key(Key::Down);  // shows the ring on the first action
  EXPECT_EQ(first_line(focused(g)), "短暂休息");
  g.game.key(Key::Right);
  EXPECT_EQ(first_line(focused(g)), "与小满聊天");
  g.game.key(Key::Down);
  EXPECT_EQ(first_line(focused(g)), "检查墙内管道");
  g.game.key(Key::Left);
  EXPECT_EQ(first_line(focused(g)), "检查床铺");
  g.game.key(Key::Left);  // out of the centre into the map's column
  EXPECT_EQ(focus_order(g.s(), LayerId::Game)[g.s().focus.index].part, 1) << focused(g);  // a place
  g.game.key(Key::Right);
  g.game.key(Key::Right);
  g.game.key(Key::Right);  // past the actions, the companion panel
  EXPECT_EQ(g.s().focus.layer, LayerId::Game);
  EXPECT_GE(focus_order(g.s(), LayerId::Game)[g.s().focus.index].part, 4) << focused(g);  // a tab or the task
}

TEST(Focus, TheRingIsShownByKeysAndPutAwayByThePointer) {
  Game g;
  EXPECT_FALSE(g.s().focus.shown);
  g.game.key(Key::Enter);  // nothing focused on the menu: nothing happens, no ring
  EXPECT_FALSE(g.s().focus.shown);
  EXPECT_TRUE(g.s().menu.visible);
  g.game.key(Key::Down);  // the first move shows the ring where it stands
  EXPECT_TRUE(g.s().focus.shown);
  EXPECT_EQ(focused(g), "开始新游戏");
  g.game.key(Key::Enter);  // and Enter presses it
  EXPECT_EQ(g.s().modal.modal_title, "选择难度");
  EXPECT_EQ(focused(g), "生存 · 15天 / 2件遗物");
  g.game.press(g.s().modal.modal_choices.back());  // a pointer's press
  EXPECT_FALSE(g.s().focus.shown);
  EXPECT_EQ(focused(g), "");
}

TEST(Focus, EnterWithoutTheRingDoesWhatItAlwaysDid) {
  Game g;
  g.start("生存", false);
  g.frames(10);
  ASSERT_EQ(g.s().story.story_page_indicator, "1 / 5");
  g.game.key(Key::Space);  // the reader turns its page
  EXPECT_EQ(g.s().story.story_page_indicator, "2 / 5");
  EXPECT_FALSE(g.s().focus.shown);
  g.read_pages();
  g.frames(2);
  g.game.show_dialogue("xiaoman_1", {{"小满", "一。", "calm"}, {"小满", "二。", "calm"}});
  g.frames(2);
  g.game.key(Key::Enter);  // the dialogue reads on
  EXPECT_EQ(g.s().dialogue.text, "二。");
  // Mashing Enter past the dialogue's end presses nothing on the game screen below.
  g.frames(2);
  g.game.key(Key::Enter);
  g.game.key(Key::Enter);
  EXPECT_FALSE(g.s().dialogue.visible);
  EXPECT_FALSE(g.s().modal.visible);
}

TEST(Focus, ALayerThatWasCoveredGetsTheRingBackWhereItWasLeft) {
  Game g;
  to_first_morning(g);
  g.game.key(Key::Tab);
  while (focused(g) != "背包与线索") g.game.key(Key::Tab);
  g.game.key(Key::Enter);
  ASSERT_TRUE(g.s().bag.visible);
  EXPECT_EQ(g.s().focus.layer, LayerId::Bag);
  g.game.key(Key::Escape);
  ASSERT_FALSE(g.s().bag.visible);
  EXPECT_EQ(focused(g), "背包与线索");
  // A new page of the same window starts on its default again.
  g.game.show_task_panel("today");
  g.frames(0.5);
  g.game.key(Key::Left);
  EXPECT_EQ(focused(g), "主线");
  g.game.show_task_panel("people");
  g.game.tick(0);
  EXPECT_EQ(focused(g), "人物");
}

TEST(Focus, SetFocusTakesOnlyAStopOfTheTopLayer) {
  Game g;
  const std::size_t n = focus_order(g.s(), LayerId::Menu).size();
  g.game.set_focus(LayerId::Menu, n);  // past the end
  EXPECT_FALSE(g.s().focus.shown);
  g.game.set_focus(LayerId::Game, 0);  // not the top layer
  EXPECT_FALSE(g.s().focus.shown);
  g.game.set_focus(LayerId::Menu, n - 1);
  EXPECT_TRUE(g.s().focus.shown);
  EXPECT_EQ(g.s().focus.index, n - 1);
  g.game.key(Key::Tab);
  EXPECT_EQ(g.s().focus.index, 0u);  // wraps from there
}

TEST(Focus, PadButtonsDoWhatTheirKeysDo) {
  struct Case {
    const char* name;
    PadButton button;
    std::function<void(Game&)> check;
  };
  const std::vector<Case> cases = {
      {"down moves as the arrow", PadButton::Down,
       [](Game& g) {
         g.game.pad(PadButton::Down);  // the second press moves
         EXPECT_EQ(first_line(focused(g)), "检查床铺");
       }},
      {"a presses the ring's button", PadButton::Down,
       [](Game& g) {
         g.game.pad(PadButton::A);
         EXPECT_EQ(g.s().modal.modal_title, "行动预览");
       }},
      {"b is Esc: the pause menu's way back", PadButton::Start,
       [](Game& g) {
         EXPECT_EQ(g.s().modal.modal_title, "暂停菜单");
         g.frames(0.4);
         g.game.pad(PadButton::B);
         EXPECT_FALSE(g.s().modal.visible);
       }},
      {"rb steps to the next companion", PadButton::RB,
       [](Game& g) {
         // The companion on show is the tab that cannot be pressed.
         const auto& tabs = g.s().game.npc->tabs;
         EXPECT_FALSE(tabs[1].enabled);
         g.game.pad(PadButton::RB);
         g.game.pad(PadButton::RB);  // wraps
         EXPECT_FALSE(tabs[0].enabled);
         g.game.pad(PadButton::LB);
         EXPECT_FALSE(tabs[2].enabled);
       }},
      {"x and y do nothing", PadButton::X,
       [](Game& g) {
         g.game.pad(PadButton::Y);
         EXPECT_FALSE(g.s().modal.visible);
         EXPECT_FALSE(g.s().bag.visible);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    to_first_morning(g);
    g.game.pad(c.button);
    c.check(g);
  }
}

TEST(Focus, TheTaskPanelsTabsStepWithTheShoulderButtons) {
  Game g;
  to_first_morning(g);
  g.game.show_task_panel("today");
  g.frames(0.6);
  const std::string first = g.s().modal.modal_title;
  g.game.pad(PadButton::RB);
  EXPECT_NE(g.s().modal.modal_title, first);
  g.frames(0.6);
  g.game.pad(PadButton::LB);
  EXPECT_EQ(g.s().modal.modal_title, first);
  // The ring follows the tab on show.
  g.game.key(Key::Tab);
  for (const Button& b : g.s().modal.modal_choices)
    if (b.tone == Tone::Current) EXPECT_EQ(focused(g), b.text);
}

TEST(Focus, StartOpensThePauseMenuOnlyInPlay) {
  Game g;
  g.game.pad(PadButton::Start);
  EXPECT_FALSE(g.s().modal.visible);  // the main menu
  to_first_morning(g);
  g.game.pad(PadButton::Start);
  EXPECT_EQ(g.s().modal.modal_title, "暂停菜单");
}

TEST(Focus, VTurnsReadingAloudOnAndOffAndSaysSo) {
  Game g;
  g.game.key(Key::V);
  EXPECT_TRUE(g.game.settings().self_voicing);
  EXPECT_TRUE(g.s().speech.enabled);
  EXPECT_EQ(g.s().toast.text, "朗读已开启");
  g.game.key(Key::V);
  EXPECT_FALSE(g.game.settings().self_voicing);
  EXPECT_FALSE(g.s().speech.enabled);
  EXPECT_EQ(g.s().toast.text, "朗读已关闭");
  EXPECT_FALSE(g.s().focus.shown);  // V is no move of the ring
}

TEST(Focus, TheBagIsWalkedSlotBySlotThenItsButtons) {
  Game g;
  to_first_morning(g);
  g.game.add_item("面包", 1, false);
  g.game.add_item("清水", 1, false);
  g.game.show_bag();
  g.game.key(Key::Tab);
  const BagLayer& bag = g.s().bag;
  ASSERT_GE(bag.slots.size(), 2u);
  EXPECT_EQ(focused(g), bag.slots[0].text);
  g.game.key(Key::Right);
  EXPECT_EQ(focused(g), bag.slots[1].text);
  g.game.key(Key::Enter);  // selects the item: its use button comes up, the ring stays
  ASSERT_TRUE(bag.bag_use_button.has_value());
  EXPECT_EQ(bag.bag_selected_item, bag.slots[1].name);
  EXPECT_EQ(focused(g), bag.slots[1].text);
  const auto order = texts(focus_order(g.s(), LayerId::Bag));
  EXPECT_EQ(order.size(), bag.slots.size() + 2);
  EXPECT_EQ(order[order.size() - 2], bag.bag_use_button->text);
  EXPECT_EQ(order.back(), bag.bag_close.text);
  g.game.key(Key::ShiftTab);
  g.game.key(Key::ShiftTab);  // back past the first slot: the last stop
  EXPECT_EQ(focused(g), bag.bag_close.text);
}
