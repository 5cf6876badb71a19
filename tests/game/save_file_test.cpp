/*
 * Checks that a run survives being written, read back, damaged or interrupted. A save lives under
 * up to three names: the save itself, a backup holding the one before it, and a temporary file
 * that becomes the save by renaming. Loading repairs odd values inside a readable file; when the
 * save is unreadable or an interrupted one lies beside it, the player is offered what can still be
 * read, and damaged files are moved aside under a dated name. Most tests plant raw text through
 * the platform, call load_game and read the run, the toast or the modal.
 */
#include "game_fixture.h"
#include "core/items.h"
#include "meta/relics.h"
#include "persistence/run_fields.h"
#include "persistence/save_file.h"
#include "screens/markup.h"

#include <fmt/format.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>

#include "content/content.h"
#include "folder_lock.h"

using namespace greylamp;
using greylamp::testing::Game;

// The parsed object is walked in the order of the file, so a key that moves fails as surely as one
// that is renamed. A new field has to be added to this list at the place where it is written.
TEST(SaveFile, KeysAreWrittenInTheirOrder) {
  Game g;
  g.start("生存");
  const auto saved = parse_untrusted(g.platform.read_text(SAVE_FILE, 1 << 22).text);
  ASSERT_TRUE(saved);
  std::vector<std::string> keys;
  for (auto it = saved->begin(); it != saved->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "run_id", "difficulty", "active_relics", "day", "hour",
                                            "coins", "current_location", "stats", "affection",
                                            "laochen_affection", "ayu_affection", "rest_uses_today",
                                            "current_npc", "items", "flags", "dialogue_history"}));
  EXPECT_EQ((*saved)["version"], 11);
}

TEST(SaveFile, MissingKeysTakeTheirDefaults) {
  Game g;
  g.platform.write_text_atomic(SAVE_FILE, R"({"day": 4})");
  g.game.load_game();
  const RunState& r = g.run();
  EXPECT_EQ(r.day, 4);
  EXPECT_EQ(r.hour, 7);
  EXPECT_EQ(r.coins, 80);
  EXPECT_EQ(r.current_location, "员工宿舍");
  EXPECT_EQ(r.difficulty, "生存");
  EXPECT_EQ(r.stats, DEFAULT_STATS);
  // A missing list loads as empty; the phone and the water belong to starting a new run and are
  // not handed out by loading.
  EXPECT_TRUE(r.items.empty());
  // A save without an id is given one with this prefix, so it can be told from the ids made for
  // new runs.
  EXPECT_EQ(r.run_id.rfind("legacy-", 0), 0u);
  EXPECT_TRUE(g.s().game.visible);
  EXPECT_EQ(g.s().toast.text, "已继续上次进度");
  EXPECT_EQ(g.s().story_log.entries.back().rfind("[b]已读取存档。[/b]", 0), 0u);
}

// Saves without a skill stat get one from the old practice count: 10 + 8 × 2 = 26, and 40
// practices would make 330, which is capped at 100. No count at all leaves the default of 10.
// Where the stat exists, as in the last row, the count is ignored.
TEST(SaveFile, OldSavesCountSkillFromPractice) {
  const struct {
    const char* file;
    int skill;
  } cases[] = {
      {R"({"stats": {"体力": 50}, "flags": {"skill": 2}})", 26},
      {R"({"stats": {"体力": 50}, "flags": {"skill": 40}})", 100},
      {R"({"stats": {"体力": 50}})", 10},
      {R"({"stats": {"技巧": 33}, "flags": {"skill": 2}})", 33},
  };
  for (const auto& c : cases) {
    Game g;
    g.platform.write_text_atomic(SAVE_FILE, c.file);
    g.game.load_game();
    EXPECT_EQ(g.run().stat(Stat::Skill), c.skill) << c.file;
  }
}

TEST(SaveFile, DamagedFilesNeverReplaceTheRun) {
  // A hundred thousand nested brackets would exhaust the stack of a parser that recurses without a
  // limit, so this must come back as ordinary damage and not end the process.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const struct {
    std::string text;
    const char* toast;
  } cases[] = {
      {"[]", "存档内容已损坏"},
      {"{\"day\": 4", "存档内容已损坏"},
      {"灰灯", "存档内容已损坏"},
      {deep, "存档内容已损坏"},
      {"{\"day\": 4, \"x\": \"" + std::string(5u << 20, 'x') + "\"}", "无法读取存档"},
  };
  for (const auto& c : cases) {
    Game g;
    g.start("生存");
    // A marker held in memory and not in the file: if a failed load had reset or half filled the
    // run, the 321 would be gone.
    g.run().coins = 321;
    g.platform.write_text_atomic(SAVE_FILE, c.text);
    g.platform.remove_file(SAVE_BACKUP_FILE);  // nothing older to fall back on
    g.game.load_game();
    EXPECT_EQ(g.s().toast.text, c.toast);
    EXPECT_EQ(g.run().coins, 321);
  }
  // With no file at all the message differs from that for damage, and the player stays on the
  // menu.
  Game none;
  none.game.load_game();
  EXPECT_EQ(none.s().toast.text, "尚未找到存档");
  EXPECT_TRUE(none.s().menu.visible);
}

TEST(SaveFile, HostileValuesLoadAsSafeNumbers) {
  Game g;
  // Two rules meet here. A number out of range is brought to the nearest bound, so 1e300 becomes
  // 100, −40 becomes 0 and 55.9 loses its fraction. A value of the wrong type, such as a string,
  // null, list or boolean, counts as missing and takes the default: coins 80, sanity 90, pollution
  // 0, skill 10.
  g.platform.write_text_atomic(SAVE_FILE, R"({"day": 1e308, "hour": -7.5, "coins": "many",
      "stats": {"体力": 1e300, "饱腹": -40, "阳气": 55.9, "理智": null, "污染": [1], "技巧": true, "怀疑": 12},
      "affection": 99, "items": ["粗粮饼", 3, {"x": 1}], "difficulty": "简单",
      "dialogue_history": [1, {"day": 2, "speaker": "小满", "text": "嗯"}], "flags": []})");
  g.game.load_game();
  const RunState& r = g.run();
  EXPECT_EQ(r.day, 15);  // the last day of 生存, the difficulty an unknown one falls back to
  EXPECT_EQ(r.hour, 0);
  EXPECT_EQ(r.coins, 80);
  EXPECT_EQ(r.stats, (std::array<int, 7>{100, 0, 55, 90, 0, 10, 12}));
  EXPECT_EQ(r.trust_of(Companion::Xiaoman), 3);
  // A bare number among the items is kept as its text, while an object has no such reading and is
  // dropped. The dialogue list likewise loses the entry that is not an object.
  EXPECT_EQ(r.items, (std::vector<std::string>{"粗粮饼", "3"}));
  EXPECT_EQ(r.difficulty, "生存");
  ASSERT_EQ(r.dialogue_history.size(), 1u);
  EXPECT_EQ(r.dialogue_history[0].speaker, "小满");
  EXPECT_TRUE(r.flags.is_object());
}

// The bound depends on the difficulty: 15 days in 生存, 13 in 梦魇, 11 in 绝望. The third row puts the
// day before the difficulty, so the limit has to be applied after both are known and not in the
// order of the keys. Day 0 is raised to 1.
TEST(SaveFile, AStoredDayStaysWithinItsRunsLength) {
  const struct {
    const char* file;
    int day;
    const char* label;
  } cases[] = {
      {R"({"day": 1000})", 15, "第 15 天 / 15 · 生存"},
      {R"({"difficulty": "梦魇", "day": 1000})", 13, "第 13 天 / 13 · 梦魇"},
      {R"({"day": 1000, "difficulty": "绝望"})", 11, "第 11 天 / 11 · 绝望"},
      {R"({"difficulty": "绝望", "day": 12})", 11, "第 11 天 / 11 · 绝望"},
      {R"({"difficulty": "绝望", "day": 11})", 11, "第 11 天 / 11 · 绝望"},
      {R"({"difficulty": "梦魇", "day": 7})", 7, "第 07 天 / 13 · 梦魇"},
      {R"({"difficulty": "梦魇", "day": 0})", 1, "第 01 天 / 13 · 梦魇"},
  };
  for (const auto& c : cases) {
    Game g;
    g.platform.write_text_atomic(SAVE_FILE, c.file);
    g.game.load_game();
    EXPECT_EQ(g.run().day, c.day) << c.file;
    EXPECT_EQ(g.s().game.day_label, c.label) << c.file;
  }
}

TEST(SaveFile, TheItemListStaysWithinItsBound) {
  // Well past what a run can gather: the oldest go, the newest are kept in their order.
  json file = json::object();
  json items = json::array();
  // The number in each name tells which entries were dropped: with 500 too many, 纸片0 to 纸片499 go
  // and 纸片500 becomes the first.
  for (std::size_t i = 0; i < MAX_RUN_ITEMS + 500; ++i) items.push_back(fmt::format("纸片{}", i));
  file["items"] = items;
  Game g;
  g.platform.write_text_atomic(SAVE_FILE, file.dump());
  g.game.load_game();
  const auto& r = g.run().items;
  ASSERT_EQ(r.size(), MAX_RUN_ITEMS);
  EXPECT_EQ(r.front(), "纸片500");
  EXPECT_EQ(r.back(), fmt::format("纸片{}", MAX_RUN_ITEMS + 499));
}

TEST(SaveFile, EachActiveRelicIsKeptOnce) {
  // A file that repeats an unlocked relic a hundred thousand times loads it once, beside the
  // other it holds, in the file's order; a relic of an ending not reached is still dropped.
  MetaProgress meta;
  meta.unlocked_endings = {"空腹纸人", "独自归途"};
  json relics = json::array();
  for (int i = 0; i < 100'000; ++i) relics.push_back("缺角饭票");
  relics.push_back("母亲的旧护符");
  relics.push_back("缺角饭票");
  json file = json::object();
  file["active_relics"] = relics;
  Game g(false, &meta);
  g.platform.write_text_atomic(SAVE_FILE, file.dump());
  g.game.load_game();
  // These two check the setup: one relic must be unlocked and the other locked, or the single
  // entry expected below would prove nothing.
  ASSERT_TRUE(is_relic_unlocked(g.game.meta(), "缺角饭票"));
  ASSERT_FALSE(is_relic_unlocked(g.game.meta(), "母亲的旧护符"));
  EXPECT_EQ(g.run().active_relics, (std::vector<std::string>{"缺角饭票"}));
}

TEST(SaveFile, ABagAtTheBoundOpensWholeInItsOrder) {
  // Every item distinct but a few carried many times, as many as the loader keeps.
  json file = json::object();
  json items = json::array();
  // The condition looks at the list's size, because some rounds add two entries. Round 0 adds 纸片0
  // and then a cake, which puts the cake's stack second in the bag, before 纸片1.
  for (std::size_t i = 0; items.size() < MAX_RUN_ITEMS; ++i) {
    items.push_back(fmt::format("纸片{}", i));
    if (i % 1000 == 0) items.push_back("粗粮饼");
  }
  file["items"] = items;
  Game g;
  g.platform.write_text_atomic(SAVE_FILE, file.dump());
  g.game.load_game();
  ASSERT_EQ(g.run().items.size(), MAX_RUN_ITEMS);
  g.game.show_bag();
  const auto& slots = g.s().bag.slots;
  const std::size_t cakes = std::size_t(std::count(g.run().items.begin(), g.run().items.end(), "粗粮饼"));
  // The cakes share one slot and the other entries have one each. With 3 cakes among 10 entries
  // that would be 10 − 3 + 1 = 8 slots.
  ASSERT_EQ(slots.size(), MAX_RUN_ITEMS - cakes + 1);
  EXPECT_EQ(slots[0].name, "纸片0");
  EXPECT_EQ(slots[1].name, "粗粮饼");
  EXPECT_EQ(slots[1].text, fmt::format("粗粮饼 ×{}", cakes));
  EXPECT_EQ(slots[2].name, "纸片1");
  EXPECT_EQ(slots.back().name, g.run().items.back());
  EXPECT_EQ(slots.back().count, 1);
  // Opening the bag selects its first slot.
  EXPECT_EQ(g.s().bag.bag_selected_item, "纸片0");
}

// Stacks stand in the order in which a name first appears, not by count or alphabet, and repeats
// further on add to the earlier stack. Here six entries fold into 3, 2 and 1.
TEST(Items, StacksCountEachNameOnceInFirstSeenOrder) {
  RunState r;
  r.items = {"安神药", "旧手机", "安神药", "粗粮饼", "旧手机", "安神药"};
  const auto stacks = item_stacks(r);
  ASSERT_EQ(stacks.size(), 3u);
  EXPECT_EQ(stacks[0].name, "安神药");
  EXPECT_EQ(stacks[0].count, 3);
  EXPECT_EQ(stacks[1].name, "旧手机");
  EXPECT_EQ(stacks[1].count, 2);
  EXPECT_EQ(stacks[2].name, "粗粮饼");
  EXPECT_EQ(stacks[2].count, 1);
  r.items.clear();
  EXPECT_TRUE(item_stacks(r).empty());
}

TEST(SaveFile, SaveAndContinueBringTheRunBack) {
  Game g;
  g.start("生存");
  g.run().coins = 456;
  g.run().hour = 15;
  g.game.add_item("安神药", 2, false);
  // True marks a save asked for by hand, which answers with a toast.
  g.game.save_game(true);
  EXPECT_EQ(g.s().toast.text, "进度已保存");
  const RunState before = g.run();
  // A second controller on the same platform shares no memory with the first, so whatever it shows
  // has come through the file. It must run startup first, which is what enables the continue
  // button.
  GameController again(g.platform);
  again.startup();
  ASSERT_TRUE(again.screen().menu.buttons[1].enabled);
  again.press(again.screen().menu.buttons[1]);
  EXPECT_EQ(again.run().coins, 456);
  EXPECT_EQ(again.run().hour, 15);
  EXPECT_EQ(again.run().items, before.items);
  EXPECT_EQ(again.run().flags, before.flags);
  EXPECT_EQ(again.run().run_id, before.run_id);
  EXPECT_FALSE(again.screen().story.visible);  // no briefing on loading
}

TEST(SaveFile, DespairRefusesManualSavesOnly) {
  MetaProgress m;
  // Completing 梦魇 is what opens 绝望.
  m.completed_difficulties = {"梦魇"};
  Game g(false, &m);
  g.start("绝望");
  g.run().coins = 999;
  g.game.save_game(true);
  EXPECT_EQ(g.s().toast.text, "绝望模式只能依靠自动保存");
  // The file still holds the 80 coins written when the run started, so the refused save changed
  // nothing. The automatic save below then writes the same run without complaint. The search
  // expects compact JSON, with no space after the colon.
  EXPECT_NE(g.platform.read_text(SAVE_FILE, 1 << 22).text.find("\"coins\":80"), std::string::npos);
  g.game.save_game();
  EXPECT_NE(g.platform.read_text(SAVE_FILE, 1 << 22).text.find("\"coins\":999"), std::string::npos);
}

TEST(SaveFile, NothingIsWrittenWhileTheEndingShows) {
  Game g;
  g.start("生存");
  const std::string before = g.platform.read_text(SAVE_FILE, 1 << 22).text;
  // Satiety at 0 is a way to lose, and check_fail turns it into the ending screen. From then on
  // even a save by hand is ignored, so the finished run cannot overwrite the file.
  g.run().set_stat(Stat::Satiety, 0);
  g.game.check_fail();
  ASSERT_TRUE(g.s().ending.visible);
  g.game.save_game(true);
  EXPECT_EQ(g.platform.read_text(SAVE_FILE, 1 << 22).text, before);
}

TEST(SaveFile, AFailedWriteSaysSoAndKeepsTheOldFile) {
  Game g;
  g.start("生存");
  const std::string before = g.platform.read_text(SAVE_FILE, 1 << 22).text;
  // Makes the platform refuse writes, as a folder without write permission would.
  g.platform.read_only = true;
  g.game.save_game(true);
  EXPECT_EQ(g.s().toast.text, "存档失败：无法写入用户目录");
  g.platform.read_only = false;
  EXPECT_EQ(g.platform.read_text(SAVE_FILE, 1 << 22).text, before);
}

TEST(SaveFile, AWriteCutOffBeforeItsRenameLeavesTheOldFileLoadable) {
  const auto dir = std::filesystem::temp_directory_path() / "greylamp-interrupted-write";
  std::filesystem::remove_all(dir);
  {
    FakePlatform platform(dir);
    GameController game(platform);
    game.startup();
    game.run().coins = 777;
    game.save_game();
  }
  // A crash between writing the temporary file and renaming it over the save.
  {
    std::ofstream half(dir / (std::string(SAVE_FILE) + ".tmp"), std::ios::binary);
    // The text stops in the middle and carries other coins, so a loader that picked it up would
    // show 12 or an error in place of 777.
    half << "{\"version\": 11, \"coins\": 12";
  }
  FakePlatform platform(dir);
  GameController game(platform);
  game.startup();
  EXPECT_TRUE(game.screen().menu.buttons[1].enabled);
  game.load_game();
  EXPECT_EQ(game.run().coins, 777);
  std::filesystem::remove_all(dir);
}

namespace {

// Reads the file directly, past the platform, so the checks do not lean on the code under test. A
// file that cannot be opened gives an empty string.
std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Links planted at every name a save passes through (its temporaries, the save itself) are
// replaced, never written through: what they point to outside the folder stays as it was.
TEST(SaveFile, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
  namespace fs = std::filesystem;
  const auto root = fs::temp_directory_path() / "greylamp-planted-link";
  fs::remove_all(root);
  const auto dir = root / "data", outside = root / "outside";
  fs::create_directories(dir);
  fs::create_directories(outside);
  const std::string save = SAVE_FILE;
  const std::vector<std::string> planted = {save, save + ".tmp", save + ".new", save + ".new.tmp",
                                            std::string(META_FILE) + ".tmp", std::string(META_FILE) + ".new",
                                            std::string(META_FILE) + ".new.tmp"};
  // Each link gets a target of its own, so a failure names the very step that wrote through it.
  for (std::size_t i = 0; i < planted.size(); ++i) {
    const auto target = outside / ("target-" + std::to_string(i));
    std::ofstream(target, std::ios::binary) << "not the game's";
    fs::create_symlink(target, dir / planted[i]);
  }
  {
    FakePlatform platform(dir);
    GameController game(platform);
    game.startup();
    game.run().coins = 4321;
    game.save_game();
    // A link in the save's place is not kept as its backup either.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / SAVE_BACKUP_FILE)));
    // The first save replaced the planted link with a regular file; this second one has a real
    // save to move into the backup's place, which is why the backup is expected to be a regular
    // file further down.
    game.save_game();
  }
  for (std::size_t i = 0; i < planted.size(); ++i)
    EXPECT_EQ(file_text(outside / ("target-" + std::to_string(i))), "not the game's") << planted[i];
  // symlink_status looks at the entry itself. Plain status would follow a link and report its
  // target as a regular file, hiding the fault this looks for.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / save)));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / SAVE_BACKUP_FILE)));
  FakePlatform platform(dir);
  GameController game(platform);
  game.startup();
  game.load_game();
  EXPECT_EQ(game.run().coins, 4321);
  fs::remove_all(root);
}

// A write that fails part way (here: a file size limit, as a full disk fails it) leaves no
// file of its own behind, and the old save as it was.
TEST(SaveFile, AFailedWriteLeavesNothingBehind) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "greylamp-failed-write";
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    FakePlatform platform(dir);
    ASSERT_TRUE(platform.write_text_atomic(SAVE_FILE, "old"));
  }
  // The size limit binds a whole process, and a lowered hard limit cannot be raised again without
  // privilege, so it is set in a child and the test program keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of a signal
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FakePlatform platform(dir);
    // 65536 bytes against a limit of 4096: the write begins and then breaks off, which is the case
    // wanted here, unlike a file that cannot be opened at all.
    const std::string big(1 << 16, 'x');
    // Both ways of writing have to report failure for the child to exit with 0. It leaves through
    // _exit, so the copied test program runs no exit handlers and flushes no buffers inherited
    // from the parent.
    const bool wrote = platform.write_text_atomic(SAVE_FILE, big) ||
                       platform.write_text_keeping(SAVE_FILE, SAVE_BACKUP_FILE, big);
    ::_exit(wrote ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read, so this is settled before the code is
  // looked at.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write past the limit reported success";
  std::vector<std::string> left;
  // The listing catches a leftover under whatever name; checking a few known temporary names would
  // miss others.
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{SAVE_FILE});
  EXPECT_EQ(file_text(dir / SAVE_FILE), "old");
  fs::remove_all(dir);
}

// A copy of the game on a data folder another copy holds says so on its menu, and a save
// asked for by hand says it was not kept; nothing reaches the folder.
TEST(SaveFile, ACopyOnAFolderAnotherHoldsSavesNothingAndSaysSo) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "greylamp-held-elsewhere";
  fs::remove_all(dir);
  FakePlatform holder(dir);
  ASSERT_TRUE(holder.lock_data_folder());
  // Damaged text is planted on purpose: a copy that holds the folder would move it aside, so
  // finding it unchanged at the end shows that the second copy did not even rename files.
  ASSERT_TRUE(holder.write_text_atomic(std::string(SAVE_FILE), "{\"day\": 4"));  // damaged: not set aside
  {
    FakePlatform second(dir);
    EXPECT_FALSE(second.lock_data_folder());
    EXPECT_FALSE(second.holds_data_folder());
    GameController game(second);
    game.startup();
    EXPECT_EQ(game.screen().menu.notice, content::text(tx::menu::another_copy));
    // A value that differs from the file, so that a write that slipped through would be seen in
    // the final comparison.
    game.run().coins = 99;
    game.save_game(true);
    EXPECT_EQ(game.screen().toast.text, content::text(tx::save::not_kept));
    game.save_meta();
  }
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared. The
  // lock file is the holder's; neither the run nor the meta record of the second copy has added a
  // file.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{DATA_LOCK_FILE, SAVE_FILE}));
  EXPECT_EQ(file_text(dir / SAVE_FILE), "{\"day\": 4");
  // The folder's own copy shows no such line.
  GameController game(holder);
  game.startup();
  EXPECT_EQ(game.screen().menu.notice, "");
  fs::remove_all(dir);
}

// Three saves happen here: one on starting, then 111, then 222. The backup goes back a single
// step, so the first of them is gone. The temporary name is free again, as its file was renamed
// into place.
TEST(SaveFile, EachSaveKeepsThePreviousOne) {
  Game g;
  g.start("生存");
  g.game.close_modal();
  g.run().coins = 111;
  g.game.save_game();
  g.run().coins = 222;
  g.game.save_game();
  const auto latest = parse_untrusted(g.platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text);
  const auto previous = parse_untrusted(g.platform.read_text(SAVE_BACKUP_FILE, SAVE_FILE_MAX_BYTES).text);
  ASSERT_TRUE(latest && previous);
  EXPECT_EQ((*latest)["coins"], 222);
  EXPECT_EQ((*previous)["coins"], 111);
  EXPECT_FALSE(g.platform.file_exists(std::string(SAVE_FILE) + ".new"));
}

TEST(SaveFile, ADamagedSaveOffersThePreviousOne) {
  // In the rows offered, the backup is distinct in day, hour and coins, so the run that is loaded
  // can be recognised. An empty toast means that the modal speaks instead.
  const struct {
    const char* name;
    std::string latest;   // empty: missing
    std::string previous;
    bool offered;
    const char* toast;
  } cases[] = {
      {"damaged, good backup", "{\"day\": 4", R"({"day": 6, "hour": 13, "coins": 77, "difficulty": "梦魇"})", true, ""},
      {"missing, good backup", "", R"({"day": 6, "hour": 13, "coins": 77, "difficulty": "梦魇"})", true, ""},
      // A backup from before skill was a stat still loads with the old rule.
      {"damaged, old backup", "灰灯", R"({"version": 3, "day": 6, "hour": 13, "coins": 77, "flags": {"skill": 2}})", true, ""},
      {"both damaged", "[]", "{", false,
       "两份存档都读不出来了。它们还在存档目录里：greylamp_save.json.damaged-20260101-000000、"
       "greylamp_save.json.bak.damaged-20260101-000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    if (!c.latest.empty()) g.platform.write_text_atomic(SAVE_FILE, c.latest);
    g.platform.write_text_atomic(SAVE_BACKUP_FILE, c.previous);
    // The game was built before these files were planted, so it has to look at the folder again.
    g.game.refresh_after_setup();
    g.game.startup();
    // Continue stays enabled even when both files are damaged, because pressing it is how the
    // player learns where they were moved.
    EXPECT_TRUE(g.s().menu.buttons[1].enabled);  // something can be continued
    g.game.load_game();
    EXPECT_EQ(g.s().toast.text, c.toast);
    EXPECT_EQ(g.s().modal.visible, c.offered);
    // With nothing readable there is no choice to make; the toast naming both moved files is the
    // whole answer.
    if (!c.offered) continue;
    EXPECT_NE(g.s().modal.modal_text.find("第6天 13:00"), std::string::npos) << g.s().modal.modal_text;
    if (!c.latest.empty()) {
      // Set aside, never overwritten.
      EXPECT_EQ(g.platform.read_text(std::string(SAVE_FILE) + ".damaged-20260101-000000", 1 << 20).text, c.latest);
    }
    g.choose("读取上一次的存档");
    EXPECT_TRUE(g.s().game.visible);
    EXPECT_EQ(g.run().day, 6);
    EXPECT_EQ(g.run().coins, 77);
    EXPECT_TRUE(g.platform.file_exists(SAVE_FILE));  // the restored run is saved again
    if (std::string(c.name) == "damaged, old backup") {
      // The backup has no skill stat, so the rule for old practice counts applies on this path as
      // well: 10 + 8 × 2.
      EXPECT_EQ(g.run().stat(Stat::Skill), 26);
    }
  }
}

// Ids are made of the clocks and a part from the platform's entropy; the older form, with
// the clocks alone, is still read back whole and still settles its run once.
TEST(SaveFile, RunIdsTellRunsOnTheSameClockApartAndTheOldFormStillSettles) {
  // Both games start on the same fake clock, so the first two parts of their ids are equal and the
  // 16 characters from the platform's entropy alone tell them apart.
  Game a, b;
  a.start("生存");
  b.start("生存");
  EXPECT_EQ(a.platform.clock_usec, b.platform.clock_usec);
  EXPECT_NE(a.run().run_id, b.run().run_id);
  const std::string prefix =
      std::to_string(a.platform.unix_seconds()) + "-" + std::to_string(a.platform.clock_usec) + "-";
  EXPECT_EQ(a.run().run_id.rfind(prefix, 0), 0u) << a.run().run_id;
  EXPECT_EQ(a.run().run_id.size(), prefix.size() + 16) << a.run().run_id;

  MetaProgress meta;
  // The old form has two parts and no third. Had loading rewritten the id into the new form, it
  // would no longer match this list and the run would be paid a second time.
  meta.settled_runs = {"1767225601-1000000"};
  meta.residual_memories = 7;
  Game old(false, &meta);
  old.platform.write_text_atomic(SAVE_FILE, R"({"run_id": "1767225601-1000000", "day": 9})");
  old.game.load_game();
  EXPECT_EQ(old.run().run_id, "1767225601-1000000");
  old.game.ending("名册上的新人", "又一次。");
  // The record stays at 7 and the ending's text says that the reward was already settled.
  EXPECT_EQ(old.game.meta().residual_memories, 7);
  EXPECT_NE(old.s().ending.text.find("【本轮回奖励已经结算】"), std::string::npos);
}

namespace {

// The prefix ends with the damaged mark, so copies of the backup, whose name has .bak before that
// mark, are not counted among those of the save.
std::vector<std::string> set_aside_files(FakePlatform& p, const std::string& name) {
  return p.list_files(name + ".damaged-");
}

}  // namespace

// Every damaged save is kept under its own name; only the newest few of them stay.
TEST(SaveFile, EachDamagedSaveKeepsItsOwnNameAndOnlyTheNewestFewStay) {
  Game g;
  g.platform.write_text_atomic(SAVE_BACKUP_FILE, R"({"day": 6, "hour": 13, "difficulty": "生存"})");
  // Three files are set aside within one second and four in the next. The first of a second has a
  // plain name and the others get -2, -3 and so on, which gives 00, 00-2, 00-3, 01, 01-2, 01-3 and
  // 01-4. The backup is offered each time but not chosen, so no good save returns between rounds.
  for (int i = 0; i < 7; ++i) {
    if (i == 3) g.platform.advance_usec(1000000);
    g.platform.write_text_atomic(SAVE_FILE, "{\"day\": " + std::to_string(i));
    g.game.load_game();
    ASSERT_TRUE(g.s().modal.visible);
    // The damaged file is moved, not copied, so the next round writes to a free name.
    EXPECT_FALSE(g.platform.file_exists(SAVE_FILE));
  }
  const std::string base = std::string(SAVE_FILE) + ".damaged-20260101-0000";
  const std::vector<std::string> kept = set_aside_files(g.platform, SAVE_FILE);
  // Seven were set aside and two dropped, leaving the five listed below. The day inside each file
  // shows which round it came from.
  ASSERT_EQ(kept.size(), DAMAGED_FILES_KEPT);
  const std::pair<const char*, int> expected[] = {
      {"00-3", 2}, {"01", 3}, {"01-2", 4}, {"01-3", 5}, {"01-4", 6}};
  for (const auto& [suffix, day] : expected)
    EXPECT_EQ(g.platform.read_text(base + suffix, 1 << 20).text, "{\"day\": " + std::to_string(day)) << suffix;
  // The two oldest went to keep the bound; the backup was never touched.
  EXPECT_FALSE(g.platform.file_exists(base + "00"));
  EXPECT_FALSE(g.platform.file_exists(base + "00-2"));
  // The modal shows marked-up text, so the file name is looked up in its escaped form.
  EXPECT_NE(g.s().modal.modal_text.find(markup_literal(base + "01-4")), std::string::npos) << g.s().modal.modal_text;
  EXPECT_TRUE(g.platform.file_exists(SAVE_BACKUP_FILE));
}

// A new run started from the menu, continue never pressed: what could not be read goes
// aside before the first write, and a good backup is not replaced by a damaged save.
TEST(SaveFile, UnreadableSavesGoAsideBeforeANewRunIsWritten) {
  {
    SCOPED_TRACE("both damaged");
    Game g;
    g.platform.write_text_atomic(SAVE_FILE, "[]");
    g.platform.write_text_atomic(SAVE_BACKUP_FILE, "{\"day\": 4");
    g.game.startup();
    g.start("生存");
    EXPECT_EQ(g.platform.read_text(std::string(SAVE_FILE) + ".damaged-20260101-000000", 1 << 20).text, "[]");
    EXPECT_EQ(g.platform.read_text(std::string(SAVE_BACKUP_FILE) + ".damaged-20260101-000000", 1 << 20).text,
              "{\"day\": 4");
    // The new run takes over the name only after the old text has been moved away, so both the
    // damaged file and the fresh save exist at this point.
    const auto saved = parse_untrusted(g.platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text);
    ASSERT_TRUE(saved && saved->is_object());
    EXPECT_EQ((*saved)["day"], 1);
  }
  {
    SCOPED_TRACE("damaged save, good backup");
    Game g;
    const std::string good = R"({"day": 6, "hour": 13, "difficulty": "生存"})";
    g.platform.write_text_atomic(SAVE_FILE, "{\"day\": 4");
    g.platform.write_text_atomic(SAVE_BACKUP_FILE, good);
    g.game.startup();
    g.start("生存");
    EXPECT_EQ(g.platform.read_text(std::string(SAVE_FILE) + ".damaged-20260101-000000", 1 << 20).text,
              "{\"day\": 4");
    // The new run's saves take the files' places in turn; the damaged one never became the backup.
    const auto backup = parse_untrusted(g.platform.read_text(SAVE_BACKUP_FILE, 1 << 20).text);
    // The damaged text does not parse, so an object here proves that it was not moved into the
    // backup's place by the new run's saves.
    EXPECT_TRUE(backup && backup->is_object());
  }
}

// A crash between the temporary file's sync and its rename leaves a whole save beside the
// old one: it is offered, the older one stays to be chosen instead, and neither is lost.
TEST(SaveFile, ASaveACrashInterruptedIsOfferedAndTheOlderOneKept) {
  // The name comes from the platform, so the planted file is the one a real interrupted save would
  // leave.
  const std::string temp = Platform::keeping_temp_name(SAVE_FILE);
  Game first;
  first.start("生存");
  const std::string older = first.platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text;
  // A copy of the same run, moved on to day 3 with other coins, stands for the progress that was
  // about to be saved.
  RunState later = first.run();
  later.day = 3;
  later.hour = 9;
  later.coins = 456;
  const std::string newer = run_to_text(later);
  {
    SCOPED_TRACE("newer than the save");
    Game g;
    g.platform.write_text_atomic(SAVE_FILE, older);
    g.platform.write_text_atomic(temp, newer);
    g.game.startup();
    g.game.load_game();
    ASSERT_TRUE(g.s().modal.visible);
    // The offer names the time of both saves, so the player can tell what each choice would give
    // up.
    EXPECT_NE(g.s().modal.modal_text.find("第3天 09:00"), std::string::npos) << g.s().modal.modal_text;
    EXPECT_NE(g.s().modal.modal_text.find("第1天 07:00"), std::string::npos) << g.s().modal.modal_text;
    g.choose("读取中断的存档");
    EXPECT_TRUE(g.s().game.visible);
    EXPECT_EQ(g.run().day, 3);
    EXPECT_EQ(g.run().coins, 456);
    // Choosing it completes what the crash cut short: the temporary text becomes the save, the
    // former save becomes the backup, and the temporary name is free.
    EXPECT_EQ(g.platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text, newer);
    EXPECT_EQ(g.platform.read_text(SAVE_BACKUP_FILE, SAVE_FILE_MAX_BYTES).text, older);
    EXPECT_FALSE(g.platform.file_exists(temp));
  }
  {
    SCOPED_TRACE("the older one chosen");
    Game g;
    g.platform.write_text_atomic(SAVE_FILE, older);
    g.platform.write_text_atomic(temp, newer);
    g.game.startup();
    g.game.load_game();
    g.choose("读取更早的存档");
    EXPECT_EQ(g.run().day, 1);
    EXPECT_EQ(g.run().coins, first.run().coins);
  }
  {
    SCOPED_TRACE("a new run's first save, interrupted");
    Game g;
    // No save was ever renamed into place, so the temporary file is the only one. It is enough to
    // enable continue, and the offer must not speak of an older save.
    g.platform.write_text_atomic(temp, newer);
    g.game.startup();
    EXPECT_TRUE(g.s().menu.buttons[1].enabled);
    g.game.load_game();
    ASSERT_TRUE(g.s().modal.visible);
    EXPECT_EQ(g.s().modal.modal_text.find("更早"), std::string::npos);
    g.choose("读取中断的存档");
    EXPECT_EQ(g.run().coins, 456);
    EXPECT_EQ(g.platform.read_text(SAVE_FILE, SAVE_FILE_MAX_BYTES).text, newer);
  }
  {
    SCOPED_TRACE("a damaged save beside it, a good backup");
    Game g;
    // Three files at once: the older choice now comes from the backup, since the save cannot be
    // read. The damaged text has to be moved aside before the interrupted save takes its place, or
    // it would be pushed into the backup and replace the one good older save.
    g.platform.write_text_atomic(SAVE_FILE, "{\"day\": 4");
    g.platform.write_text_atomic(SAVE_BACKUP_FILE, older);
    g.platform.write_text_atomic(temp, newer);
    g.game.startup();
    g.game.load_game();
    EXPECT_NE(g.s().modal.modal_text.find("第1天 07:00"), std::string::npos) << g.s().modal.modal_text;
    g.choose("读取中断的存档");
    EXPECT_EQ(g.run().coins, 456);
    EXPECT_EQ(g.platform.read_text(SAVE_BACKUP_FILE, SAVE_FILE_MAX_BYTES).text, older);
    EXPECT_EQ(g.platform.read_text(std::string(SAVE_FILE) + ".damaged-20260101-000000", 1 << 20).text,
              "{\"day\": 4");
  }
  {
    SCOPED_TRACE("a torn temporary file is no save");
    Game g;
    g.platform.write_text_atomic(SAVE_FILE, older);
    // Half of the text has lost its closing brace and cannot be parsed. It is passed over without
    // a question, and the whole save loads directly.
    g.platform.write_text_atomic(temp, newer.substr(0, newer.size() / 2));
    g.game.startup();
    g.game.load_game();
    EXPECT_FALSE(g.s().modal.visible);
    EXPECT_TRUE(g.s().game.visible);
    EXPECT_EQ(g.run().day, 1);
  }
}
