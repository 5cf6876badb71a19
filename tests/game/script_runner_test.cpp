/*
 * Checks the script runner from inside and from outside the process. The in-process tests feed
 * JSON lines to a ScriptRunner, through play for a whole script or run_line for single lines, and
 * judge the exit status, the dumped snapshots and the error text. Status 0 means the script went
 * through, 1 that an expectation failed, 2 that a line could not be carried out. The other tests
 * start the program named by GREYLAMP_SCRIPT, either talking to it over pipes or letting
 * spawn_driver run it to its end, and skip themselves when that variable is unset. Where programs
 * share a data folder, the order of starting, closing and waiting is part of the test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <random>
#include <sstream>

#include "content/content.h"
#include "runner.h"
#include "snapshot.h"

using namespace greylamp;

namespace {

struct Result {
  // The runner's own return value, or a child's exit code; -1 stands for a fork that failed or a
  // child that did not exit normally.
  int status;
  // For a spawned program err carries at most the fork failure, since the child's error stream is
  // not captured.
  std::string out, err;
};

// The runner lives only as long as this call, so a test that must look at the game between lines
// or afterwards holds a ScriptRunner of its own instead.
Result play(const std::string& script, RunnerOptions options = {}) {
  ScriptRunner runner(options);
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = runner.run(in, out, err);
  return {status, out.str(), err.str()};
}

json last_snapshot(const std::string& out) {
  std::istringstream lines(out);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  // With no output at all, last is still empty and the parse throws. Asserting the status first
  // gives a clearer failure than that exception.
  return json::parse(last);
}

}  // namespace

// The rows with status 1 are well-formed checks that did not hold; those with status 2 are lines
// that could not be parsed or obeyed. In the row that presses 返回 with a wait of 0, the dialog has
// just opened at 500 ms and stays locked until 800 ms, so its button is still disabled.
TEST(ScriptRunner, ExitStatusSaysWhatWentWrong) {
  const struct {
    const char* script;
    int status;
    // A piece of the expected message, not the whole of it.
    const char* why;
  } cases[] = {
      {"# comment\n\n{\"expect\": {\"/layers\": [\"background\", \"menu_layer\"]}}\n", 0, ""},
      {"{\"expect\": {\"/menu/memory_label\": \"残忆  1\"}}\n", 1, "expected \"残忆  1\""},
      {"{\"expect_contains\": {\"/menu/tagline\": \"月薪十万\"}}\n", 1, "to contain"},
      {"{\"expect_absent\": [\"/menu\"]}\n", 1, "expected nothing there"},
      {"{\"press\": \"开始新游戏\"\n", 2, "not a JSON object"},
      {"{\"fly\": true}\n", 2, "unknown command"},
      {"{\"press\": \"不存在的按钮\"}\n", 2, "no button"},
      {"{\"press\": \"继续上次进度\"}\n", 2, "is disabled"},
      {"{\"press\": \"开始新游戏\"}\n{\"press\": \"返回\", \"wait\": 0}\n", 2, "is disabled"},
      {"{\"expect\": {\"no-slash\": 1}}\n", 2, "bad JSON pointer"},
      {"{\"key\": \"f13\"}\n", 2, "unknown key"},
      {"{\"pad\": \"select\"}\n", 2, "unknown pad button \"select\""},
      {"{\"pad\": 1}\n", 2, "unknown pad button"},
  };
  for (const auto& c : cases) {
    const Result r = play(c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    // An empty piece is found at position 0 of whatever text there is, so the row that succeeds
    // passes here without asking for a message.
    EXPECT_NE(r.err.find(c.why), std::string::npos) << c.script << r.err;
    if (c.status != 0) {
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // test for the prefix.
      EXPECT_EQ(r.err.rfind("line ", 0), 0u) << r.err;
    }
  }
}

// A misspelt command or key never passes silently, not even beside "dump", and a line
// holds one command: what it does not name is an error before anything runs or prints.
TEST(ScriptRunner, EveryKeyALineDoesNotNameIsAnError) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"{\"bogus\": 1, \"dump\": true}", "unknown command \"bogus\""},
      {"{\"dump\": [\"layers\"], \"wait\": 1}", "unknown command \"wait\""},
      {"{\"press\": \"玩法说明\", \"wiat\": 0}", "unknown key \"wiat\""},
      {"{\"tick\": 1, \"wait\": 1}", "unknown key \"wait\""},
      {"{\"expect\": {\"/mobile\": false}, \"expect_contain\": {}}", "unknown key \"expect_contain\""},
      {"{\"press\": \"玩法说明\", \"expect\": {\"/mobile\": true}}", "one command a line"},
      {"{\"back\": true, \"tick\": 1}", "one command a line"},
      {"{\"set\": {\"cions\": 999}}", "\"cions\""},
      {"{\"set\": {\"hour\": 12, \"run_id\": \"x\"}}", "\"run_id\""},
      {"{\"meta\": {\"residual_memory\": 5}}", "\"residual_memory\""},
      {"{\"restart\": {\"mobil\": true}}", "\"mobil\""},
      {"{\"write_file\": {\"name\": \"a.json\", \"text\": \"{}\", \"mode\": 1}}", "\"mode\""},
  };
  for (const auto& c : cases) {
    // A new runner for each row, so that a line which did slip through could not spoil the
    // comparison for the next one.
    ScriptRunner runner({});
    // The clock is part of the snapshot: a rejected line that had already ticked or waited would
    // show up here even if nothing else had moved.
    const json before = snapshot(runner.game(), runner.platform().monotonic_msec());
    std::ostringstream out;
    std::string why;
    EXPECT_EQ(runner.run_line(c.line, out, why), 2) << c.line;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.line << ": " << why;
    // Several rows pair the mistake with a valid dump; the check of the keys has to come before
    // the dump prints.
    EXPECT_TRUE(out.str().empty()) << c.line;
    // Compared inside EXPECT_TRUE, so a failure prints the offending line and not two whole
    // snapshots.
    EXPECT_TRUE(snapshot(runner.game(), runner.platform().monotonic_msec()) == before) << c.line << ": the line changed the game";
  }
  // What the contract names still runs, the three checks sharing a line.
  const Result r = play(
      "{\"press\": \"玩法说明\", \"wait\": 0, \"dump\": [\"layers\"]}\n"
      "{\"expect\": {\"/mobile\": false}, \"expect_absent\": [\"/modal\"], \"dump\": [\"mobile\"]}\n"
      "{\"restart\": {\"mobile\": false}}\n{\"set\": {\"coins\": 5}}\n{\"meta\": {\"residual_memories\": 5}}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Two lines of output for five commands: the restart, set and meta lines print nothing. The
  // first dump already has ending_book_layer on top, so a dump beside a press shows the state
  // after the press.
  EXPECT_EQ(r.out, "{\"layers\":[\"background\",\"menu_layer\",\"ending_book_layer\"]}\n{\"mobile\":false}\n");
}

TEST(ScriptRunner, ErrorsNameTheLineAndStopThere) {
  const Result r = play(
      "{\"expect\": {\"/mobile\": false}}\n"
      "# a comment is a line too\n"
      "{\"press\": \"没有\"}\n"
      "{\"dump\": true}\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("line 3: {\"press\": \"没有\"}\n", 0), 0u) << r.err;
  // The dump on the fourth line was never reached.
  EXPECT_TRUE(r.out.empty());
}

// Sections keep their keys while hidden and hold null, so a reader can tell a hidden layer from a
// misspelt name.
TEST(ScriptRunner, SnapshotHasEverySectionAndHiddenLayersAreNull) {
  const Result r = play("{\"dump\": true}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const json s = last_snapshot(r.out);
  for (const char* key : {"layers", "run", "meta", "mobile", "clock_ms", "game", "menu", "modal",
                          "story", "dialogue", "bag", "ending", "long_text", "toast", "item_notice",
                          "item_notice_queue", "feedback_messages_count"})
    EXPECT_TRUE(s.contains(key)) << key;
  for (const char* hidden : {"game", "modal", "story", "dialogue", "bag", "ending", "long_text",
                             "toast", "item_notice"})
    EXPECT_TRUE(s[hidden].is_null()) << hidden;
  EXPECT_EQ(s["menu"]["buttons"][0], (json{{"text", "开始新游戏"}, {"enabled", true}, {"tooltip", ""}}));
  // Pins the order of the fields as well: sorted by name, coins and day would come before version,
  // and residual_memories before unlocked_endings.
  EXPECT_EQ(s["run"].begin().key(), "version");
  EXPECT_EQ(s["meta"].begin().key(), "unlocked_endings");
}

TEST(ScriptRunner, DumpWithSectionsAndTheVirtualClock) {
  const Result r = play("{\"tick\": 1.5}\n{\"dump\": [\"clock_ms\", \"layers\"]}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const json s = last_snapshot(r.out);
  EXPECT_EQ(s.size(), 2u);
  // The clock starts at 0 and moves with the script's ticks and waits, not with real time, so 1.5
  // s gives exactly 1500 however slow the machine is.
  EXPECT_EQ(s["clock_ms"], 1500);
}

// The wait comes before the press. The first press lands at 500 ms and opens a dialog locked until
// 800 ms; the second waits to 1000 ms and so finds 返回 enabled. Were the wait made after the press,
// that button would still be locked.
TEST(ScriptRunner, PressWaitsHalfASecondByDefault) {
  const Result r = play(
      "{\"press\": \"开始新游戏\"}\n"
      "{\"expect\": {\"/clock_ms\": 500, \"/modal/modal_title\": \"选择难度\", \"/modal/unlock_at_ms\": 800}}\n"
      "{\"press\": \"返回\", \"dump\": true}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(last_snapshot(r.out)["modal"], nullptr);
}

// The checks sit in the script itself, so the status carries the verdict. A stat set to 150 is
// held to 100, and a flag set to null is removed. After the restart the 77 memories given by meta
// are gone, while a save file holding just {} is enough to enable the second menu button; deleting
// it and restarting disables the button again.
TEST(ScriptRunner, SetMetaAndFilesPrepareAState) {
  const Result r = play(
      "{\"meta\": {\"residual_memories\": 77, \"unlocked_endings\": [\"独自归途\"]}}\n"
      "{\"expect\": {\"/menu/memory_label\": \"残忆  77\", \"/menu/buttons/2/text\": \"结局图鉴  1 / 10\"}}\n"
      "{\"set\": {\"day\": 4, \"stats\": {\"理智\": 150}, \"flags\": {\"truth\": true}}}\n"
      "{\"expect\": {\"/run/day\": 4, \"/run/stats/理智\": 100, \"/run/flags/truth\": true}}\n"
      "{\"set\": {\"flags\": {\"truth\": null}}}\n"
      "{\"expect_absent\": [\"/run/flags/truth\"]}\n"
      "{\"write_file\": {\"name\": \"greylamp_save.json\", \"text\": \"{}\"}}\n"
      "{\"restart\": {}}\n"
      "{\"expect\": {\"/menu/buttons/1/enabled\": true, \"/meta/residual_memories\": 0}}\n"
      "{\"delete_file\": \"greylamp_save.json\"}\n"
      "{\"restart\": {\"mobile\": true}}\n"
      "{\"expect\": {\"/menu/buttons/1/enabled\": false, \"/mobile\": true}}\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ScriptRunner, TheToastIsGoneAfterItsTime) {
  RunnerOptions o;
  o.data_dir = std::filesystem::temp_directory_path() / "greylamp-runner-toast";
  // A run that was broken off may have left its folder behind, and a record or save in it would
  // change the starting state.
  std::filesystem::remove_all(o.data_dir);
  ScriptRunner runner(o);
  // Raised directly on the game, not by a script line, which is why the test holds the runner
  // itself. The toast must still stand at 1.5 s and be gone at 1.7 s.
  runner.game().toast("一行字");
  std::ostringstream out;
  std::string why;
  EXPECT_EQ(runner.run_line("{\"tick\": 1.5}", out, why), 0);
  EXPECT_EQ(runner.run_line("{\"expect\": {\"/toast/text\": \"一行字\"}}", out, why), 0) << why;
  EXPECT_EQ(runner.run_line("{\"tick\": 0.2}", out, why), 0);
  EXPECT_EQ(runner.run_line("{\"expect_absent\": [\"/toast\"]}", out, why), 0) << why;
  std::filesystem::remove_all(o.data_dir);
}

// The real program, driven line by line through pipes: each snapshot must arrive before the
// next line is written.
TEST(ScriptRunner, InteractiveUseAnswersEachLineAtOnce) {
  const char* exe = std::getenv("GREYLAMP_SCRIPT");
  if (!exe) GTEST_SKIP() << "GREYLAMP_SCRIPT is not set";
  // In each pair, index 0 is the end to read from and index 1 the end to write to.
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    // If the child kept its own copy of this write end, its standard input would never reach end
    // of file when the parent closes the other copy, and the wait at the end would hang.
    close(to_child[1]);
    close(from_child[0]);
    execl(exe, exe, "--seed", "7", "-", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
    // the buffers copied from the test process, and 127 then shows up as the exit code.
    _exit(127);
  }
  close(to_child[0]);
  // With the parent's copy closed, the child's exit ends the stream, so read_line returns at once
  // instead of sitting out its timeout.
  close(from_child[1]);

  auto send = [&](const std::string& line) {
    const std::string l = line + "\n";
    // A failed ASSERT returns from this lambda only, not from the test.
    ASSERT_EQ(write(to_child[1], l.data(), l.size()), ssize_t(l.size()));
  };
  auto read_line = [&]() {
    std::string line;
    char c;
    pollfd p{from_child[0], POLLIN, 0};
    // Reads one byte at a time so that nothing beyond the newline is swallowed, and waits up to
    // ten seconds for each byte. A closed pipe ends the loop as well, since read then returns 0.
    while (poll(&p, 1, 10000) > 0 && read(from_child[0], &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return std::string("timeout");
  };

  send("{\"dump\": [\"layers\"]}");
  // The child's input is still open here, so output held back until exit would run into the
  // timeout, whose text is not JSON.
  EXPECT_EQ(json::parse(read_line())["layers"], (json{"background", "menu_layer"}));
  send("{\"press\": \"玩法说明\", \"dump\": true}");
  EXPECT_EQ(json::parse(read_line())["long_text"]["ending_book_title"], "生 存 手 册");
  // End of input is what ends the program. Waiting before this close would leave both processes
  // waiting for each other.
  close(to_child[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(from_child[0]);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// The program on a script file and a data folder; its standard output, and the exit status.
Result spawn_driver(const char* exe, const std::filesystem::path& script, const std::filesystem::path& data_dir) {
  // Put beside the data folder, not in it, so that comparing the folder's files does not see it.
  // The name comes from the script, as in first.jsonl to first.out, so scripts under one root need
  // different names.
  const std::filesystem::path out_file = data_dir.parent_path() / (script.stem().string() + ".out");
  const pid_t pid = fork();
  if (pid < 0) return {-1, {}, "fork failed"};
  if (pid == 0) {
    const int fd = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, 1);
    execl(exe, exe, "--data-dir", data_dir.c_str(), script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // The child has ended by the time this function returns: its output file is complete and it no
  // longer holds the data folder.
  waitpid(pid, &status, 0);
  std::ifstream in(out_file);
  std::ostringstream out;
  out << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.str(), {}};
}

}  // namespace

// Two programs on one data folder play their runs on clocks that start at the same moment:
// each run is still its own, and the second one's ending, new to the record, pays as the
// first one's did.
TEST(ScriptRunner, RunsOfTwoProgramsOnOneDataFolderAreEachPaidFor) {
  const char* exe = std::getenv("GREYLAMP_SCRIPT");
  if (!exe) GTEST_SKIP() << "GREYLAMP_SCRIPT is not set";
  std::random_device os;
  const auto root = std::filesystem::temp_directory_path() / ("greylamp-two-drivers-" + std::to_string(os()));
  const auto data = root / "data";
  std::filesystem::create_directories(data);
  // The stat is a piece of JSON dropped into the set command. The two values passed, 怀疑 at 100 and
  // 饱腹 at 0, lead to two different endings.
  const auto write_script = [&](const std::string& name, const std::string& failing_stat) {
    const auto path = root / (name + ".jsonl");
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before a child opens it.
    std::ofstream(path) << "{\"press\": \"开始新游戏\"}\n"
                           "{\"press\": \"生存 · 15天 / 2件遗物\"}\n"
                           "{\"press\": \"下一页\", \"wait\": 5}\n{\"press\": \"下一页\", \"wait\": 5}\n"
                           "{\"press\": \"下一页\", \"wait\": 5}\n{\"press\": \"下一页\", \"wait\": 5}\n"
                           "{\"press\": \"开始今天\", \"wait\": 5}\n"
                           "{\"set\": {\"day\": 6, \"stats\": {" + failing_stat + "}}}\n"
                           "{\"press\": \"rest\"}\n{\"press\": \"执行行动\"}\n"
                           "{\"dump\": [\"run\", \"meta\", \"ending\"]}\n";
    return path;
  };
  const Result first = spawn_driver(exe, write_script("first", "\"怀疑\": 100"), data);
  const Result second = spawn_driver(exe, write_script("second", "\"饱腹\": 0"), data);
  // Removed before the assertions, so that a failing one leaves nothing behind; all that is needed
  // is already in the two results.
  std::filesystem::remove_all(root);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(second.status, 0);
  const json a = last_snapshot(first.out), b = last_snapshot(second.out);
  ASSERT_TRUE(a["ending"].is_object() && b["ending"].is_object());
  EXPECT_NE(a["run"]["run_id"], b["run"]["run_id"]);
  // The second program read the first one's record and added to it: both ids stand there, in the
  // order the runs were played.
  EXPECT_EQ(b["meta"]["settled_runs"], (json{a["run"]["run_id"], b["run"]["run_id"]}));
  EXPECT_EQ(b["meta"]["unlocked_endings"].size(), 2u);
  const std::string settled(content::text(tx::endings::screen::settled));
  for (const json* s : {&a, &b}) {
    const std::string text = (*s)["ending"]["text"].get<std::string>();
    // The text for a run already settled must appear in neither ending. If both runs had got the
    // same id, the second would be taken for the first and go unpaid.
    EXPECT_EQ(text.find(settled), std::string::npos) << text;
    EXPECT_NE(text.find("获得残忆："), std::string::npos) << text;
  }
  EXPECT_GT(b["meta"]["residual_memories"].get<long>(), a["meta"]["residual_memories"].get<long>());
}

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> folder_files(const std::filesystem::path& dir) {
  // A sorted map from file name to bytes, so two calls can be compared directly and an added,
  // removed or altered file makes them differ.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[e.path().filename().string()] = text.str();
  }
  return files;
}

}  // namespace

// A second program on a data folder the first still holds says so on its menu and plays
// without writing anything there; once the first has ended, the next program holds it.
TEST(ScriptRunner, ASecondProgramOnAHeldDataFolderSaysSoAndWritesNothing) {
  const char* exe = std::getenv("GREYLAMP_SCRIPT");
  if (!exe) GTEST_SKIP() << "GREYLAMP_SCRIPT is not set";
  std::random_device os;
  const auto root = std::filesystem::temp_directory_path() / ("greylamp-held-folder-" + std::to_string(os()));
  const auto data = root / "data";
  std::filesystem::create_directories(data);
  const std::string notice(content::text(tx::menu::another_copy));

  // The first program, kept running on its standard input.
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    execl(exe, exe, "--data-dir", data.c_str(), "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  const auto send = [&](const std::string& line) {
    const std::string l = line + "\n";
    ASSERT_EQ(write(to_child[1], l.data(), l.size()), ssize_t(l.size()));
  };
  const auto read_line = [&]() {
    std::string line;
    char c;
    pollfd p{from_child[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(from_child[0], &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return std::string("{}");
  };
  // Shared by all three programs: sent line by line to the first, written into the script files of
  // the others.
  const std::string start_run =
      "{\"press\": \"开始新游戏\"}\n{\"press\": \"生存 · 15天 / 2件遗物\"}\n"
      "{\"press\": \"下一页\", \"wait\": 5}\n{\"press\": \"下一页\", \"wait\": 5}\n"
      "{\"press\": \"下一页\", \"wait\": 5}\n{\"press\": \"下一页\", \"wait\": 5}\n"
      "{\"press\": \"开始今天\", \"wait\": 5}\n";
  std::istringstream lines(start_run);
  for (std::string line; std::getline(lines, line);) send(line);
  send("{\"set\": {\"coins\": 4321}}");
  send("{\"dump\": [\"menu\", \"run\"]}");
  // The answer also proves that the first program is up and in the middle of a run before the
  // others are started.
  const json held = json::parse(read_line());
  EXPECT_EQ(held["run"]["coins"], 4321);
  send("{\"set\": {\"day\": 6, \"stats\": {\"怀疑\": 100}}}");
  send("{\"press\": \"rest\"}");
  send("{\"press\": \"执行行动\"}");
  send("{\"dump\": [\"meta\", \"ending\"]}");
  const json ended = json::parse(read_line());
  ASSERT_TRUE(ended["ending"].is_object());
  // Taken after the reply to the last dump, when the first program has nothing left to do but wait
  // for input, so the folder is at rest.
  const auto before = folder_files(data);
  // Makes sure there is a record to protect; two empty folders would compare equal and prove
  // nothing.
  ASSERT_TRUE(before.count("greylamp_meta.json"));

  // The second, on the same folder, while the first runs: it plays a run to its ending.
  const auto second_script = root / "second.jsonl";
  std::ofstream(second_script) << "{\"dump\": [\"menu\"]}\n" << start_run
                               << "{\"set\": {\"day\": 6, \"stats\": {\"饱腹\": 0}}}\n"
                                  "{\"press\": \"rest\"}\n{\"press\": \"执行行动\"}\n"
                                  "{\"dump\": [\"meta\", \"ending\"]}\n";
  // The first program is still alive, because the write end of its input has not been closed.
  const Result second = spawn_driver(exe, second_script, data);
  EXPECT_EQ(second.status, 0);
  {
    std::istringstream out(second.out);
    std::string menu_line;
    std::getline(out, menu_line);
    EXPECT_EQ(json::parse(menu_line)["menu"]["notice"], notice) << menu_line;
  }
  EXPECT_TRUE(last_snapshot(second.out)["ending"].is_object());
  EXPECT_EQ(folder_files(data), before);  // not a byte written, moved or added

  close(to_child[1]);
  int status = 0;
  // The third program may start only after this wait; otherwise the first might still hold the
  // folder.
  waitpid(first, &status, 0);
  close(from_child[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The first has ended: the next program holds the folder and saves again.
  const auto third_script = root / "third.jsonl";
  std::ofstream(third_script) << "{\"dump\": [\"menu\", \"meta\"]}\n" << start_run << "{\"dump\": [\"run\"]}\n";
  const Result third = spawn_driver(exe, third_script, data);
  EXPECT_EQ(third.status, 0);
  {
    std::istringstream out(third.out);
    std::string menu_line;
    std::getline(out, menu_line);
    const json menu = json::parse(menu_line);
    EXPECT_FALSE(menu["menu"].contains("notice")) << menu_line;
    // The list matches the first program's alone: the other ending, reached by the second, was not
    // recorded.
    EXPECT_EQ(menu["meta"]["unlocked_endings"], ended["meta"]["unlocked_endings"]);
  }
  // Without an earlier save the comparison is with an empty string, so the third program must have
  // written something. If there is still no save file, at throws and the test fails.
  EXPECT_NE(folder_files(data).at("greylamp_save.json"), before.count("greylamp_save.json") ? before.at("greylamp_save.json") : "");
  std::filesystem::remove_all(root);
}
