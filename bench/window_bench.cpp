// The window's speed and size, offscreen, against a bare Qt window that paints one CJK
// label (greylamp_bare_window):
//   start-up   from starting the program to its first painted main menu, as a ratio
//   memory     peak resident size at that menu, and over a played day 1, as ratios
//   story log  the cost of one more entry at 5,000 entries against 50, as a ratio
//   frames     the longest frame while the story pages type out
// Each start-up figure is the median of interleaved runs of the two programs, so a busy
// machine slows both alike. Prints the figures with their targets; exits 0.
//   greylamp_window_bench [start-up] [log] [frames]    only those (default: all)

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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_controller.h"
#include "game_layer_widget.h"
#include "main_window.h"
#include "replay.h"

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
  double game_ms, bare_ms, game_mb, bare_mb, day_mb;
  double game_private_mb, bare_private_mb, day_private_mb;
  bool failed = false;
};

StartUp measure_start_up() {
  const std::string game = GREYLAMP_MENU_PROBE, bare = GREYLAMP_BARE_WINDOW;
  std::vector<double> game_ms, bare_ms, game_mb, bare_mb, day_mb, game_private, bare_private, day_private;
  StartUp r{};
  for (int i = 0; i < WARM_UPS + ROUNDS; ++i) {
    // Alternate which goes first, so neither always inherits the warmer caches.
    const bool bare_first = i % 2 == 0;
    Child b, g;
    if (bare_first) b = spawn_child(bare, {});
    g = spawn_child(game, {});
    if (!bare_first) b = spawn_child(bare, {});
    if (b.status != 0 || g.status != 0 || b.painted_ms < 0 || g.painted_ms < 0) r.failed = true;
    if (i < WARM_UPS) continue;
    game_ms.push_back(g.painted_ms);
    bare_ms.push_back(b.painted_ms);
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
  r.game_mb = median(game_mb);
  r.bare_mb = median(bare_mb);
  r.day_mb = median(day_mb);
  r.game_private_mb = median(game_private);
  r.bare_private_mb = median(bare_private);
  r.day_private_mb = median(day_private);
  return r;
}

std::string read_file(const char* path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A game in a shown window, brought by a script to where a measurement starts.
struct Scene {
  explicit Scene(const std::string& script, QSize size = {1280, 720}) : replay(options(size)) {
    std::istringstream in(script);
    std::ostringstream out, err;
    status = replay.play(in, out, err);
    if (status) std::fprintf(stderr, "window_bench: the set-up script stopped: %s", err.str().c_str());
    // As in play, where the layers not shown at start-up are built while the menu waits
    // for its first click, long before a page is read.
    for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) window().layer(greylamp::LayerId(i));
    QCoreApplication::processEvents();
  }
  static greylamp::ui::ReplayOptions options(QSize size) {
    greylamp::ui::ReplayOptions o;
    o.size = size;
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> parts(argv + 1, argv + argc);
  const auto wanted = [&parts](const char* part) {
    return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  std::printf("greylamp window benchmarks (offscreen; start-up and memory against a bare Qt window with one CJK label)\n");
  std::fflush(stdout);

  if (wanted("start-up")) {
  const StartUp s = measure_start_up();
  const double start_ratio = s.game_ms / s.bare_ms, menu_mb_ratio = s.game_mb / s.bare_mb,
               day_mb_ratio = s.day_mb / s.bare_mb;
  if (s.failed) std::printf("  a probe did not run through: the figures below are not to be trusted\n");
  std::printf("(a) start to first painted main menu   %7.1f ms, bare window %6.1f ms   ratio %.2f   target <= 1.3   %s\n",
              s.game_ms, s.bare_ms, start_ratio, verdict(start_ratio <= 1.3));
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
  return 0;
}
