/*
 * Ends prepared runs with a given title and checks what the player gets for it: memories, relic
 * echoes, unlocks, archive lines, the epilogue and the closing summary. A helper starts the run
 * from chosen meta progress, applies the case's changes, calls the ending and keeps the difference
 * in memories, so a case states just its inputs and its gain. Rewards are settled once per run,
 * which makes the order of setup before ending essential.
 */
#include "game_fixture.h"
#include "persistence/save_file.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// A run on the game screen, set up as the case says, ended with a title.
struct Ended {
  Game g;
  std::int64_t gained = 0;
  // The meta progress goes in before the start because it decides what is unlocked. The setup runs
  // after the day is set and may override it, and the memories are read last so that nothing
  // earlier counts as a gain.
  Ended(const MetaProgress& meta, const char* difficulty, int day, const char* title,
        std::function<void(RunState&)> setup = {})
      : g(false, &meta) {
    g.start(difficulty);
    g.game.close_modal();
    g.run().day = day;
    if (setup) setup(g.run());
    const auto before = g.game.meta().residual_memories;
    g.game.ending(title, "结局正文。");
    gained = g.game.meta().residual_memories - before;
  }
};

// By default the two easier difficulties are done, so that a case can start on 绝望.
MetaProgress with(std::vector<std::string> endings, std::vector<std::string> done = {"生存", "梦魇"}) {
  MetaProgress m;
  m.unlocked_endings = std::move(endings);
  m.completed_difficulties = std::move(done);
  return m;
}

}  // namespace

TEST(EndingRewards, TheWorkedNumbers) {
  {
    Ended e(with({"独自归途"}), "生存", 15, "独自归途");
    EXPECT_EQ(e.gained, 240);
    EXPECT_EQ(e.g.game.meta().relic_echoes.get("明日工牌", 0), 1);
  }
  {
    Ended e(with({"空腹纸人"}), "生存", 10, "空腹纸人");
    EXPECT_EQ(e.gained, 40);
  }
  {
    // Day 5 itself does not count as survived, so this run gets the floor of 5 points and no echo.
    // The next case shows that 独自归途 on the same day and difficulty still earns echoes.
    Ended e(with({"灯灭之后"}), "绝望", 5, "灯灭之后");
    EXPECT_EQ(e.gained, 5);
    EXPECT_EQ(e.g.game.meta().relic_echoes.get("母亲的旧护符", 0), 0);
    EXPECT_NE(e.g.s().ending.text.find("生存不足5天，本轮仅获得5点保底残忆，且没有遗物回响。"), std::string::npos);
  }
  {
    Ended e(with({"独自归途"}), "绝望", 5, "独自归途");
    EXPECT_EQ(e.g.game.meta().relic_echoes.get("明日工牌", 0), 2);
    const auto memories = e.g.game.meta().residual_memories;
    // A second ending in the same run shows its text but pays nothing.
    e.g.game.ending("独自归途", "又一次。");
    EXPECT_EQ(e.g.game.meta().residual_memories, memories);
    EXPECT_EQ(e.g.game.meta().relic_echoes.get("明日工牌", 0), 2);
    EXPECT_NE(e.g.s().ending.text.find("【本轮回奖励已经结算】"), std::string::npos);
  }
  {
    // A first-time ending on a difficulty not yet completed: 梦魇 is appended to the list after 生存.
    Ended e(with({}, {"生存"}), "梦魇", 13, "纸人也会做梦", [](RunState& r) {
      r.set_flag(flag::orders_completed, 13);
      r.trust_of(Companion::Xiaoman) = 3;
      r.trust_of(Companion::Laochen) = 4;
      r.trust_of(Companion::Ayu) = 4;
    });
    EXPECT_EQ(e.gained, 755);
    EXPECT_EQ(e.g.game.meta().completed_difficulties, (std::vector<std::string>{"生存", "梦魇"}));
    EXPECT_NE(e.g.s().ending.text.find("【局外解锁】遗物：温热纸心\n阿玉首次交谈额外增加1点信任。"), std::string::npos);
  }
}

TEST(EndingRewards, APaidRunIsRecordedAndArchived) {
  Ended e(with({}), "生存", 4, "名册上的新人", [](RunState& r) { r.set_flag(flag::escape_plan, "tunnel"); });
  const auto& m = e.g.game.meta();
  EXPECT_EQ(m.settled_runs.back(), e.g.run().run_id);
  EXPECT_EQ(m.archive_entries.back(), "结局|名册上的新人|第4天以后山隧道路线结束本轮回。");
  EXPECT_EQ(e.g.s().ending.heading, "终 · 名册上的新人");
  EXPECT_EQ(e.g.s().ending.picture, "endings/roster_newcomer.jpg");
  EXPECT_EQ(e.g.platform.music.volume_db, -22.0);
  // The meta file holds it too.
  EXPECT_EQ(meta_from_text(e.g.platform.read_text(META_FILE, 1 << 20).text), m);
}

TEST(EndingRewards, SuccessEpiloguesCollectTheirFragments) {
  Ended plain(with({}), "生存", 9, "独自归途");
  EXPECT_EQ(ending_epilogue(plain.g.run(), "独自归途"), "");
  Ended rich(with({}), "生存", 9, "独自归途", [](RunState& r) {
    r.items = {"转卖记录", "小满的家书"};
    r.set_flag(flag::worker_trust, 50);
  });
  const std::string epilogue = ending_epilogue(rich.g.run(), "独自归途");
  // rfind with position 0 tests for a prefix, so this fragment has to come first.
  EXPECT_EQ(epilogue.rfind("\n\n【带出的真相】", 0), 0u);
  EXPECT_NE(epilogue.find("【未寄出的信】"), std::string::npos);
  EXPECT_NE(epilogue.find("【有人记得你】"), std::string::npos);
  EXPECT_EQ(epilogue.find("【警报余响】"), std::string::npos);
  // The same run, rich in fragments, gets no epilogue when the ending is not a success.
  EXPECT_EQ(ending_epilogue(rich.g.run(), "空腹纸人"), "");
}

TEST(RunSummary, TwoPagesThenTheMainMenu) {
  Ended e(with({}), "生存", 7, "灯灭之后", [](RunState& r) {
    r.set_flag(flag::worker_trust, 40);
    r.set_flag(flag::park_alert, 90);
    r.trust_of(Companion::Laochen) = 4;
  });
  e.g.game.press(e.g.s().ending.button);
  const auto& story = e.g.s().story;
  ASSERT_TRUE(story.visible);
  EXPECT_EQ(story.story_page_title, "终 · 本轮回顾");
  EXPECT_NE(story.story_page_text.find("结局：灯灭之后\n难度：生存\n生存至第 7 天\n最终路线：未能成形的路线"),
            std::string::npos);
  // Leaving a page takes two calls here; the first of each pair does not turn it.
  e.g.game.story_next_page();
  e.g.game.story_next_page();
  const std::string& page2 = e.g.s().story.story_page_text;
  EXPECT_NE(page2.find("有人替你挡过夜巡"), std::string::npos);  // trust wins over alert
  EXPECT_NE(page2.find("这一次，你没有为自己留下备用计划。"), std::string::npos);
  // 老陈 already has trust 4, so the hint names the other two.
  EXPECT_NE(page2.find("下一轮可以尝试更深入地取得小满、阿玉的信任。"), std::string::npos);
  EXPECT_EQ(e.g.s().story.story_page_next.text, "返回主界面");
  e.g.game.story_next_page();
  e.g.game.story_next_page();
  EXPECT_TRUE(e.g.s().menu.visible);
  EXPECT_FALSE(e.g.s().game.visible);
}
