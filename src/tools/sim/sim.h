#pragma once
// Many whole runs, played headless by the players through the controller, and the figures
// they leave: per difficulty and player, how often a run is won and how, how long it
// lasts, and how the coins, the stats and the night patrol go day by day.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "players.h"
#include "persistence/json_read.h"

namespace greylamp::sim {

using players::Policy;

// One run as it was played.
struct RunRecord {
  std::string ending;   // empty: the player was still going when its moves ran out
  bool success = false;
  int days = 0;         // the day it ended on
  std::vector<int> coins_by_day;                // the morning of day 1, 2, ...
  std::vector<std::array<int, 7>> stats_by_day;  // the same mornings
  std::vector<players::NightRecord> nights;
  std::string plan;              // the plan locked on the board, empty if none
  std::string last_requirement;  // of the plan carried out, with a success
  int last_requirement_day = 0;
  int ransom_day = 0;
  std::uint64_t moves = 0;
  std::uint64_t fallbacks = 0;
};

// The seed of run `index` under the seed `seed`: every player and difficulty meets the same
// sequence of seeds, whatever the number of jobs.
std::uint64_t run_seed(std::uint64_t seed, std::uint64_t index);

// The cross-run record a sim run starts from: the difficulties below `difficulty` cleared,
// so that it can be chosen; nothing else.
MetaProgress profile_for(const std::string& difficulty);

// The game saves the run after every step and the cross-run record at its end; nothing here
// reads either back, so unless `keep_saves` asks for them they are not written (see
// Platform::keeps_saves).
RunRecord play_run(Policy policy, const std::string& difficulty, std::uint64_t seed,
                   std::uint64_t max_moves = 0, bool keep_saves = false);

struct Options {
  std::uint64_t runs = 1000;  // per difficulty and player
  std::uint64_t seed = 1;
  unsigned jobs = 1;
  std::vector<Policy> policies;            // empty: all
  std::vector<std::string> difficulties;   // empty: all three
  std::uint64_t max_moves = 0;             // per run; 0: the player's own limit
};

struct Percentiles {
  double p10 = 0, p50 = 0, p90 = 0, mean = 0;
  std::size_t n = 0;
};
Percentiles percentiles(std::vector<double> values);

// The figures of one difficulty and one player.
struct Cell {
  std::string difficulty;
  Policy policy;
  std::uint64_t runs = 0;
  std::uint64_t wins = 0;
  std::uint64_t stuck = 0;  // no ending within the moves allowed
  std::map<std::string, std::uint64_t> endings;
  std::map<std::string, std::uint64_t> plans;              // locked on the board
  std::map<std::string, std::uint64_t> last_requirements;  // of the runs won
  Percentiles days;
  Percentiles win_day;
  Percentiles ransom_day;  // runs whose coins reached the ransom
  std::uint64_t ransom_reached = 0;
  std::vector<Percentiles> coins_by_day;  // index day − 1
  std::vector<std::array<Percentiles, 7>> stats_by_day;
  std::vector<Percentiles> risk_by_night;  // index night − 1
  std::vector<double> fail_chance_by_night;  // the odds the chosen way gave the patrol, mean
  std::vector<double> failed_by_night;       // the share of patrols that did fail
  std::uint64_t nights = 0, nights_at_risk = 0, nights_failed = 0;
  std::uint64_t moves = 0, fallbacks = 0;
};

struct Results {
  Options options;
  std::vector<Cell> cells;
  double seconds = 0;
  std::uint64_t total_runs = 0;
};

Cell summarise(const std::string& difficulty, Policy policy, const std::vector<RunRecord>& records);

// `progress` is told, now and then, how many runs of all are done.
Results simulate(const Options& options, const std::function<void(std::uint64_t, std::uint64_t)>& progress = {});

std::string table_text(const Results& results);
// One figure a row: difficulty, policy, section, day, name, value.
std::string csv_text(const Results& results);
json results_json(const Results& results);

}  // namespace greylamp::sim
