// greylamp-soak [--policy random|purposeful|all] [--steps N] [--seeds K]
//               [--purposeful-steps N] [--purposeful-seeds K]
// Players over whole runs, with the figures. The random player presses anything; the
// purposeful player locks one plan a run, in turn, and works it through to the way out.
#include <chrono>
#include <iostream>
#include <string>

#include "soak.h"

namespace {

using greylamp::soak::Policy;
using greylamp::soak::Report;

// Adds one seed's report to the total. A key new to a map starts from zero, so the first seed
// needs no special case. The seed only marks the failures: "step 12: coins are -1" from seed 3
// becomes "seed 3, step 12: coins are -1".
void add(Report& total, const Report& r, std::uint64_t seed) {
  total.steps += r.steps;
  total.runs_started += r.runs_started;
  total.runs_finished += r.runs_finished;
  total.escapes += r.escapes;
  total.fallbacks += r.fallbacks;
  for (const auto& [k, v] : r.endings) total.endings[k] += v;
  for (const auto& [plan, f] : r.plans) {
    auto& t = total.plans[plan];
    t.runs_started += f.runs_started;
    t.runs_finished += f.runs_finished;
    t.escapes += f.escapes;
    for (const auto& [k, v] : f.endings) t.endings[k] += v;
  }
  for (const auto& f : r.failures) total.failures.push_back("seed " + std::to_string(seed) + ", " + f);
}

// Plays seeds 1 to the given count and sums their reports. With no seeds the loop body, and its
// division, is never reached and the report stays empty.
Report soak(Policy policy, std::uint64_t steps, std::uint64_t seeds) {
  Report total;
  for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
    greylamp::soak::Options o;
    o.seed = seed;
    // The steps are a total shared among the seeds: 1,000,000 over 20 seeds is 50,000 each. A
    // remainder is dropped, so 10 steps over 3 seeds play 9.
    o.steps = steps / seeds;
    o.mobile = seed % 4 == 0;  // every fourth player holds a phone
    o.policy = policy;
    // Seed 1 opens with plan 0 and seed 6 comes round to it again, so ten seeds open twice with
    // each of the five plans.
    o.first_plan = std::size_t(seed - 1) % greylamp::soak::PURPOSEFUL_PLANS.size();
    add(total, greylamp::soak::run(o), seed);
  }
  return total;
}

void print(const char* title, const Report& r, double secs) {
  std::cout << "== " << title << " ==\nsteps: " << r.steps << "\nruns started: " << r.runs_started
            << "\nruns finished: " << r.runs_finished << "\nescapes: " << r.escapes << "\nendings:\n";
  for (const auto& [k, v] : r.endings) std::cout << "  " << k << ": " << v << "\n";
  // The random player's report never fills the plans, so this block, fallbacks included, is left
  // out for it.
  if (!r.plans.empty()) {
    std::cout << "by plan:\n";
    for (const auto& [plan, f] : r.plans) {
      std::cout << "  " << plan << ": " << f.runs_started << " started, " << f.runs_finished << " finished, "
                << f.escapes << " escaped";
      for (const auto& [k, v] : f.endings) std::cout << "; " << k << " " << v;
      std::cout << "\n";
    }
    std::cout << "fallbacks to random presses: " << r.fallbacks << "\n";
  }
  std::cout << "steps per second: " << static_cast<long long>(double(r.steps) / secs) << "\n";
  std::cout << "failures: " << r.failures.size() << "\n";
  for (const auto& f : r.failures) std::cout << "  " << f << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t steps = 1'000'000, seeds = 20, purposeful_steps = 200'000, purposeful_seeds = 10;
  std::string policy = "random";
  bool steps_given = false, seeds_given = false;
  // Arguments are read in pairs, a name and then its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const std::string v = argv[i + 1];
    // The flags record that an option was typed, which its value alone cannot tell when it equals
    // the default.
    if (a == "--steps") steps = std::stoull(v), steps_given = true;
    else if (a == "--seeds") seeds = std::stoull(v), seeds_given = true;
    else if (a == "--purposeful-steps") purposeful_steps = std::stoull(v);
    else if (a == "--purposeful-seeds") purposeful_seeds = std::stoull(v);
    else if (a == "--policy") policy = v;
    else {
      std::cerr << "greylamp-soak: unknown option " << a << "\n";
      return 2;
    }
  }
  if (policy != "random" && policy != "purposeful" && policy != "all") {
    std::cerr << "greylamp-soak: --policy takes random, purposeful or all\n";
    return 2;
  }
  // With --policy purposeful alone, --steps and --seeds are the purposeful player's.
  if (policy == "purposeful") {
    // These win over --purposeful-steps and --purposeful-seeds when both forms are given, whatever
    // their order on the command line.
    if (steps_given) purposeful_steps = steps;
    if (seeds_given) purposeful_seeds = seeds;
  }
  bool ok = true;
  // The two blocks test for the other player's name, so "all" passes through both, random first.
  if (policy != "purposeful") {
    const auto start = std::chrono::steady_clock::now();
    const Report r = soak(Policy::Random, steps, seeds);
    // The elapsed time is taken before print is entered, so writing the figures does not count
    // towards the steps per second.
    print("random player", r, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ok = ok && r.failures.empty();
  }
  if (policy != "random") {
    const auto start = std::chrono::steady_clock::now();
    const Report r = soak(Policy::Purposeful, purposeful_steps, purposeful_seeds);
    print("purposeful player", r, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Combined with the earlier result, so a clean purposeful soak cannot hide failures of the
    // random one.
    ok = ok && r.failures.empty();
    // The way out must be soaked too: a purposeful soak without a single escape has failed.
    if (r.escapes == 0) {
      std::cout << "no run was carried out to an escape\n";
      ok = false;
    }
  }
  // Status 1 means a soak failed; 2 is kept for a command line that was not understood.
  return ok ? 0 : 1;
}
