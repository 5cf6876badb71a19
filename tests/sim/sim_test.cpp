/*
 * Tests of the run simulator and the purposeful soak. Whole runs are played in-process, then
 * through the simulator's executable, whose CSV and JSON files are read back, and last through
 * soak::run. The checks compare figures with one another, or with bounds and counts that follow
 * from the options, so no expected result of a particular seed is written down here.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim.h"
#include "soak.h"

using namespace greylamp;
using players::Policy;

namespace {

json cells_of(const sim::Results& r) {
  json j = sim::results_json(r);
  return j["cells"];
}

// A file that cannot be opened gives an empty string here; for the JSON output that surfaces as a
// parse error in the test.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The endings each plan can end in when it is carried out.
bool ending_of_plan(std::string_view plan, std::string_view ending) {
  if (plan == "tunnel") return ending == "不再等候" || ending == "寄不出的家书" || ending == "独自归途";
  if (plan == "disguise") return ending == "买来的自由";
  if (plan == "waste") return ending == "纸人也会做梦";
  if (plan == "ransom") return ending == "万金赎身";
  if (plan == "alliance") return ending == "不再等候" || ending == "纸人也会做梦" || ending == "寄不出的家书";
  // An unknown or empty plan matches no ending, so a win recorded without a plan fails the
  // caller's check.
  return false;
}

}  // namespace

TEST(Sim, FiguresOfASeedDoNotDependOnTheJobs) {
  sim::Options o;
  o.runs = 4;
  o.seed = 5;
  o.difficulties = {"生存", "绝望"};
  o.policies = {Policy::Random, Policy::Tunnel, Policy::Ransom, Policy::Careful};
  o.jobs = 1;
  const json one = cells_of(sim::simulate(o));
  o.jobs = 3;
  const json three = cells_of(sim::simulate(o));
  EXPECT_EQ(one, three);
  // Two difficulties times four policies make 8 cells. The count also keeps two equally empty
  // results from passing as equal.
  ASSERT_EQ(one.size(), 8u);
  // The jobs stay at 3, so the seed is the one thing that differs from the run before.
  o.seed = 6;
  EXPECT_NE(cells_of(sim::simulate(o)), one) << "another seed plays other runs";
}

// Every plan can be won by play on the first difficulty, by the player that works it, and
// the careful player gets out by whatever plan is ready first.
TEST(Sim, EveryPurposefulPlayerWinsOnSurvival) {
  for (const auto& info : players::POLICIES) {
    if (info.policy == Policy::Random) continue;
    int wins = 0;
    for (std::uint64_t i = 0; i < 4; ++i) {
      // Each policy gets the same four run seeds, derived from 11 and the index.
      const sim::RunRecord r = sim::play_run(info.policy, "生存", sim::run_seed(11, i));
      EXPECT_FALSE(r.ending.empty()) << info.name << " run " << i << " went nowhere";
      EXPECT_EQ(r.fallbacks, 0u) << info.name << " run " << i;
      // Losing is allowed as long as one of the four runs is won; the checks below concern wins
      // only.
      if (!r.success) continue;
      ++wins;
      if (!info.plan.empty()) {
        EXPECT_EQ(r.plan, info.plan) << info.name;
      }
      EXPECT_TRUE(ending_of_plan(r.plan, r.ending)) << info.name << ": " << r.plan << " ended in " << r.ending;
      EXPECT_FALSE(r.last_requirement.empty()) << info.name;
    }
    EXPECT_GT(wins, 0) << info.name << " never won on 生存";
  }
}

TEST(Sim, WritesWellFormedCsvAndJson) {
  const char* exe = GREYLAMP_SIM_EXE;
  // The process id keeps test processes running at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("greylamp-sim-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto csv = dir / "figures.csv", js = dir / "figures.json";
  // The difficulties are given once in Chinese and once in English; the rows must name both in
  // Chinese. Both output streams go to out.txt, which is shown if the command fails.
  const std::string cmd = std::string(exe) + " --runs 3 --seed 2 --jobs 2 --policy tunnel,random,ransom --difficulty 生存,despair --csv " +
                          csv.string() + " --json " + js.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(dir / "out.txt");

  const json j = json::parse(read_file(js));
  ASSERT_EQ(j["cells"].size(), 6u);
  for (const auto& c : j["cells"]) {
    // A run either gets stuck or reaches an ending, so the two together must account for the 3
    // runs of the cell.
    std::uint64_t ended = c["stuck"].get<std::uint64_t>();
    for (const auto& [k, n] : c["endings"].items()) ended += n.get<std::uint64_t>();
    EXPECT_EQ(ended, 3u) << c["policy"];
    EXPECT_GE(c["win_rate"].get<double>(), 0.0);
    EXPECT_LE(c["win_rate"].get<double>(), 1.0);
    EXPECT_FALSE(c["coins_by_day"].empty());
  }

  std::istringstream lines(read_file(csv));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "difficulty,policy,section,day,name,value");
  std::size_t rows = 0, runs_rows = 0;
  while (std::getline(lines, line)) {
    ++rows;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string x; std::getline(ss, x, ',');) f.push_back(x);
    // getline yields no field after a final comma: "a,b,c,d,e," splits into five, and the empty
    // sixth is added here.
    if (!line.empty() && line.back() == ',') f.emplace_back();
    ASSERT_EQ(f.size(), 6u) << line;
    EXPECT_TRUE(f[0] == "生存" || f[0] == "绝望") << line;
    // stod stops at the first character it cannot use, so "3x" would parse with used at 1;
    // comparing with the field's length rejects it.
    std::size_t used = 0;
    EXPECT_NO_THROW((void)std::stod(f[5], &used)) << line;
    EXPECT_EQ(used, f[5].size()) << line;
    if (f[2] == "summary" && f[4] == "runs") {
      ++runs_rows;
      EXPECT_EQ(f[5], "3");
    }
  }
  EXPECT_EQ(runs_rows, 6u);
  EXPECT_GT(rows, 100u);
  std::filesystem::remove_all(dir);
}

// The purposeful soak: what must always hold holds on the way out too, and it gets out.
TEST(Sim, PurposefulSoakHoldsAndEscapes) {
  for (std::uint64_t seed : {1u, 4u}) {
    soak::Options o;
    o.seed = seed;
    o.steps = 4000;
    o.policy = soak::Policy::Purposeful;
    o.mobile = seed == 4;
    o.first_plan = std::size_t(seed);
    const auto report = soak::run(o);
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(report.failures.empty()) << "seed " << seed << ": " << report.failures.front();
    EXPECT_GT(report.escapes, 0u) << "seed " << seed;
    EXPECT_EQ(report.fallbacks, 0u) << "seed " << seed;
  }
}
