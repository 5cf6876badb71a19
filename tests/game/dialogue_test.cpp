/*
 * Plays conversations through a complete game and checks what the screen state shows: typing, page
 * turns, automatic advance, history, item notices held back, and the back action. The tests call
 * the controller or press keys, let frames pass where time matters, and then read the state again.
 * A line first types out and is then turned, so what a press does depends on how far the text has
 * come.
 */
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

TEST(Dialogue, LinesAdvanceRevealThenTurnAndFinishOnce) {
  Game g;
  int finished = 0;
  g.game.show_dialogue("xiaoman_1", {{"小满", "你睡的是十六号床。", "uneasy"}, {"你", "嗯。", "calm"}},
                       [&] { ++finished; });
  // A reference, not a copy: the checks below read it again after later keys and clicks and must
  // see the new line.
  const auto& d = g.s().dialogue;
  ASSERT_TRUE(d.visible);
  EXPECT_EQ(d.speaker, "小满");
  EXPECT_EQ(d.portrait, "characters/xiaoman.png");
  EXPECT_EQ(d.name_color, "#9d3e43");
  EXPECT_EQ(d.mood, "uneasy");
  EXPECT_EQ(d.buttons[3].text, "继续  ›");
  EXPECT_FALSE(d.buttons[2].enabled);  // not read yet
  g.game.key(Key::Space);
  EXPECT_EQ(d.visible_chars, d.total_chars);
  g.game.click_dialogue();
  EXPECT_EQ(d.speaker, "你");
  EXPECT_EQ(d.portrait, "");
  EXPECT_EQ(d.name_color, "#46566b");
  EXPECT_EQ(d.buttons[3].text, "结束交谈");
  // The last line is still typing, so Enter completes it and the keypad key then closes the
  // dialogue.
  g.game.key(Key::Enter);
  g.game.key(Key::KeypadEnter);
  EXPECT_FALSE(d.visible);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(g.game.dialogue_was_read("xiaoman_1"));
  EXPECT_EQ(g.run().dialogue_history.size(), 2u);
  // A second showing may be skipped, and the finish action still runs.
  g.game.show_dialogue("xiaoman_1", {{"小满", "又见面了。", "warm"}, {"小满", "……", "calm"}},
                       [&] { ++finished; });
  EXPECT_TRUE(g.s().dialogue.buttons[2].enabled);
  g.game.skip_read_dialogue();
  EXPECT_FALSE(g.s().dialogue.visible);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(g.run().dialogue_history.size(), 3u);  // the skipped line was never shown
}

TEST(Dialogue, TypesAt42AndAutoWaitsForTheLongerLines) {
  Game g;
  std::string line;
  // Speed counts characters, not bytes: 84 characters at 42 a second take two seconds, though each
  // is three bytes in UTF-8.
  for (int i = 0; i < 84; ++i) line += "字";
  g.game.toggle_dialogue_auto();
  g.game.show_dialogue("d", {{"阿玉", line, "warm"}, {"阿玉", "下一句", "calm"}});
  g.frames(1.0);
  EXPECT_EQ(g.s().dialogue.visible_chars, 42u);
  g.frames(1.0);
  EXPECT_EQ(g.s().dialogue.visible_chars, 84u);
  g.frames(3.0);
  EXPECT_EQ(g.s().dialogue.text, line);  // 3.1 s have not passed yet
  // The wait runs from the full reveal: 3.0 + 0.2 = 3.2 s is past the 3.1 s this line gets.
  g.frames(0.2);
  EXPECT_EQ(g.s().dialogue.text, "下一句");
  g.game.toggle_dialogue_auto();
}

TEST(Dialogue, EmptyDialoguesRunTheirFinishAtOnce) {
  Game g;
  bool ran = false;
  g.game.show_dialogue("none", {}, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(g.s().dialogue.visible);
}

TEST(Dialogue, HistoryKeeps120AndShowsTheNewest40) {
  Game g;
  // A line enters the history when shown, even if never closed. 第0句 to 第120句 make 121, so the
  // oldest drops out.
  for (int i = 0; i < 121; ++i) g.game.show_dialogue("h", {{"广播", "第" + std::to_string(i) + "句", "calm"}});
  g.game.show_dialogue("h", {{"广播", "第120句", "calm"}});  // the same line twice is kept once
  ASSERT_EQ(g.run().dialogue_history.size(), 120u);
  EXPECT_EQ(g.run().dialogue_history.front().text, "第1句");
  g.game.show_dialogue_history();
  const std::string& body = g.s().long_text.ending_book_text;
  EXPECT_EQ(g.s().long_text.ending_book_title, "对 话 回 顾");
  EXPECT_EQ(body.find("第80句"), std::string::npos);
  EXPECT_NE(body.find("[color=#9d3e43]广播[/color]\n第81句"), std::string::npos);
  Game empty;
  empty.game.show_dialogue_history();
  EXPECT_EQ(empty.s().long_text.ending_book_text, "尚无对话记录。");
}

TEST(Dialogue, NoticesWaitUntilTheDialogueCloses) {
  Game g;
  g.game.show_dialogue("d", {{"老陈", "拿着。", "calm"}});
  g.game.add_item("检修图残页");
  g.frames(0.1);
  EXPECT_FALSE(g.s().item_notice.visible);
  // Three characters type out in 3 ÷ 42 = 0.07 s, so after 0.1 s a single advance closes the
  // dialogue.
  g.game.advance_dialogue();
  g.frames(0.1);
  EXPECT_TRUE(g.s().item_notice.visible);
  EXPECT_EQ(g.s().item_notice.item_notice_name, "检修图残页");
}

TEST(BackAction, ClosesTheTopmostLayerFirst) {
  Game g;
  g.start("生存");
  g.game.show_bag();
  g.game.add_item("粗粮饼");
  g.frames(0.05);
  g.game.back();  // the notice over the bag
  EXPECT_FALSE(g.s().item_notice.visible);
  EXPECT_TRUE(g.s().bag.visible);
  g.game.back();
  EXPECT_FALSE(g.s().bag.visible);
  g.game.back();
  EXPECT_EQ(g.s().modal.modal_title, "暂停菜单");
  g.game.back();
  EXPECT_FALSE(g.s().modal.visible);
  g.game.show_dialogue("d", {{"小满", "等等。", "calm"}});
  // Unlike the bag and the pause menu, a conversation stays open on back, and a toast tells the
  // player why.
  g.game.back();
  EXPECT_TRUE(g.s().dialogue.visible);
  EXPECT_EQ(g.s().toast.text, "请先结束当前交谈");
}
