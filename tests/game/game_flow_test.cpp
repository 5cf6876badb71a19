// The game flow keeps its own state: a screen model written over by whoever draws it (here
// through a cast, as a careless view could) changes what is shown, never what happens next.
#include "game_fixture.h"
#include "persistence/save_file.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

MetaProgress all_open() {
  MetaProgress m;
  m.unlocked_endings = {"空腹纸人"};
  m.completed_difficulties = {"生存", "梦魇"};
  return m;
}

void on_game_screen(Game& g) {
  g.start("生存");
  g.game.close_modal();
  g.run().erase_flag(flag::daily_situation);
  g.run().set_flag(flag::situation_day, -1);
}

ScreenModel& scribbled(Game& g) { return const_cast<ScreenModel&>(g.s()); }

const Button* menu_button(const Game& g, Command command) {
  for (const Button& b : g.s().menu.buttons)
    if (const auto* c = std::get_if<Command>(&b.press); c && *c == command) return &b;
  return nullptr;
}

}  // namespace

TEST(GameFlow, TheNightsLastPageBringsTheNextDayWhateverItsFieldSays) {
  const MetaProgress meta = all_open();
  Game g(false, &meta);
  on_game_screen(g);
  g.run().hour = 18;
  g.run().set_flag(flag::worked_day, 1);
  g.game.end_day();
  g.choose("躲进床架夹层");
  ASSERT_TRUE(g.s().story.visible);
  EXPECT_EQ(g.s().story.finish_action, "night_end");  // the driver's snapshot still shows it
  scribbled(g).story.finish_action = "day_start";
  g.read_pages();
  EXPECT_EQ(g.run().day, 2);
}

TEST(GameFlow, TheInputLockIsTheControllersOwn) {
  Game g;
  g.game.press(g.s().menu.buttons[0]);  // the difficulty choice, behind its lock
  ASSERT_TRUE(g.s().modal.visible);
  EXPECT_GT(g.s().modal.unlock_at_ms, g.platform.monotonic_msec());  // still shown
  // A lock rubbed out on the screen opens nothing early.
  scribbled(g).modal.unlock_at_ms = 0;
  Button early = g.s().modal.modal_choices[0];
  early.enabled = true;
  EXPECT_FALSE(g.game.press(early));
  EXPECT_FALSE(g.s().game.visible);
  // A lock pushed far ahead on the screen holds nothing back once the real one is over.
  scribbled(g).modal.unlock_at_ms = g.platform.monotonic_msec() + 3'600'000;
  g.frames(0.35);
  ASSERT_TRUE(g.s().modal.modal_choices[0].enabled);
  EXPECT_TRUE(g.game.press(g.s().modal.modal_choices[0]));
  EXPECT_TRUE(g.s().game.visible);
}

TEST(GameFlow, TheContinueButtonIsFoundByWhatItDoes) {
  Game g;
  ASSERT_NE(menu_button(g, Command::ContinueGame), nullptr);
  EXPECT_FALSE(menu_button(g, Command::ContinueGame)->enabled);
  // A view that puts the menu in an order of its own.
  auto& buttons = scribbled(g).menu.buttons;
  std::swap(buttons[1], buttons[2]);
  g.start("生存");  // the run's first save
  ASSERT_TRUE(g.platform.file_exists(SAVE_FILE));
  EXPECT_TRUE(menu_button(g, Command::ContinueGame)->enabled);
  EXPECT_TRUE(menu_button(g, Command::ShowEndingBook)->enabled);
}

TEST(GameFlow, LeavingTheAppSavesTheRunInPlayWhateverTheScreenShows) {
  Game g;
  g.start("生存");
  g.run().coins = 777;
  scribbled(g).game.visible = false;
  g.game.app_pause();
  const ReadResult file = g.platform.read_text(SAVE_FILE, 1 << 20);
  ASSERT_EQ(file.status, ReadStatus::Ok);
  EXPECT_EQ(json::parse(file.text).at("coins"), 777);
}

TEST(GameFlow, TheDialogueMarkedReadIsTheOneThatWasShown) {
  Game g;
  g.game.show_dialogue("xiaoman_1", {{"小满", "你睡的是十六号床。", "uneasy"}});
  scribbled(g).dialogue.dialogue_id = "ayu_1";
  g.game.key(Key::Space);
  g.game.key(Key::Space);
  ASSERT_FALSE(g.s().dialogue.visible);
  EXPECT_TRUE(g.game.dialogue_was_read("xiaoman_1"));
  EXPECT_FALSE(g.game.dialogue_was_read("ayu_1"));
}

TEST(GameFlow, TheBagUsesTheItemItShowed) {
  Game g;
  g.run().items = {"安神药", "粗粮饼"};
  g.run().set_stat(Stat::Sanity, 50);
  g.run().set_stat(Stat::Satiety, 50);
  g.game.show_bag();
  ASSERT_EQ(g.s().bag.bag_use_button->text, "使用 安神药");
  scribbled(g).bag.bag_selected_item = "粗粮饼";
  g.game.use_selected_item();
  EXPECT_EQ(item_count(g.run(), "安神药"), 0);
  EXPECT_EQ(item_count(g.run(), "粗粮饼"), 1);
}
