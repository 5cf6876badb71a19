#include <gtest/gtest.h>

#include "soak.h"

// A short soak in every test run; `make soak` runs a million steps under sanitizers.
TEST(Soak, RandomPlayersNeverBreakWhatMustHold) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    const auto report = greylamp::soak::run(seed, 2500, 20, /*mobile=*/seed == 4);
    EXPECT_TRUE(report.failures.empty()) << "seed " << seed << ": " << report.failures.front();
    EXPECT_GT(report.runs_started, 0u) << "seed " << seed;
  }
}
