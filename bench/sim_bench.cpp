// Whole runs played headless by each player, on one core: "runs_per_s" is the figure.
// A run is the player's every press from the main menu to the ending screen, with the
// saves, the screen refreshes and the rules in between.
#include <benchmark/benchmark.h>

#include "sim.h"

using namespace greylamp;

namespace {

void BM_WholeRuns(benchmark::State& state, players::Policy policy, const char* difficulty) {
  std::uint64_t i = 0, moves = 0;
  for (auto _ : state) {
    const sim::RunRecord r = sim::play_run(policy, difficulty, sim::run_seed(1, i++));
    moves += r.moves;
    benchmark::DoNotOptimize(r.days);
  }
  state.counters["runs_per_s"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
  state.counters["moves_per_run"] = double(moves) / double(std::max<std::uint64_t>(1, i));
}

BENCHMARK_CAPTURE(BM_WholeRuns, tunnel_survival, players::Policy::Tunnel, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, disguise_survival, players::Policy::Disguise, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, waste_survival, players::Policy::Waste, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, ransom_survival, players::Policy::Ransom, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, alliance_survival, players::Policy::Alliance, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, careful_survival, players::Policy::Careful, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, random_survival, players::Policy::Random, "生存")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRuns, careful_despair, players::Policy::Careful, "绝望")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
