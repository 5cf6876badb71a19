#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/content_ids.h"
#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

// A relic is unlocked by reaching its ending once.
bool is_relic_unlocked(const MetaProgress& meta, std::string_view relic);
// Active in this run: equipped when it started, within the difficulty's slots.
bool has_relic(const RunState& run, std::string_view relic);
int relic_level(const MetaProgress& meta, std::string_view relic);  // 1..3
int relic_echoes(const MetaProgress& meta, std::string_view relic);

inline constexpr int RELIC_MAX_LEVEL = 3;
inline constexpr std::size_t MAX_EQUIPPED_RELICS = 2;
struct RelicUpgradeCost {
  int memories;
  int echoes;
};
// The price of the next level from `level` (1 or 2).
RelicUpgradeCost relic_upgrade_cost(int level);
bool can_upgrade_relic(const MetaProgress& meta, std::string_view relic);
// What the relic does at its current level, as the cabinet says it.
std::string relic_effect_text(const MetaProgress& meta, std::string_view relic);
// The line its ending's row gives it (the ending screen's, and the cabinet's for a relic with
// no effect text of its own), with the numbers of level 1.
std::string relic_description(std::string_view relic);

// What a relic whose number grows with its level gives at each level: the cabinet's text is
// filled from the same row the run's start reads.
struct RelicLevels {
  std::string_view relic;
  std::array<int, RELIC_MAX_LEVEL> gain;  // a percent, or a stat's points
  std::array<int, RELIC_MAX_LEVEL> loss;  // a stat change that comes with it (none is 0)
  constexpr int gain_at(int level) const { return gain[std::size_t(level - 1)]; }
  constexpr int loss_at(int level) const { return loss[std::size_t(level - 1)]; }
  // The first level that gives anything.
  constexpr int first_level() const {
    for (int l = 1; l <= RELIC_MAX_LEVEL; ++l)
      if (gain_at(l) != 0) return l;
    return RELIC_MAX_LEVEL;
  }
};

inline constexpr RelicLevels DEBT_STAMP{tx::relics::debt_stamp::key, {10, 15, 20}, {}};       // work pay, percent
inline constexpr RelicLevels FAKE_PASS{tx::relics::fake_pass::key, {8, 12, 16}, {}};          // prices, percent off
inline constexpr RelicLevels BLANK_TAG{tx::relics::blank_tag::key, {8, 12, 15}, {-5, -3, 0}};  // skill, yang
inline constexpr RelicLevels MOTHER_AMULET{tx::relics::mother_amulet::key, {12, 17, 22}, {}};   // yang
// Sanity and yang a first talk gives back.
inline constexpr RelicLevels FADED_BUTTERFLY{tx::relics::faded_butterfly::key, {0, 4, 8}, {}};
inline constexpr RelicLevels WARM_HEART{tx::relics::warm_heart::key, {0, 6, 12}, {}};
// Coins off the day's first food; coins an anomaly pays. Neither grows with the level.
inline constexpr RelicLevels MEAL_TICKET{tx::relics::meal_ticket::key, {15, 15, 15}, {}};
inline constexpr RelicLevels FACELESS_MASK{tx::relics::faceless_mask::key, {20, 20, 20}, {}};
// The trust 褪色纸蝶 and 温热纸心 add to a run's first talk, at every level.
inline constexpr int RELIC_FIRST_TALK_TRUST = 1;

// A change of `percent` as the factor the price and pay rules multiply by. The quotient of two
// integers is rounded once, as a decimal literal is, so 100 - 8 gives exactly the double 0.92.
constexpr double percent_factor(int percent) { return double(100 + percent) / 100.0; }

}  // namespace greylamp
