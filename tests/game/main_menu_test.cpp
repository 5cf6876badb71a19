/*
 * Each test drives a GameController through its own calls and reads the outcome from its
 * ScreenModel. Starting files go into a fake platform before startup, and a press hands the
 * controller a Button taken from the model, as a click on that button would. Time moves when a
 * test advances the fake clock and ticks. The menu, the difficulty modal and the long-text overlay
 * are layers of one model, so many checks ask which layer is visible or takes input after a step.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "game_controller.h"
#include "persistence/meta_file.h"
#include "persistence/save_file.h"
#include "screens/markup.h"

using namespace greylamp;

namespace {

struct Game {
  // Members are built in declaration order, and the controller is constructed from the platform,
  // so the platform has to stay first. It is also destroyed last.
  FakePlatform platform;
  GameController game{platform};
  // Both files are written before startup, which is when the controller builds the menu from them.
  // A null meta leaves the meta file absent, as on a first launch.
  explicit Game(const MetaProgress* meta = nullptr, bool save = false) {
    if (meta) platform.write_text_atomic(META_FILE, meta_to_text(*meta));
    // An empty object will do, since the menu check that uses it asks for no more than an enabled
    // continue button.
    if (save) platform.write_text_atomic(SAVE_FILE, "{}");
    game.startup();
  }
  const ScreenModel& s() const { return game.screen(); }
  // The count is cut to whole frames: 0.3 s gives 18 ticks and 0.5 s gives 30. A duration under
  // one sixtieth of a second would tick nothing.
  void frames(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      // Rounded up on purpose for the sums: 18 steps of 16667 come to 300006 µs, just past the
      // modal's 300 ms, where 16666 would stop at 299988. The clock moves before the tick so that
      // the tick sees the new time.
      platform.advance_usec(16667);
      game.tick(1.0 / 60);
    }
  }
  // The reference points into the live model, and at() throws on an index past the end, so a
  // shortened menu fails the test instead of reading stray memory.
  const Button& menu(std::size_t i) const { return s().menu.buttons.at(i); }
};

// Names come out in LayerId order, not in the order the layers were shown, so expected lists must
// follow that order too. LAYER_NAMES has to run parallel to the ids.
std::vector<std::string> visible_layers(const ScreenModel& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < LAYER_COUNT; ++i)
    if (s.layer(LayerId(i)).visible) out.emplace_back(LAYER_NAMES[i]);
  return out;
}

}  // namespace

TEST(MainMenu, StartUpShowsOnlyTheBackgroundAndTheMenu) {
  Game g;
  EXPECT_EQ(visible_layers(g.s()), (std::vector<std::string>{"background", "menu_layer"}));
  EXPECT_EQ(g.s().top_input_layer(), LayerId::Menu);
  EXPECT_EQ(g.s().menu.title, "灰 灯 夜 行");
  EXPECT_EQ(g.s().menu.subtitle, "十五日倒计时 · 灵异生存");
  EXPECT_EQ(g.s().menu.emblem, "禁");
  std::vector<std::string> labels;
  for (const auto& b : g.s().menu.buttons) labels.push_back(b.text);
  // The whole list is compared, so adding, dropping or moving a button fails here first. The other
  // tests address these buttons by position: 0 new game, 1 continue, 2 endings, 3 archive, 4
  // relics, 5 growth, 6 tutorial, 8 privacy. Change those indices together with this list.
  EXPECT_EQ(labels, (std::vector<std::string>{"开始新游戏", "继续上次进度", "结局图鉴  0 / 10",
                                              "园区档案  0 条", "遗物柜  已装备 0",
                                              "残忆养成  0 / 15级", "玩法说明", "设置", "隐私政策"}));
  EXPECT_EQ(g.s().menu.memory_label, "残忆  0");
}

TEST(MainMenu, TheTaglineIsAJobAdvertWhoseLastWordsAreTrue) {
  Game g;
  // Markup is stripped first, because a colour tag in the middle of a phrase would hide it from
  // find.
  const std::string tagline = plain_text(g.s().menu.tagline);
  for (const char* part : {"高薪", "包吃包住", "轻松", "来去自由", "厂里确实缺人"})
    EXPECT_NE(tagline.find(part), std::string::npos) << part;
}

TEST(MainMenu, ContinueIsEnabledOnlyWhenASaveExists) {
  // The temporary Game lives to the end of the full expression, so the flag is read before the
  // button it belongs to is gone.
  EXPECT_FALSE(Game().menu(1).enabled);
  EXPECT_TRUE(Game(nullptr, /*save=*/true).menu(1).enabled);
}

TEST(MainMenu, CountersShowTheMetaRecord) {
  MetaProgress m;
  m.unlocked_endings = {"独自归途", "灯灭之后", "空腹纸人"};
  m.equipped_relics = {"明日工牌", "母亲的旧护符"};
  m.residual_memories = 345;
  // The menu adds the three routes together: 2 + 5 + 1 = 8, out of 3 routes of 5 levels.
  m.growth_levels = {2, 5, 1};
  m.archive_entries = {"规则|a|b", "路线|c|d"};
  Game g(&m);
  EXPECT_EQ(g.menu(2).text, "结局图鉴  3 / 10");
  EXPECT_EQ(g.menu(3).text, "园区档案  2 条");
  EXPECT_EQ(g.menu(4).text, "遗物柜  已装备 2");
  EXPECT_EQ(g.menu(5).text, "残忆养成  8 / 15级");
  EXPECT_EQ(g.s().menu.memory_label, "残忆  345");
}

TEST(MainMenu, DifficultiesOpenAsTheirConditionsAreMet) {
  // The two conditions are independent. 梦魇 opens with any ending or a completed 生存, while 绝望 asks
  // for a completed 梦魇 and nothing else, so the last row has the harder one open and the easier
  // one shut.
  const struct {
    std::vector<std::string> endings, completed;
    bool nightmare, despair;
  } cases[] = {
      {{}, {}, false, false},
      {{"空腹纸人"}, {}, true, false},  // any ending, even a failure
      {{}, {"生存"}, true, false},
      {{"独自归途"}, {"生存", "梦魇"}, true, true},
      {{}, {"梦魇"}, false, true},
  };
  for (const auto& c : cases) {
    MetaProgress m;
    m.unlocked_endings = c.endings;
    m.completed_difficulties = c.completed;
    Game g(&m);
    g.game.press(g.menu(0));
    ASSERT_TRUE(g.s().modal.visible);
    EXPECT_EQ(g.s().modal.modal_title, "选择难度");
    const auto& ch = g.s().modal.modal_choices;
    // An ASSERT, since the lines below index up to 3 and would run past a shorter list.
    ASSERT_EQ(ch.size(), 4u);
    EXPECT_EQ(ch[0].text, "生存 · 15天 / 2件遗物");
    EXPECT_EQ(ch[1].text, c.nightmare ? "梦魇 · 13天 / 2件遗物" : "梦魇 · 完成任意结局后解锁");
    EXPECT_EQ(ch[2].text, c.despair ? "绝望 · 11天 / 1件遗物" : "绝望 · 通关梦魇后解锁");
    EXPECT_EQ(ch[3].text, "返回");
    // Locked and enabled are separate: locked says the condition is unmet, enabled says the button
    // takes a press. Here a locked choice stays disabled even after the wait; on phones it becomes
    // pressable so that it can explain itself.
    EXPECT_EQ(ch[1].locked, !c.nightmare);
    EXPECT_EQ(ch[2].locked, !c.despair);
    // Nothing takes input during the first 300 ms; afterwards only the open choices.
    for (const auto& b : ch) EXPECT_FALSE(b.enabled);
    g.frames(0.3);
    const auto& after = g.s().modal.modal_choices;
    EXPECT_TRUE(after[0].enabled);
    EXPECT_EQ(after[1].enabled, c.nightmare);
    EXPECT_EQ(after[2].enabled, c.despair);
    EXPECT_TRUE(after[3].enabled);
  }
}

TEST(MainMenu, TheDifficultyChoiceCountsTheRelicsInOneWay) {
  MetaProgress m;
  // Both are completed so that 绝望 is open and its label shows days and relics instead of the
  // unlock condition.
  m.completed_difficulties = {"生存", "梦魇"};
  Game g(&m);
  g.game.press(g.menu(0));
  // The body and the 绝望 choice beneath it name the same slots, both in digits.
  EXPECT_NE(g.s().modal.modal_text.find("只能带1件遗物"), std::string::npos) << g.s().modal.modal_text;
  EXPECT_EQ(g.s().modal.modal_text.find("一件遗物"), std::string::npos);
  EXPECT_EQ(g.s().modal.modal_choices.at(2).text, "绝望 · 11天 / 1件遗物");
}

TEST(MainMenu, OnPhonesALockedDifficultyExplainsItselfAndStartsNothing) {
  Game g;
  g.platform.mobile = true;
  // The fixture's own controller started before the flag was set, so a second one is built on the
  // same platform and goes through startup as a phone.
  GameController phone(g.platform);
  phone.startup();
  phone.press(phone.screen().menu.buttons[0]);
  // The fixture's frames() ticks the other controller, hence the loop by hand. Twenty steps make
  // 333340 µs, past the 300 ms in which the choices are disabled.
  for (int i = 0; i < 20; ++i) {
    g.platform.advance_usec(16667);
    phone.tick(1.0 / 60);
  }
  // Copied, not referenced: the press rewrites the modal this button sits in while the button is
  // still the argument.
  const Button locked = phone.screen().modal.modal_choices[1];
  ASSERT_TRUE(locked.enabled);
  ASSERT_TRUE(locked.locked);
  // The press counts as handled although the choice is refused. The modal stays up with its four
  // choices under a new title, and the text quotes the full label of the button.
  EXPECT_TRUE(phone.press(locked));
  EXPECT_EQ(phone.screen().modal.modal_title, "条件不足");
  EXPECT_EQ(phone.screen().modal.modal_text,
            "暂时不能选择「梦魇 · 完成任意结局后解锁」。\n\n当前条件尚未满足\n\n你可以直接选择下方的其他方案。");
  EXPECT_EQ(phone.screen().modal.modal_choices.size(), 4u);
  EXPECT_FALSE(phone.screen().game.visible);
}

TEST(MainMenu, BackClosesTheDifficultyChoice) {
  Game g;
  g.game.press(g.menu(0));
  g.frames(0.5);
  g.game.press(g.s().modal.modal_choices[3]);
  EXPECT_FALSE(g.s().modal.visible);
  EXPECT_TRUE(g.s().menu.visible);
}

TEST(LongTextOverlay, EachOpenerSetsTitleCloseLabelAndBody) {
  MetaProgress m;
  m.unlocked_endings = {"灯灭之后"};
  // One good record, one without separators and one with an empty title. Just the first is shown,
  // which is why the archive row below expects a count of 1.
  m.archive_entries = {"规则|不要说出真名|广播念到你的名字时，不要答应。", "坏掉的记录", "结局||空标题"};
  Game g(&m);
  // These hold before anything has been opened: the overlay starts out with the ending book's
  // title and label.
  EXPECT_EQ(g.s().long_text.ending_book_title, "结 局 图 鉴");
  EXPECT_EQ(g.s().long_text.ending_book_close.text, "合上图鉴");
  const struct {
    std::size_t button;
    const char* title;
    const char* close;
    std::vector<std::string> body_has;
  } cases[] = {
      {2, "结 局 图 鉴", "合上图鉴",
       {"已收集 1 / 10", "◆ 07  灯灭之后[/color]  →  母亲的旧护符", "◇ 01  ？？？？", "◇ 10  ？？？？"}},
      {3, "园 区 档 案", "合上档案", {"已收录 1 条档案", "[b]不要说出真名[/b]\n广播念到你的名字时，不要答应。"}},
      {6, "生 存 手 册", "知道了",
       {"[b]难度[/b]", "[b]逃生计划[/b]", "[b]每日局势[/b]", "[b]每日指标与怀疑[/b]", "[b]技巧[/b]",
        "[b]补给[/b]", "[b]局外成长[/b]", "[b]保存[/b]"}},
      {8, "隐 私 政 策", "关闭",
       {"greylamp_save.json", "greylamp_meta.json", "16岁", "[b]八、联系我们[/b]"}},
  };
  // The rows share one Game, so each opener must replace the title, label and body that the row
  // before it left behind.
  for (const auto& c : cases) {
    g.game.press(g.menu(c.button));
    EXPECT_TRUE(g.s().long_text.visible);
    EXPECT_EQ(g.s().top_input_layer(), LayerId::LongText);
    EXPECT_EQ(g.s().long_text.ending_book_title, c.title);
    EXPECT_EQ(g.s().long_text.ending_book_close.text, c.close);
    for (const auto& part : c.body_has)
      EXPECT_NE(g.s().long_text.ending_book_text.find(part), std::string::npos) << c.title << ": " << part;
    g.game.press(g.s().long_text.ending_book_close);
    EXPECT_FALSE(g.s().long_text.visible);
    EXPECT_TRUE(g.s().menu.visible);
  }
}

TEST(LongTextOverlay, TheTutorialKeepsItsSectionsInOrder) {
  Game g;
  g.game.show_tutorial();
  const std::string& t = g.s().long_text.ending_book_text;
  std::size_t last = 0;
  for (const char* h : {"难度", "逃生计划", "每日局势", "每日指标与怀疑", "技巧", "补给", "局外成长", "保存"}) {
    const auto at = t.find(std::string("[b]") + h + "[/b]");
    // npos is the largest size_t and would pass the order check below, so a missing heading has to
    // stop the test here.
    ASSERT_NE(at, std::string::npos) << h;
    // Equality is allowed because last starts at 0 and the first heading may open the text.
    EXPECT_GE(at, last) << h;
    last = at;
  }
}

TEST(LongTextOverlay, TheTutorialStatesTheRulesNumbersInDigits) {
  Game g;
  g.game.show_tutorial();
  const std::string& t = g.s().long_text.ending_book_text;
  // The commas after 30, 50 and 70 are part of the match, so 300 would not pass for 30.
  for (const char* part : {"15天、13天和11天", "怀疑达到75时", "达到100时", "技巧到30，", "到50，", "到70，",
                           "2小时以上的重活"})
    EXPECT_NE(t.find(part), std::string::npos) << part;
  EXPECT_EQ(t.find("两小时"), std::string::npos);
}

TEST(LongTextOverlay, TheTutorialListsTheKeysOfTheControlsTable) {
  Game g;
  g.game.show_tutorial();
  const std::string& t = g.s().long_text.ending_book_text;
  const auto keys = t.find("[b]操作[/b]");
  ASSERT_NE(keys, std::string::npos);
  // Cut from the heading to the end, so a key mentioned in an earlier section does not count.
  // substr throws on npos, hence the ASSERT before it.
  const std::string controls = t.substr(keys);
  for (const char* part : {"鼠标左键", "Tab 键", "Shift+Tab 键", "方向键", "最近的按钮", "回车键", "空格键",
                           "剧情的下一页", "数字键 1 至 9", "Esc 键", "没有返回选项的弹窗", "鼠标滚轮", "PageUp",
                           "PageDown", "F11 键"})
    EXPECT_NE(controls.find(part), std::string::npos) << part;
}

TEST(LongTextOverlay, AnEmptyArchiveSaysHowEntriesAreMade) {
  Game g;
  g.game.show_archive();
  EXPECT_NE(g.s().long_text.ending_book_text.find(
                "尚未收录档案。发现规则、锁定路线、建立人物承诺或达成结局都会留下记录。"),
            std::string::npos);
}

TEST(LongTextOverlay, EscapeClosesIt) {
  Game g;
  g.game.show_privacy_policy();
  g.game.key(Key::Escape);
  EXPECT_FALSE(g.s().long_text.visible);
}

TEST(Archive, CountsOnlyTheRecordsItShows) {
  MetaProgress m;
  // A record is shown when it has a class, a title and a text, none of them empty. Four of these
  // six break that in different ways, and the menu's count has to agree with the page's.
  m.archive_entries = {"坏掉的记录", "规则|不要说出真名|别应声", "结局||空标题", "路线|只有两段", "|无类|有字",
                       "路线|后山隧道|记下了"};
  Game g(&m);
  EXPECT_EQ(g.menu(3).text, "园区档案  2 条");
  g.game.show_archive();
  const std::string& body = g.s().long_text.ending_book_text;
  EXPECT_NE(body.find("已收录 2 条档案"), std::string::npos) << body;
  EXPECT_NE(body.find("[b]不要说出真名[/b]\n别应声"), std::string::npos);
  EXPECT_NE(body.find("[b]后山隧道[/b]\n记下了"), std::string::npos);
  EXPECT_EQ(body.find("坏掉的记录"), std::string::npos);
  EXPECT_EQ(body.find("只有两段"), std::string::npos);
  EXPECT_EQ(body.find("无类"), std::string::npos);
}

TEST(Archive, OnlyMalformedRecordsReadAsAnEmptyArchive) {
  MetaProgress m;
  m.archive_entries = {"坏掉的记录", "结局||空标题"};
  Game g(&m);
  EXPECT_EQ(g.menu(3).text, "园区档案  0 条");
  g.game.show_archive();
  const std::string& body = g.s().long_text.ending_book_text;
  EXPECT_NE(body.find("已收录 0 条档案"), std::string::npos) << body;
  EXPECT_NE(body.find("尚未收录档案。"), std::string::npos) << body;
}

TEST(Archive, AddsOnceKeepsTheNewest120AndSaves) {
  Game g;
  g.game.archive_add("规则", "不要说出真名", "别应声");
  g.game.archive_add("规则", "不要说出真名", "别应声");
  EXPECT_EQ(g.game.meta().archive_entries.size(), 1u);
  EXPECT_EQ(g.s().toast.text, "档案更新：不要说出真名");
  // With the one rule record that makes 126, so the six oldest drop out: the rule and entries 0 to
  // 4. Entry 5 is then at the front.
  for (int i = 0; i < 125; ++i) g.game.archive_add("路线", "第" + std::to_string(i) + "条", "记录");
  ASSERT_EQ(g.game.meta().archive_entries.size(), 120u);
  EXPECT_EQ(g.game.meta().archive_entries.front(), "路线|第5条|记录");
  EXPECT_EQ(g.menu(3).text, "园区档案  120 条");
  EXPECT_EQ(meta_from_text(g.platform.read_text(META_FILE, 1 << 20).text).archive_entries.size(), 120u);
}
