/*
 * These tests cover the record that outlives a run: how it is written as JSON, how each field is
 * checked when read, and what the controller does with a file it cannot use. Some compare text
 * with meta_to_text and meta_from_text directly; the rest put a file on a fake platform and let a
 * controller load it. Fields are repaired one by one inside a readable file, but an unreadable
 * file is refused whole. In that case startup moves it aside before any save can replace it, takes
 * the backup if there is one, and queues a message for the player.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fake_platform.h"
#include "game_controller.h"
#include "persistence/meta_file.h"

using namespace greylamp;

namespace {

// Goes through the platform and load_meta, not the parser alone, so limits applied while reading
// the file are covered as well. The result is a copy because the controller and platform end with
// this call.
MetaProgress load(const std::string& text) {
  FakePlatform platform;
  platform.write_text_atomic(META_FILE, text);
  GameController game(platform);
  game.load_meta();
  return game.meta();
}

}  // namespace

TEST(MetaFile, WritesNineKeysInOrderOnOneLine) {
  MetaProgress m;
  m.unlocked_endings = {"独自归途"};
  m.residual_memories = 42;
  // Three different values show which index carries which name: 0 is survival, 1 craft, 2 spirit.
  m.growth_levels = {1, 2, 3};
  m.relic_levels.set("明日工牌", 2);
  m.relic_echoes.set("明日工牌", 1);
  const std::string text = meta_to_text(m);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The text is compared byte for byte, so a new key or a different key order fails here even if
  // the record would still load.
  EXPECT_EQ(text,
            R"({"unlocked_endings":["独自归途"],"equipped_relics":[],"completed_difficulties":[],)"
            R"("residual_memories":42,"growth_levels":{"survival":1,"craft":2,"spirit":3},)"
            R"("relic_levels":{"明日工牌":2},"relic_echoes":{"明日工牌":1},"settled_runs":[],)"
            R"("archive_entries":[]})");
  EXPECT_EQ(meta_from_text(text), m);
}

TEST(MetaFile, ValidatesEveryFieldAgainstTheTables) {
  const MetaProgress m = load(R"({
    "unlocked_endings": ["灯灭之后", "不存在的结局", "灯灭之后", 7, "独自归途"],
    "equipped_relics": ["母亲的旧护符", "褪色纸蝶", "明日工牌", "母亲的旧护符", "木剑"],
    "completed_difficulties": ["梦魇", "简单", "梦魇", "生存"],
    "residual_memories": 120.9,
    "growth_levels": {"survival": 9, "craft": -2, "spirit": 2.5, "luck": 4},
    "relic_levels": {"明日工牌": 0, "母亲的旧护符": 7, "任意": 2},
    "relic_echoes": {"明日工牌": -4, "母亲的旧护符": 3},
    "settled_runs": ["1-2", 5, null, ["x"], "3-4"],
    "archive_entries": ["规则|不要说出真名|别应声", {"a": 1}]
  })");
  // The repeated name, the unknown one and the number are dropped, and the first appearances keep
  // the file's order.
  EXPECT_EQ(m.unlocked_endings, (std::vector<std::string>{"灯灭之后", "独自归途"}));
  // 褪色纸蝶 belongs to an ending not yet reached.
  EXPECT_EQ(m.equipped_relics, (std::vector<std::string>{"母亲的旧护符", "明日工牌"}));
  EXPECT_EQ(m.completed_difficulties, (std::vector<std::string>{"梦魇", "生存"}));
  // Fractions are cut, not rounded: 120.9 becomes 120.
  EXPECT_EQ(m.residual_memories, 120);
  // Levels are held to 0 to 5: 9 becomes 5, -2 becomes 0, and 2.5 is cut to 2. The unknown route
  // has no slot and is ignored.
  EXPECT_EQ(m.growth_levels, (std::array<int, 3>{5, 0, 2}));
  // A stored level is held to 1 to 3, so 0 rises to 1 and 7 falls to 3. The -1 given as default
  // would show up if the entry had been dropped.
  EXPECT_EQ(m.relic_levels.get("明日工牌", -1), 1);
  EXPECT_EQ(m.relic_levels.get("母亲的旧护符", -1), 3);
  // Unlike the equipped list, this table keeps a name that is no relic.
  EXPECT_EQ(m.relic_levels.get("任意", -1), 2);
  EXPECT_EQ(m.relic_echoes.get("明日工牌", -1), 0);
  EXPECT_EQ(m.relic_echoes.get("母亲的旧护符", -1), 3);
  // A number is taken as its text, so 5 becomes "5", while null and the nested array are dropped.
  EXPECT_EQ(m.settled_runs, (std::vector<std::string>{"1-2", "5", "3-4"}));
  EXPECT_EQ(m.archive_entries, (std::vector<std::string>{"规则|不要说出真名|别应声"}));
}

TEST(MetaFile, DamagedAndHostileFilesGiveDefaults) {
  // Nesting this deep would exhaust the stack of a parser that recurses for each level, so
  // reaching the comparison at all is part of the check.
  const std::string deep_array = std::string(100000, '[') + std::string(100000, ']');
  const std::string deep_object = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(100000, '}');
    return s;
  }();
  // Well-formed JSON with a memory count of 5. Getting 0 back shows that the file was refused
  // whole for its size, not read in part.
  const std::string huge = "{\"residual_memories\": 5, \"archive_entries\": [\"" +
                           std::string(50u << 20, 'x') + "\"]}";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not json", "灰灯夜行"},
      {"truncated", R"({"residual_memories": 5, "unlocked_endings": ["独自)"},
      {"array", "[]"},
      {"number", "42"},
      {"null", "null"},
      {"invalid utf-8", "{\"unlocked_endings\": [\"\xff\xfe\"]}"},
      {"100,000-deep array", deep_array},
      {"100,000-deep object", deep_object},
      {"50 MB", huge},
  };
  for (const auto& c : cases) {
    const MetaProgress m = load(c.text);
    EXPECT_EQ(m, MetaProgress{}) << c.name;
  }
}

TEST(MetaFile, WrongTypesAndStrangeNumbersFallBackPerField) {
  // The large integer is 2^64 - 1, which would turn into -1 if simply converted to a signed 64-bit
  // value; it must clamp to the maximum instead. Numbers below zero clamp to 0, and anything that
  // is not a number, even a quoted one, gives 0.
  const struct {
    const char* memories;
    std::int64_t expected;
  } cases[] = {
      {"\"300\"", 0},  {"true", 0},     {"-5", 0},         {"1e300", MAX_MEMORIES},
      {"-1e300", 0},   {"7.99", 7},     {"18446744073709551615", MAX_MEMORIES},
      {"null", 0},     {"[3]", 0},      {"{}", 0},
  };
  for (const auto& c : cases) {
    // The other two fields have the wrong type in the same file: a string where a list belongs and
    // an array where an object belongs. Each falls back alone, and the bare string is not taken as
    // a list of one.
    const MetaProgress m = load(std::string("{\"residual_memories\": ") + c.memories +
                                ", \"unlocked_endings\": \"独自归途\", \"growth_levels\": [1,2,3]}");
    EXPECT_EQ(m.residual_memories, c.expected) << c.memories;
    EXPECT_TRUE(m.unlocked_endings.empty()) << c.memories;
    EXPECT_EQ(m.growth_levels, (std::array<int, 3>{0, 0, 0})) << c.memories;
  }
}

TEST(MetaFile, ListsAreCutToTheirNewestEntries) {
  json file = json::object();
  file["settled_runs"] = json::array();
  file["archive_entries"] = json::array();
  for (int i = 0; i < 150; ++i) {
    file["settled_runs"].push_back("run-" + std::to_string(i));
    file["archive_entries"].push_back("结局|第" + std::to_string(i) + "次|记录");
  }
  // Of 150 entries the runs keep the last 100, starting at run-50, and the archive keeps the last
  // 120, ending at 149.
  const MetaProgress m = load(file.dump());
  ASSERT_EQ(m.settled_runs.size(), 100u);
  EXPECT_EQ(m.settled_runs.front(), "run-50");
  ASSERT_EQ(m.archive_entries.size(), 120u);
  EXPECT_EQ(m.archive_entries.back(), "结局|第149次|记录");
}

TEST(MetaFile, ADamagedFileIsKeptAsideNotOverwritten) {
  FakePlatform platform;
  platform.write_text_atomic(META_FILE, "{\"residual_memories\": 5");
  GameController game(platform);
  game.startup();
  // This is the step that saves. Had startup left the broken file in place, it would be
  // overwritten here and its bytes lost.
  game.unlock_ending("独自归途");
  EXPECT_EQ(platform.read_text(std::string(META_FILE) + ".damaged-20260101-000000", 1 << 20).text,
            "{\"residual_memories\": 5");
  EXPECT_EQ(meta_from_text(platform.read_text(META_FILE, 1 << 20).text).unlocked_endings,
            (std::vector<std::string>{"独自归途"}));
}

TEST(MetaFile, ADamagedFileFallsBackOnThePreviousOne) {
  FakePlatform platform;
  MetaProgress earlier;
  earlier.unlocked_endings = {"空腹纸人"};
  earlier.residual_memories = 45;
  platform.write_text_atomic(META_BACKUP_FILE, meta_to_text(earlier));
  // The counts differ, 5 here and 45 in the backup, so the comparison below shows which file was
  // used.
  platform.write_text_atomic(META_FILE, "{\"residual_memories\": 5");
  GameController game(platform);
  game.startup();
  EXPECT_EQ(game.meta(), earlier);
  EXPECT_EQ(platform.read_text(std::string(META_FILE) + ".damaged-20260101-000000", 1 << 20).text, "{\"residual_memories\": 5");
  game.tick(1.0 / 60);
  EXPECT_EQ(game.screen().toast.text, "局外记录无法读取，已恢复上一次保存的记录");
  // The next save writes the restored record and keeps it as the previous one too.
  game.unlock_ending("独自归途");
  EXPECT_EQ(meta_from_text(platform.read_text(META_BACKUP_FILE, 1 << 20).text), earlier);
}

TEST(MetaFile, UnlockingAnEndingSavesOnceAndKeepsTheRelicsProgress) {
  FakePlatform platform;
  GameController game(platform);
  game.startup();
  EXPECT_TRUE(game.unlock_ending("灯灭之后"));
  EXPECT_EQ(game.meta().relic_levels.get("母亲的旧护符", 0), 1);
  EXPECT_EQ(game.meta().relic_echoes.get("母亲的旧护符", -1), 0);
  // Progress is set by hand before the same ending is unlocked again. A second unlock returns
  // false and must not put the relic back to level 1 with no echoes.
  game.meta().relic_levels.set("母亲的旧护符", 3);
  game.meta().relic_echoes.set("母亲的旧护符", 2);
  EXPECT_FALSE(game.unlock_ending("灯灭之后"));
  EXPECT_EQ(game.meta().relic_levels.get("母亲的旧护符", 0), 3);
  EXPECT_EQ(game.meta().relic_echoes.get("母亲的旧护符", 0), 2);
  EXPECT_FALSE(game.unlock_ending("不存在的结局"));
  EXPECT_EQ(game.meta().unlocked_endings.size(), 1u);
  EXPECT_EQ(game.screen().menu.buttons[2].text, "结局图鉴  1 / 10");
  // What was saved loads back the same.
  GameController again(platform);
  again.load_meta();
  EXPECT_EQ(again.meta().unlocked_endings, (std::vector<std::string>{"灯灭之后"}));
}

TEST(MetaFile, AReadOnlyDataDirectoryGivesOneToastAndKeepsProgressInMemory) {
  FakePlatform platform;
  // Set before startup, so no write ever succeeds. Unlocking still returns true, because the
  // result speaks of the record in memory.
  platform.read_only = true;
  GameController game(platform);
  game.startup();
  EXPECT_TRUE(game.unlock_ending("灯灭之后"));
  EXPECT_TRUE(game.screen().toast.visible);
  EXPECT_EQ(game.screen().toast.text, "无法写入用户目录，本次进度只保存在内存中");
  // The first toast has to expire, or the check after the second unlock could not tell an old
  // message from a new one.
  platform.advance_usec(2'000'000);
  game.tick(1.0 / 60);
  EXPECT_FALSE(game.screen().toast.visible);
  EXPECT_TRUE(game.unlock_ending("独自归途"));
  EXPECT_FALSE(game.screen().toast.visible);  // once is enough
  EXPECT_EQ(game.meta().unlocked_endings.size(), 2u);
}

// A record that cannot be read and has no earlier one: progress starts afresh, and the
// player is told once, on the menu, where the old file was put.
TEST(MetaFile, AnUnreadableRecordWithNothingBeforeItTellsThePlayerWhereItWent) {
  const std::string aside = std::string(META_FILE) + ".damaged-20260101-000000";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"truncated", "{\"residual_memories\": 5"},
      {"one bad byte", "{\"residual_memories\": 5, \"unlocked_endings\": [\"\xff\"]}"},
      {"over its cap", "{\"residual_memories\": 5, \"x\": \"" + std::string(META_FILE_MAX_BYTES, 'a') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.write_text_atomic(META_FILE, c.text);
    {
      // The scope ends this controller before the next one starts on the same platform, like
      // closing the game and opening it again.
      GameController game(platform);
      game.startup();
      game.tick(1.0 / 60);
      EXPECT_TRUE(game.screen().menu.visible);
      EXPECT_EQ(game.screen().toast.text, "局外记录读不出来了，只能从头记起。旧的那份还在存档目录里：" + aside);
      EXPECT_EQ(game.meta(), MetaProgress{});
    }
    // The cap is doubled for this read because the oversized case is longer than
    // META_FILE_MAX_BYTES and must come back whole.
    EXPECT_EQ(platform.read_text(aside, 2 * META_FILE_MAX_BYTES).text, c.text);
    // The file was moved, not copied. With nothing left under its usual name, the second start
    // looks like a first launch and stays silent.
    EXPECT_FALSE(platform.file_exists(META_FILE));
    // Told once: the next start finds nothing to tell.
    GameController again(platform);
    again.startup();
    again.tick(1.0 / 60);
    EXPECT_EQ(again.screen().toast.text, "");
  }
}
