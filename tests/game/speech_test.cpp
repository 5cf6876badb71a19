// Reading aloud: what each kind of screen puts on the speech queue, in what order, and which
// utterance cuts off the one before.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "screens/focus.h"
#include "screens/markup.h"
#include "runner.h"
#include "snapshot.h"

#include <sstream>

using namespace greylamp;
using greylamp::testing::Game;

namespace {

struct Said {
  std::string text;
  bool interrupts;
  bool operator==(const Said&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Said& s) { return o << (s.interrupts ? "!" : "") << s.text; }

// What the queue took since the last call.
struct Listener {
  const Game& g;
  std::uint64_t next = 0;
  std::vector<Said> take() {
    const SpeechQueue& q = g.s().speech;
    std::vector<Said> out;
    for (std::uint64_t i = std::max(next, q.first_serial); i < q.next_serial(); ++i) {
      const Utterance& u = q.utterances[std::size_t(i - q.first_serial)];
      out.push_back({u.text, u.interrupts});
    }
    next = q.next_serial();
    return out;
  }
};

void read_aloud(Game& g, bool on = true) {
  Settings s = g.game.settings();
  s.self_voicing = on;
  g.game.apply_settings(s);
}

void to_first_morning(Game& g) {
  g.start("生存");
  g.frames(2.0);
}

}  // namespace

TEST(Speech, NothingIsQueuedWhileReadingAloudIsOff) {
  Game g;
  g.game.key(Key::Tab);
  to_first_morning(g);
  g.game.show_dialogue("xiaoman_1", {{"小满", "你睡的是十六号床。", "uneasy"}});
  g.game.toast("一行字");
  g.frames(1);
  EXPECT_TRUE(g.s().speech.utterances.empty());
  EXPECT_EQ(g.s().speech.first_serial, 0u);
}

TEST(Speech, EachKindOfScreenSaysItsWords) {
  struct Case {
    const char* name;
    std::function<void(Game&)> show;
    std::vector<Said> expected;
  };
  const std::vector<Case> cases = {
      {"a dialogue line: the speaker cuts in, the line follows",
       [](Game& g) { g.game.show_dialogue("xiaoman_1", {{"小满", "你睡的是[b]十六号床[/b]。", "uneasy"}}); },
       {{"小满", true}, {"你睡的是十六号床。", false}}},
      {"a modal: its title, then its text",
       [](Game& g) { g.game.show_event("标题", "[color=#aa0000]正文[/color]", {EventChoice("好", false, {}, CancelEvent{})}); },
       {{"标题", true}, {"正文", false}}},
      {"a toast", [](Game& g) { g.game.toast("一行字"); }, {{"一行字", true}}},
      {"a long page: its title, then the whole page",
       [](Game& g) { g.game.show_long_text("玩 法", "知道了", "[b]第一条[/b]\n第二条"); },
       {{"玩 法", true}, {"第一条\n第二条", false}}},
      {"an item notice: the item, then the count",
       [](Game& g) { g.game.add_item("面包", 2); },
       {{"面包", true}, {"本次获得 ×2    背包当前共 2 个", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    to_first_morning(g);
    read_aloud(g);
    Listener l{g};
    l.take();
    c.show(g);
    g.game.tick(0);
    EXPECT_EQ(l.take(), c.expected);
  }
}

TEST(Speech, AnEndingIsReadWhenItComesUp) {
  Game g;
  to_first_morning(g);
  read_aloud(g);
  Listener l{g};
  g.game.ending("灯灭之后", "灯灭了。");
  for (int i = 0; i < 40 && !g.s().ending.visible; ++i) {
    g.frames(1.0);
    if (g.s().story.visible) g.game.story_next_page();
  }
  ASSERT_TRUE(g.s().ending.visible);
  g.game.tick(0);
  // Its heading, then its words, one after the other (a toast may follow them).
  const auto said = l.take();
  const auto heading = std::find(said.begin(), said.end(), Said{plain_text(g.s().ending.heading), true});
  ASSERT_NE(heading, said.end());
  ASSERT_NE(heading + 1, said.end());
  EXPECT_EQ(heading[1], (Said{plain_text(g.s().ending.text), false}));
}

TEST(Speech, EachStoryPageIsReadWithItsTitle) {
  Game g;
  read_aloud(g);
  Listener l{g};
  g.start("生存", false);
  auto said = l.take();
  ASSERT_GE(said.size(), 3u);  // the difficulty's press, then the page
  const StoryPageLayer& st = g.s().story;
  EXPECT_EQ(said[said.size() - 2], (Said{st.story_page_title, true}));
  EXPECT_EQ(said.back().text.find("七点整"), 0u);
  EXPECT_EQ(said.back().text.find("[b]"), std::string::npos);  // markup is not read
  g.frames(10);
  g.game.press(Button(st.story_page_next));
  said = l.take();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], (Said{st.story_page_title, true}));
  EXPECT_EQ(said[1].text.find("宿舍"), 0u);
}

TEST(Speech, TheRingsButtonIsSaidAfterTheScreenAndCutsInWhenMoved) {
  Game g;
  read_aloud(g);
  Listener l{g};
  g.game.press(g.s().menu.buttons[0]);  // by the pointer: no ring, no button said
  EXPECT_EQ(l.take(), (std::vector<Said>{{"选择难度", true}, {g.s().modal.modal_text, false}}));
  g.game.key(Key::Down);  // the ring shows on the default
  EXPECT_EQ(l.take(), (std::vector<Said>{{"生存 · 15天 / 2件遗物", true}}));
  g.game.key(Key::Down);
  EXPECT_EQ(l.take(), (std::vector<Said>{{focus_order(g.s(), LayerId::Modal)[1].text(), true}}));  // past the locked
  g.frames(0.5);
  g.game.key(Key::Up);
  g.game.key(Key::Enter);  // a new screen opens with the ring shown
  const auto said = l.take();
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said.front(), (Said{"生存 · 15天 / 2件遗物", true}));
  EXPECT_EQ(said[1], (Said{g.s().story.story_page_title, true}));
  EXPECT_EQ(said.back(), (Said{"下一页", false}));
}

TEST(Speech, AWindowThatChangesItsWordsIsReadAgain) {
  Game g;
  to_first_morning(g);
  read_aloud(g);
  Listener l{g};
  g.game.show_task_panel("today");
  g.frames(0.6);
  EXPECT_EQ(l.take().front(), (Said{g.s().modal.modal_title, true}));
  g.game.pad(PadButton::RB);
  const auto said = l.take();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], (Said{"人物委托", true}));
  EXPECT_EQ(said[1], (Said{plain_text(g.s().modal.modal_text), false}));
  // The opening lock's end changes no word: nothing is said again.
  g.frames(0.6);
  EXPECT_TRUE(l.take().empty());
}

TEST(Speech, AWindowUnderAnItemNoticeIsReadWhenTheNoticeGoes) {
  Game g;
  to_first_morning(g);
  read_aloud(g);
  Listener l{g};
  g.game.show_event("标题", "正文", {EventChoice("好", false, {}, CancelEvent{})});
  g.game.add_item("面包", 1);
  g.game.tick(0);
  ASSERT_EQ(g.s().top_input_layer(), LayerId::ItemNotice);
  EXPECT_EQ(l.take().front(), (Said{"面包", true}));
  g.game.key(Key::Escape);
  EXPECT_EQ(l.take(), (std::vector<Said>{{"标题", true}, {"正文", false}}));
}

TEST(Speech, TheQueueKeepsOnlyTheNewest) {
  Game g;
  read_aloud(g);
  for (int i = 0; i < 100; ++i) {
    g.game.toast("第" + std::to_string(i) + "条");
    g.frames(0.05);
  }
  const SpeechQueue& q = g.s().speech;
  EXPECT_EQ(q.utterances.size(), SPEECH_QUEUE_KEEP);
  EXPECT_EQ(q.next_serial(), 100u);
  EXPECT_EQ(q.first_serial, 100u - SPEECH_QUEUE_KEEP);
  EXPECT_EQ(q.utterances.back().text, "第99条");
}

TEST(Speech, TurningItOnReadsNothingAlreadyOnScreen) {
  Game g;
  to_first_morning(g);
  g.game.show_dialogue("xiaoman_1", {{"小满", "你睡的是十六号床。", "uneasy"}});
  g.game.tick(0);
  Listener l{g};
  g.game.key(Key::V);
  EXPECT_EQ(l.take(), (std::vector<Said>{{"朗读已开启", true}}));
  g.game.key(Key::V);
  EXPECT_TRUE(l.take().empty());  // off: not even that it went off
}

// The driver shows each utterance in one dump only; a dump of other sections, or an expect,
// leaves them for the next dump that shows the speech.
TEST(Speech, TheDriverShowsWhatWasSaidSinceTheLastDumpOfIt) {
  ScriptRunner runner({});
  std::ostringstream out;
  std::string why;
  const auto line = [&](const std::string& l) {
    out.str("");
    EXPECT_EQ(runner.run_line(l, out, why), 0) << l << ": " << why;
    return out.str().empty() ? json() : json::parse(out.str());
  };
  line(R"({"key": "v"})");
  line(R"({"key": "tab"})");
  EXPECT_EQ(line(R"({"dump": ["layers"]})").size(), 1u);
  line(R"({"expect": {"/speech/spoken": ["朗读已开启", "开始新游戏"], "/focus/text": "开始新游戏"}})");
  EXPECT_EQ(line(R"({"key": "down", "dump": ["speech", "focus"]})"),
            json::parse(R"({"speech": {"enabled": true, "spoken": ["朗读已开启", "开始新游戏", "结局图鉴  0 / 10"]},
                            "focus": {"layer": "menu_layer", "text": "结局图鉴  0 / 10"}})"));
  EXPECT_EQ(line(R"({"dump": true})")["speech"]["spoken"], json::array());
  // A pointer's press puts the ring away.
  EXPECT_EQ(line(R"({"press": "开始新游戏", "dump": ["focus"]})")["focus"], nullptr);
  line(R"({"restart": {}})");
  EXPECT_EQ(line(R"({"dump": ["speech"]})")["speech"]["spoken"], json::array());  // a new program, a new queue
}

// A settings row's label is said as the ring enters the row, and again when its value changes.
TEST(Speech, ARowsLabelIsSaidAsTheRingEntersItAndWhenItChanges) {
  Game g;
  to_first_morning(g);
  read_aloud(g);
  g.game.show_event("设置", "", {EventChoice("慢", false, {}, CancelEvent{}), EventChoice("快", false, {}, CancelEvent{}),
                                  EventChoice("关", false, {}, CancelEvent{}), EventChoice("开", false, {}, CancelEvent{})});
  auto& modal = const_cast<ScreenModel&>(g.s()).modal;  // rows as the settings screen sets them
  modal.choice_groups = {{2, 2, "文字速度：42"}, {2, 2, "朗读：关"}};
  Listener l{g};
  g.game.tick(0);
  l.take();
  g.game.key(Key::Down);
  EXPECT_EQ(l.take(), (std::vector<Said>{{"文字速度：42", true}, {"慢", false}}));
  g.game.key(Key::Right);
  EXPECT_EQ(l.take(), (std::vector<Said>{{"快", true}}));
  g.game.key(Key::Down);
  EXPECT_EQ(l.take(), (std::vector<Said>{{"朗读：关", true}, {"开", false}}));
  modal.choice_groups[1].label = "朗读：开";
  ++modal.revision;
  g.game.tick(0);
  EXPECT_EQ(l.take(), (std::vector<Said>{{"朗读：开", true}}));
}
