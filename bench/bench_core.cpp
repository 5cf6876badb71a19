// Figures for the headless core: how long start-up takes and what one full snapshot costs.
#include <benchmark/benchmark.h>

#include "audio/ambience.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "persistence/meta_file.h"
#include "persistence/save_file.h"
#include "screens/markup.h"
#include "snapshot.h"
#include "soak.h"

#include <filesystem>

using namespace greylamp;

namespace {

// A meta file as a long-played profile would have it.
std::string full_meta() {
  MetaProgress m;
  m.unlocked_endings = {"寄不出的家书", "独自归途", "灯灭之后", "空腹纸人"};
  m.equipped_relics = {"明日工牌", "褪色纸蝶"};
  m.residual_memories = 1234;
  m.growth_levels = {3, 2, 4};
  for (int i = 0; i < 100; ++i) m.settled_runs.push_back("1767225600-" + std::to_string(i));
  for (int i = 0; i < 120; ++i)
    m.archive_entries.push_back("规则|不要说出真名|当广播念到你的名字时，不要答应。第" +
                                std::to_string(i) + "条");
  return meta_to_text(m);
}

void BM_ControllerStartup(benchmark::State& state) {
  FakePlatform platform;
  platform.write_text_atomic(META_FILE, full_meta());
  for (auto _ : state) {
    GameController game(platform);
    game.startup();
    benchmark::DoNotOptimize(game.screen().menu.buttons.data());
  }
}
BENCHMARK(BM_ControllerStartup);

void BM_FullSnapshot(benchmark::State& state) {
  FakePlatform platform;
  platform.write_text_atomic(META_FILE, full_meta());
  GameController game(platform);
  game.startup();
  game.show_archive();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = snapshot(game, 0).dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_FullSnapshot);

// Saving on real files: a run save (serialise and atomic write) and a day-1 action with
// its save, each beside a bare atomic write of the same bytes. The ratios are the figures.
struct DiskGame {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "greylamp-bench";
  FakePlatform platform{dir};
  GameController game{platform};
  DiskGame() {
    std::filesystem::remove_all(dir);
    game.startup();
    game.run().difficulty = "生存";
    game.start_game();
    game.tick(1.0 / 60);
    while (game.screen().story.visible) game.story_next_page();
    game.close_modal();
  }
  ~DiskGame() { std::filesystem::remove_all(dir); }
};

void BM_RunSave(benchmark::State& state) {
  DiskGame g;
  for (auto _ : state) g.game.save_game();
}
BENCHMARK(BM_RunSave);

void BM_BareAtomicWrite(benchmark::State& state) {
  DiskGame g;
  const std::string text = g.platform.read_text(SAVE_FILE, 1 << 22).text;
  for (auto _ : state) g.platform.write_text_atomic("bare.json", text);
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_BareAtomicWrite);

void BM_ActRestWithSave(benchmark::State& state) {
  DiskGame g;
  for (auto _ : state) {
    // Each pass rests once more on the same morning, as a player would, save included.
    g.game.run().hour = 8;
    g.game.run().rest_uses_today = 0;
    g.game.run().stats = {60, 70, 80, 80, 0, 10, 10};
    g.game.run().set_flag(greylamp::flag_random_event("hall_steps"), true);
    g.game.act("rest");
    g.game.close_modal();
  }
}
BENCHMARK(BM_ActRestWithSave);

// Whole runs played by the random player on one core: the figure is runs finished per second.
void BM_RandomPlayerRuns(benchmark::State& state) {
  std::uint64_t seed = 1, finished = 0, steps = 0;
  for (auto _ : state) {
    const auto report = greylamp::soak::run(seed++, 20000);
    finished += report.runs_finished;
    steps += report.steps;
  }
  state.counters["runs_per_s"] = benchmark::Counter(double(finished), benchmark::Counter::kIsRate);
  state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomPlayerRuns)->Unit(benchmark::kMillisecond)->Iterations(10);

// The ambience is made on the main loop: one second of it, and one 60 Hz frame's worth
// (what the stream drains in 16.7 ms). "x_realtime" is how many seconds of sound one
// second of work makes; "fits_in_frame" how many times the frame's batch fits in the
// frame's own 16.7 ms (both printed as rates, "/s").
void BM_AmbienceSecond(benchmark::State& state) {
  AmbienceSynth synth(1);
  std::vector<StereoFrame> out(AMBIENCE_RATE);
  for (auto _ : state) {
    synth.fill(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmbienceSecond)->Unit(benchmark::kMicrosecond);

void BM_AmbienceGameFrame(benchmark::State& state) {
  AmbienceSynth synth(1);
  std::vector<StereoFrame> out(AMBIENCE_RATE / 60);
  for (auto _ : state) {
    synth.fill(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["fits_in_frame"] = benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmbienceGameFrame)->Unit(benchmark::kMicrosecond);

// The same frame through the controller: what the stream takes, made and handed over.
void BM_AmbienceThroughTheController(benchmark::State& state) {
  FakePlatform platform;
  GameController game(platform);
  game.startup();
  for (auto _ : state) {
    platform.advance_usec(16667);
    game.feed_ambience();
  }
  state.counters["fits_in_frame"] = benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmbienceThroughTheController)->Unit(benchmark::kMicrosecond);

// The text tags on a long page as the screens show one (some 4 KB, a tag or two a line),
// and on a million lone '[', which must stay linear.
std::string long_page() {
  std::string page;
  for (int i = 0; page.size() < 4096; ++i)
    page += "[b]第" + std::to_string(i) + "条[/b] 当广播念到你的名字时，[color=#9d3e43]不要答应[/color]。\n";
  return page;
}

void BM_MarkupParse(benchmark::State& state) {
  const std::string page = long_page();
  for (auto _ : state) benchmark::DoNotOptimize(parse_markup(page).data());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BM_MarkupParse)->Unit(benchmark::kMicrosecond);

void BM_MarkupVisibleCount(benchmark::State& state) {
  const std::string page = long_page();
  for (auto _ : state) benchmark::DoNotOptimize(visible_count(page));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BM_MarkupVisibleCount)->Unit(benchmark::kMicrosecond);

// The typewriter's cut, halfway through.
void BM_MarkupCutVisible(benchmark::State& state) {
  const std::string page = long_page();
  const std::size_t half = visible_count(page) / 2;
  for (auto _ : state) benchmark::DoNotOptimize(cut_visible(page, half).data());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BM_MarkupCutVisible)->Unit(benchmark::kMicrosecond);

void BM_MarkupUnclosedBrackets(benchmark::State& state) {
  const std::string brackets(1'000'000, '[');
  for (auto _ : state) benchmark::DoNotOptimize(visible_count(brackets));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(brackets.size()));
}
BENCHMARK(BM_MarkupUnclosedBrackets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
