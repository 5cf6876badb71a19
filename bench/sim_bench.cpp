// Whole runs played headless by each player, on one core: "runs_per_s" is the figure.
// A run is the player's every press from the main menu to the ending screen, with the
// screen refreshes and the rules in between. The plain cases play as greylamp-sim does,
// without writing the save that nothing reads back; the "_saving" cases write it after
// every step, as the game does for a player, so that its cost stays in view.
#include <benchmark/benchmark.h>

#include "sim.h"

using namespace greylamp;

namespace {

void BM_WholeRuns(benchmark::State& state, players::Policy policy, const char* difficulty, bool keep_saves) {
  std::uint64_t i = 0, moves = 0;
  for (auto _ : state) {
    const sim::RunRecord r = sim::play_run(policy, difficulty, sim::run_seed(1, i++), 0, keep_saves);
    moves += r.moves;
    benchmark::DoNotOptimize(r.days);
  }
  state.counters["runs_per_s"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
  state.counters["moves_per_run"] = double(moves) / double(std::max<std::uint64_t>(1, i));
}

#define WHOLE_RUNS(name, policy, difficulty)                                                                   \
  BENCHMARK_CAPTURE(BM_WholeRuns, name, players::Policy::policy, difficulty, false)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_WholeRuns, name##_saving, players::Policy::policy, difficulty, true)->Unit(benchmark::kMicrosecond)

WHOLE_RUNS(tunnel_survival, Tunnel, "生存");
WHOLE_RUNS(disguise_survival, Disguise, "生存");
WHOLE_RUNS(waste_survival, Waste, "生存");
WHOLE_RUNS(ransom_survival, Ransom, "生存");
WHOLE_RUNS(alliance_survival, Alliance, "生存");
WHOLE_RUNS(careful_survival, Careful, "生存");
WHOLE_RUNS(random_survival, Random, "生存");
WHOLE_RUNS(careful_despair, Careful, "绝望");

}  // namespace

BENCHMARK_MAIN();
