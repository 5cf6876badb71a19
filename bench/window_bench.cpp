// The window's speed and size, offscreen, against two yardsticks: a bare Qt window that
// paints one CJK label (greylamp_bare_window), and the main menu's own words in its faces
// and sizes as plain labels and buttons (greylamp_menu_yardstick):
//   start-up    from starting the program to its first painted main menu, as ratios to both
//   memory      peak resident size at that menu, and over a played day 1, as ratios to the
//               bare window
//   story log   the cost of one more entry at 5,000 entries against 50, as a ratio
//   frames      the longest frame while the story pages type out, at three sizes
//   animations  the longest and the 95th-percentile frame of every fade, pop, slide and
//               typewriter at 1920×1080, from the input that starts it to its end
// Each start-up figure is the median of interleaved runs of the programs, so a busy
// machine slows all alike. Prints the figures with their targets; exits 0.
//   greylamp_window_bench [start-up] [log] [frames] [animations]    only those (default: all)

#include <spawn.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextBrowser>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_controller.h"
#include "game_layer_widget.h"
#include "main_window.h"
#include "replay.h"
#include "runner.h"
#include "screens/markup.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int WARM_UPS = 2;
constexpr int ROUNDS = 15;

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

const char* verdict(bool ok) { return ok ? "ok" : "OVER TARGET"; }

struct Child {
  double painted_ms = -1;  // wall time from the start to its "painted" line
  double peak_mb = 0;      // peak resident size
  double private_mb = 0;   // private resident size at its last report
  int status = -1;
  std::string output;
};

// Starts `program` offscreen with a fresh data directory, times its "painted" line and
// takes its peak resident size when it ends.
Child spawn_child(const std::string& program, const std::vector<std::string>& args) {
  Child c;
  char dir_template[] = "/tmp/greylamp-bench-XXXXXX";
  const char* data = mkdtemp(dir_template);
  if (!data) return c;
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    if (kv.rfind("QT_QPA_PLATFORM=", 0) == 0 || kv.rfind("GREYLAMP_DATA_DIR=", 0) == 0) continue;
    env_text.push_back(kv);
  }
  env_text.push_back("QT_QPA_PLATFORM=offscreen");
  env_text.push_back(std::string("GREYLAMP_DATA_DIR=") + data);
  std::vector<char*> envp;
  for (auto& kv : env_text) envp.push_back(kv.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return c;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    fs::remove_all(data);
    return c;
  }
  std::string seen;
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) {
    seen.append(buf, std::size_t(n));
    if (c.painted_ms < 0 && seen.find("painted\n") != std::string::npos)
      c.painted_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  c.output = seen;
  for (std::size_t at = seen.rfind("private_kb "); at != std::string::npos; at = std::string::npos)
    c.private_mb = std::stod(seen.substr(at + 11)) / 1024.0;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  c.peak_mb = double(usage.ru_maxrss) / 1024.0;
  std::error_code ec;
  fs::remove_all(data, ec);
  return c;
}

struct StartUp {
  double game_ms, bare_ms, menu_ms, game_mb, bare_mb, day_mb;
  double game_private_mb, bare_private_mb, day_private_mb;
  bool failed = false;
};

StartUp measure_start_up() {
  const std::string game = GREYLAMP_MENU_PROBE, bare = GREYLAMP_BARE_WINDOW, menu = GREYLAMP_MENU_YARDSTICK;
  std::vector<double> game_ms, bare_ms, menu_ms, game_mb, bare_mb, day_mb, game_private, bare_private, day_private;
  StartUp r{};
  for (int i = 0; i < WARM_UPS + ROUNDS; ++i) {
    // Each round turns the order over, so none always inherits the warmer caches.
    Child c[3];
    const std::string* programs[3] = {&bare, &game, &menu};
    for (int k = 0; k < 3; ++k) {
      const int which = (k + i) % 3;
      c[which] = spawn_child(*programs[which], {});
    }
    const Child &b = c[0], &g = c[1], &m = c[2];
    for (const Child& one : c)
      if (one.status != 0 || one.painted_ms < 0) r.failed = true;
    if (i < WARM_UPS) continue;
    game_ms.push_back(g.painted_ms);
    bare_ms.push_back(b.painted_ms);
    menu_ms.push_back(m.painted_ms);
    game_mb.push_back(g.peak_mb);
    bare_mb.push_back(b.peak_mb);
    game_private.push_back(g.private_mb);
    bare_private.push_back(b.private_mb);
  }
  for (int i = 0; i < 3; ++i) {
    const Child d = spawn_child(game, {"--day", GREYLAMP_DAY_SCRIPT});
    if (d.status != 0) r.failed = true;
    day_mb.push_back(d.peak_mb);
    day_private.push_back(d.private_mb);
  }
  r.game_ms = median(game_ms);
  r.bare_ms = median(bare_ms);
  r.menu_ms = median(menu_ms);
  r.game_mb = median(game_mb);
  r.bare_mb = median(bare_mb);
  r.day_mb = median(day_mb);
  r.game_private_mb = median(game_private);
  r.bare_private_mb = median(bare_private);
  r.day_private_mb = median(day_private);
  return r;
}

// The yardstick is only fair while it shows the words a first start's menu shows.
std::string yardstick_mismatch() {
  char dir_template[] = "/tmp/greylamp-bench-XXXXXX";
  const char* data = mkdtemp(dir_template);
  if (!data) return "no data directory";
  greylamp::RunnerOptions options;
  options.data_dir = data;
  std::string expected;
  {
    greylamp::ScriptRunner runner(options);
    const greylamp::MenuLayer& m = runner.game().screen().menu;
    expected = m.emblem + "\n" + m.title + "\n" + m.subtitle + "\n" + greylamp::plain_text(m.tagline) + "\n";
    for (const greylamp::Button& b : m.buttons) expected += b.text + "\n";
    expected += m.memory_label + "\n";
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  const Child texts = spawn_child(GREYLAMP_MENU_YARDSTICK, {"--texts"});
  if (texts.output == expected) return {};
  return "it shows\n" + texts.output + "where the menu shows\n" + expected;
}

std::string read_file(const char* path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A game in a shown window, brought by a script to where a measurement starts.
struct Scene {
  explicit Scene(const std::string& script, QSize size = {1280, 720}, std::uint64_t seed = 1)
      : replay(options(size, seed)) {
    // As in play, where the layers not shown at start-up are built, the picture sheets read
    // and a new run's first morning drawn out of sight while the menu waits for its first
    // click, long before a page is read.
    QCoreApplication::processEvents();
    window().settle_in();
    QCoreApplication::processEvents();
    std::istringstream in(script);
    std::ostringstream out, err;
    status = replay.play(in, out, err);
    if (status) std::fprintf(stderr, "window_bench: the set-up script stopped: %s", err.str().c_str());
  }
  static greylamp::ui::ReplayOptions options(QSize size, std::uint64_t seed) {
    greylamp::ui::ReplayOptions o;
    o.size = size;
    o.runner.seed = seed;
    return o;
  }
  greylamp::GameController& game() { return replay.runner().game(); }
  greylamp::ui::MainWindow& window() { return *replay.window(); }
  // One frame of the window's own kind: the controller's tick, the redraw, the paint.
  void frame() {
    replay.runner().platform().advance_usec(16'667);
    window().frame();
    QCoreApplication::processEvents();
  }

  greylamp::ui::Replay replay;
  int status = 0;
};

// Counts the paints a widget receives, to know that a frame drew what it changed.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return QObject::eventFilter(o, e);
  }
};

const char* const LOG_ENTRIES[] = {
    "[color=#65785f]你完成了今日指标。[/color]\n体力 -12 ｜ 冥币 +40",
    "你来到园区食堂。窗口只卖白粥，粥面上漂着一层纸灰。",
    "\n[color=#9d3e43][b]夜巡的脚步停在门外。[/b][/color]\n你屏住呼吸，直到手电的光从门缝下移开。",
    "[color=#765f72]规则线索：广播念到你的名字时，不要答应。[/color]",
};

struct LogCost {
  double at_small_ms, at_large_ms;
  int paints_small, paints_large;
};

LogCost measure_log(Scene& scene, int small, int large) {
  greylamp::GameController& game = scene.game();
  greylamp::ui::MainWindow& window = scene.window();
  auto* log = window.layer_as<greylamp::ui::GameLayerWidget>(greylamp::LayerId::Game)->story_log();
  PaintCounter paints(log->viewport());
  constexpr int SAMPLES = 25, REPEATS = 3;
  int entry = 0;
  auto cost_at = [&](int size, int& painted) {
    game.clear_log();
    for (int i = 0; i < size; ++i) game.log(LOG_ENTRIES[entry++ % 4]);
    window.sync();
    QCoreApplication::processEvents();
    std::vector<double> ms;
    const int before = paints.count;
    for (int k = 0; k < SAMPLES; ++k) {
      QElapsedTimer t;
      t.start();
      game.log(LOG_ENTRIES[entry++ % 4]);
      window.sync();
      QCoreApplication::processEvents();
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    painted = paints.count - before;
    return median(ms);
  };
  std::vector<double> small_ms, large_ms;
  LogCost r{};
  for (int i = 0; i < REPEATS; ++i) {
    small_ms.push_back(cost_at(small, r.paints_small));
    large_ms.push_back(cost_at(large, r.paints_large));
  }
  r.at_small_ms = median(small_ms);
  r.at_large_ms = median(large_ms);
  return r;
}

struct Typing {
  double longest_ms = 0, median_ms = 0, p99_ms = 0, longest_turn_ms = 0;
  int frames = 0, pages = 0, painted = 0;
};

// The chapter's pages as a player reads them: each types out, rests a moment, is turned.
Typing measure_typing(QSize size) {
  Scene scene(
      "{\"press\": \"开始新游戏\"}\n"
      "{\"press\": \"生存 · 15天 / 2件遗物\", \"wait\": 0.5}\n",
      size);
  Typing r;
  if (scene.status) return r;
  const greylamp::ScreenModel& model = scene.game().screen();
  auto* text = scene.window().layer(greylamp::LayerId::StoryPages)->findChild<QTextBrowser*>(QStringLiteral("story_page_text"));
  PaintCounter paints(text->viewport());
  std::vector<double> typing;
  for (int guard = 0; guard < 20'000 && model.story.visible; ++guard) {
    const bool types = model.story.visible_chars < model.story.total_chars;
    QElapsedTimer t;
    t.start();
    scene.frame();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (types) typing.push_back(ms);
    if (!types) {
      for (int rest = 0; rest < 20; ++rest) scene.frame();
      QElapsedTimer turn;
      turn.start();
      scene.game().press(model.story.story_page_next);
      scene.window().sync();
      QCoreApplication::processEvents();
      r.longest_turn_ms = std::max(r.longest_turn_ms, double(turn.nsecsElapsed()) / 1e6);
      ++r.pages;
    }
  }
  r.frames = int(typing.size());
  r.painted = paints.count;
  r.longest_ms = typing.empty() ? 0 : *std::max_element(typing.begin(), typing.end());
  r.median_ms = median(typing);
  r.p99_ms = percentile(typing, 0.99);
  return r;
}

// The way to the day's first screen: a new run on 生存, its chapter read, the day begun.
const char* const TO_DAY_ONE =
    "{\"press\": \"开始新游戏\"}\n"
    "{\"press\": \"生存 · 15天 / 2件遗物\"}\n"
    "{\"press\": \"下一页\", \"wait\": 0}\n{\"press\": \"下一页\", \"wait\": 0}\n"
    "{\"press\": \"下一页\", \"wait\": 0}\n{\"press\": \"下一页\", \"wait\": 0}\n"
    "{\"press\": \"下一页\", \"wait\": 0}\n{\"press\": \"下一页\", \"wait\": 0}\n"
    "{\"press\": \"下一页\", \"wait\": 0}\n{\"press\": \"下一页\", \"wait\": 0}\n"
    "{\"press\": \"开始今天\", \"wait\": 0}\n{\"press\": \"开始今天\", \"wait\": 0}\n";

// One animation: where its scene starts, what sets it off, and how long it runs (or, for
// a typewriter, until what it types is out).
struct Animation {
  const char* name;
  std::string set_up;
  std::uint64_t seed;
  std::function<bool(Scene&)> start;
  double run_ms;
  std::function<bool(Scene&)> still_running = {};
};

struct MotionFrames {
  double start_ms = 0, longest_ms = 0, p95_ms = 0;
  int frames = 0, runs = 0;
};

bool press_line(Scene& scene, const std::string& label) {
  std::ostringstream out;
  std::string why;
  const std::string line = "{\"press\": \"" + label + "\", \"wait\": 0}";
  if (scene.replay.runner().run_line(line, out, why) == 0) return true;
  std::fprintf(stderr, "window_bench: %s: %s\n", line.c_str(), why.c_str());
  return false;
}

// Every frame of the animation, from the first after the input that sets it off to the
// first at rest, in fresh scenes; the longest is the median of the runs' longest, so one
// hiccup of a busy machine does not make the figure. The input's own frame (the new
// screen laid out and drawn whole) is given apart.
MotionFrames measure_animation(const Animation& a, QSize size) {
  constexpr int RUNS = 5;
  MotionFrames r;
  std::vector<double> all, longest, starts;
  for (int run = 0; run < RUNS; ++run) {
    Scene scene(a.set_up, size, a.seed);
    if (scene.status) return r;
    std::vector<double> ms;
    QElapsedTimer t;
    t.start();
    if (!a.start(scene)) return r;
    scene.window().sync();
    QCoreApplication::processEvents();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    const int frames = int(std::ceil(a.run_ms / 16.667)) + 2;
    for (int i = 0; i < (a.still_running ? 20'000 : frames); ++i) {
      if (a.still_running && !a.still_running(scene)) break;
      t.restart();
      scene.frame();
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    starts.push_back(ms.front());
    if (ms.size() < 2) return r;
    longest.push_back(*std::max_element(ms.begin() + 1, ms.end()));
    all.insert(all.end(), ms.begin() + 1, ms.end());
    ++r.runs;
  }
  r.frames = int(all.size()) / r.runs;
  r.start_ms = median(starts);
  r.longest_ms = median(longest);
  r.p95_ms = percentile(all, 0.95);
  return r;
}

std::vector<Animation> animations() {
  // Each set-up ends past the opening lock of the window it leaves open.
  const std::string settle = "{\"tick\": 0.6}\n";
  const std::string in_the_canteen = std::string(TO_DAY_ONE) + "{\"press\": \"园区食堂\"}\n" + settle;
  const std::string at_the_counter =
      in_the_canteen + "{\"press\": \"food_shop\"}\n{\"press\": \"执行行动\"}\n" + settle;
  // Seed 3 finds 阿玉 in the canteen on the first morning.
  const std::string to_ayu = in_the_canteen + "{\"press\": \"talk_ayu\"}\n" + settle;
  const std::string to_the_chapter = "{\"press\": \"开始新游戏\"}\n" + settle;
  const auto dialogue_types = [](Scene& s) {
    const greylamp::DialogueLayer& d = s.game().screen().dialogue;
    return d.visible && d.visible_chars < d.total_chars;
  };
  const auto page_types = [](Scene& s) {
    const greylamp::StoryPageLayer& p = s.game().screen().story;
    return p.visible && p.visible_chars < p.total_chars;
  };
  return {
      {"modal fade over the menu", "", 1, [](Scene& s) { return press_line(s, "开始新游戏"); }, 140},
      {"modal fade over the day", in_the_canteen, 1, [](Scene& s) { return press_line(s, "food_shop"); }, 140},
      {"item notice pop", at_the_counter, 1, [](Scene& s) { return press_line(s, "粗粮饼 · 45冥币"); }, 180},
      {"toast", TO_DAY_ONE, 1,
       [](Scene& s) {
         s.game().toast("今天已经请求过同伴协助");
         return true;
       },
       160 + 1200 + 250},
      {"dialogue slide-in", to_ayu, 3, [](Scene& s) { return press_line(s, "执行行动"); }, 200},
      {"dialogue typing", to_ayu, 3, [](Scene& s) { return press_line(s, "执行行动"); }, 0, dialogue_types},
      {"story page turn", to_the_chapter + "{\"press\": \"生存 · 15天 / 2件遗物\"}\n{\"tick\": 5}\n", 1,
       [](Scene& s) { return press_line(s, "下一页"); }, 180},
      {"story page typing", to_the_chapter, 1, [](Scene& s) { return press_line(s, "生存 · 15天 / 2件遗物"); }, 0,
       page_types},
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> parts(argv + 1, argv + argc);
  const auto wanted = [&parts](const char* part) {
    return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  std::printf("greylamp window benchmarks (offscreen; start-up against the menu's words in plain widgets and against "
              "a bare Qt window with one CJK label; memory against the bare window)\n");
  std::fflush(stdout);

  if (wanted("start-up")) {
  if (const std::string off = yardstick_mismatch(); !off.empty())
    std::printf("  the menu yardstick's words are not the menu's, so (a) is off: %s", off.c_str());
  const StartUp s = measure_start_up();
  const double start_ratio = s.game_ms / s.bare_ms, yardstick_ratio = s.game_ms / s.menu_ms,
               menu_mb_ratio = s.game_mb / s.bare_mb, day_mb_ratio = s.day_mb / s.bare_mb;
  if (s.failed) std::printf("  a probe did not run through: the figures below are not to be trusted\n");
  std::printf("(a) start to first painted main menu   %7.1f ms, menu's words %6.1f ms   ratio %.2f   target <= 1.15  %s\n",
              s.game_ms, s.menu_ms, yardstick_ratio, verdict(yardstick_ratio <= 1.15));
  // The old floor, kept for comparison: a bare window with one CJK label leaves out what Qt
  // itself spends on the menu's words, whoever draws them.
  std::printf("                                                 bare window %6.1f ms   ratio %.2f   (for comparison)\n",
              s.bare_ms, start_ratio);
  std::printf("(b) peak memory at the main menu       %7.1f MB, bare window %6.1f MB   ratio %.2f   target <= 2     %s\n",
              s.game_mb, s.bare_mb, menu_mb_ratio, verdict(menu_mb_ratio <= 2.0));
  std::printf("    peak memory over a played day 1    %7.1f MB                          ratio %.2f   target <= 2     %s\n",
              s.day_mb, day_mb_ratio, verdict(day_mb_ratio <= 2.0));
  std::printf("    private memory (no mapped fonts or libraries): menu %.1f MB, bare window %.1f MB (ratio %.2f); "
              "after the day %.1f MB (ratio %.2f)\n",
              s.game_private_mb, s.bare_private_mb, s.game_private_mb / s.bare_private_mb, s.day_private_mb,
              s.day_private_mb / s.bare_private_mb);
  std::fflush(stdout);
  }

  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("greylamp"));
  QCoreApplication::setApplicationName(QStringLiteral("greylamp"));

  if (wanted("log")) {
    Scene scene(read_file(GREYLAMP_MORNING_SCRIPT));
    if (scene.status == 0) {
      const LogCost c = measure_log(scene, 50, 5000);
      const double ratio = c.at_large_ms / c.at_small_ms;
      std::printf("(c) one story-log entry, drawn         %7.3f ms at 5000 entries, %.3f ms at 50   ratio %.2f   target <= 2     %s\n",
                  c.at_large_ms, c.at_small_ms, ratio, verdict(ratio <= 2.0));
      if (c.paints_small == 0 || c.paints_large == 0) std::printf("    (the log was not painted: the figure measures no drawing)\n");
    }
  }
  for (QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)}) {
    if (!wanted("frames")) break;
    const Typing t = measure_typing(size);
    std::printf("(d) longest frame while pages type     %7.2f ms at %dx%d (median %.2f, 99th %.2f; %d frames over %d pages; "
                "page turn %.2f ms)   target < 16 ms   %s\n",
                t.longest_ms, size.width(), size.height(), t.median_ms, t.p99_ms, t.frames, t.pages, t.longest_turn_ms,
                verdict(t.frames > 0 && t.longest_ms < 16.0));
    if (t.painted == 0) std::printf("    (the page was not painted: the figure measures no drawing)\n");
  }
  if (wanted("animations")) {
    const QSize size(1920, 1080);
    constexpr double BUDGET_MS = 8.3;  // a frame at 120 Hz
    std::printf("(e) frames of each animation at %dx%d, the input's own frame apart: longest (median of the runs' "
                "longest) and 95th percentile   target <= %.1f ms\n",
                size.width(), size.height(), BUDGET_MS);
    for (const Animation& a : animations()) {
      const MotionFrames m = measure_animation(a, size);
      if (m.runs == 0) {
        std::printf("    %-26s did not run\n", a.name);
        continue;
      }
      std::printf("    %-26s longest %6.2f ms   95th %6.2f ms   (%d frames, %d runs)   %-11s   the input's frame %6.2f ms\n",
                  a.name, m.longest_ms, m.p95_ms, m.frames, m.runs, verdict(m.longest_ms <= BUDGET_MS), m.start_ms);
    }
  }
  return 0;
}
