// greylamp-soak [--steps N] [--seeds K]: random players over whole runs, with the figures.
#include <chrono>
#include <iostream>
#include <string>

#include "soak.h"

int main(int argc, char** argv) {
  std::uint64_t steps = 1'000'000, seeds = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--steps") steps = std::stoull(argv[i + 1]);
    else if (a == "--seeds") seeds = std::stoull(argv[i + 1]);
  }
  const auto start = std::chrono::steady_clock::now();
  greylamp::soak::Report total;
  for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
    // Every fourth player holds a phone.
    const auto r = greylamp::soak::run(seed, steps / seeds, 20, seed % 4 == 0);
    total.steps += r.steps;
    total.runs_started += r.runs_started;
    total.runs_finished += r.runs_finished;
    for (const auto& [k, v] : r.endings) total.endings[k] += v;
    for (const auto& f : r.failures) total.failures.push_back("seed " + std::to_string(seed) + ", " + f);
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "steps: " << total.steps << "\nruns started: " << total.runs_started
            << "\nruns finished: " << total.runs_finished << "\nendings:\n";
  for (const auto& [k, v] : total.endings) std::cout << "  " << k << ": " << v << "\n";
  std::cout << "steps per second: " << static_cast<long long>(total.steps / secs) << "\n";
  std::cout << "failures: " << total.failures.size() << "\n";
  for (const auto& f : total.failures) std::cout << "  " << f << "\n";
  return total.failures.empty() ? 0 : 1;
}
