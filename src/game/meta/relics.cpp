/*
 * Answers what relics a player has, how far they have grown, what the next level costs and what
 * their texts say. Levels are clamped when read from the meta record, which lets the texts index
 * the RelicLevels rows directly. The effect text uses the current level and falls back to the
 * description, which is written for level 1.
 */
#include "meta/relics.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "content/content.h"
#include "core/lists.h"
#include "meta/endings.h"

namespace greylamp {

// A name that belongs to no ending counts as locked.
bool is_relic_unlocked(const MetaProgress& meta, std::string_view relic) {
  const EndingInfo* e = ending_of_relic(relic);
  return e && contains(meta.unlocked_endings, e->title);
}

// Looks at the run's own list, not at the relics equipped in the meta record.
bool has_relic(const RunState& run, std::string_view relic) { return contains(run.active_relics, relic); }

int relic_level(const MetaProgress& meta, std::string_view relic) {
  // A relic without an entry is level 1. Stored values outside the range are pulled in, so 0 reads
  // as 1 and 7 as 3, and gain_at stays within its three numbers.
  return int(std::clamp<std::int64_t>(meta.relic_levels.get(std::string(relic), 1), 1, RELIC_MAX_LEVEL));
}

int relic_echoes(const MetaProgress& meta, std::string_view relic) {
  // The clamp comes before the cast, so a stored 64-bit count too large for an int is still
  // converted correctly.
  return int(std::clamp<std::int64_t>(meta.relic_echoes.get(std::string(relic), 0), 0, 999'999'999));
}

// Every level above 1 gets the second price, the top level included, so callers must rule that one
// out themselves.
RelicUpgradeCost relic_upgrade_cost(int level) { return level <= 1 ? RelicUpgradeCost{100, 1} : RelicUpgradeCost{250, 2}; }

bool can_upgrade_relic(const MetaProgress& meta, std::string_view relic) {
  const int level = relic_level(meta, relic);
  if (level >= RELIC_MAX_LEVEL) return false;
  const RelicUpgradeCost cost = relic_upgrade_cost(level);
  // Both balances must cover the price; a surplus of one does not make up for the other.
  return meta.residual_memories >= cost.memories && relic_echoes(meta, relic) >= cost.echoes;
}

std::string relic_effect_text(const MetaProgress& meta, std::string_view relic) {
  const int level = relic_level(meta, relic);
  if (relic == DEBT_STAMP.relic)
    return content::fill(tx::relics::debt_stamp::effect, {{"percent", DEBT_STAMP.gain_at(level)}});
  if (relic == FAKE_PASS.relic)
    return content::fill(tx::relics::fake_pass::effect, {{"percent", FAKE_PASS.gain_at(level)}});
  // The loss is stored as a negative change and shown as a positive amount: -5 at level 1 fills in
  // 5, and level 3 fills in 0.
  if (relic == BLANK_TAG.relic)
    return content::fill(tx::relics::blank_tag::effect,
                         {{"skill", BLANK_TAG.gain_at(level)}, {"yang", -BLANK_TAG.loss_at(level)}});
  if (relic == MOTHER_AMULET.relic)
    return content::fill(tx::relics::mother_amulet::effect, {{"yang", MOTHER_AMULET.gain_at(level)}});
  // The text names the level from which the gain starts: the row 0, 4, 8 gives 2.
  if (relic == FADED_BUTTERFLY.relic)
    return content::fill(tx::relics::faded_butterfly::effect,
                         {{"from", FADED_BUTTERFLY.first_level()}, {"max", RELIC_MAX_LEVEL}});
  if (relic == WARM_HEART.relic)
    return content::fill(tx::relics::warm_heart::effect, {{"from", WARM_HEART.first_level()}});
  // Relics not matched above show the same line at each level, for example the meal ticket, whose
  // gain stays 15.
  return relic_description(relic);
}

std::string relic_description(std::string_view relic) {
  constexpr int L1 = 1;
  if (relic == FADED_BUTTERFLY.relic)
    return content::fill(tx::endings::letter_home::relic::description, {{"trust", RELIC_FIRST_TALK_TRUST}});
  if (relic == FAKE_PASS.relic)
    return content::fill(tx::endings::bought_freedom::relic::description, {{"percent", FAKE_PASS.gain_at(L1)}});
  if (relic == DEBT_STAMP.relic)
    return content::fill(tx::endings::ransom_freedom::relic::description, {{"percent", DEBT_STAMP.gain_at(L1)}});
  if (relic == BLANK_TAG.relic)
    return content::fill(tx::endings::roster_newcomer::relic::description,
                         {{"skill", BLANK_TAG.gain_at(L1)}, {"yang", -BLANK_TAG.loss_at(L1)}});
  if (relic == MEAL_TICKET.relic)
    return content::fill(tx::endings::hungry_paper::relic::description, {{"coins", MEAL_TICKET.gain_at(L1)}});
  if (relic == MOTHER_AMULET.relic)
    return content::fill(tx::endings::after_lights_out::relic::description, {{"yang", MOTHER_AMULET.gain_at(L1)}});
  if (relic == FACELESS_MASK.relic)
    return content::fill(tx::endings::become_colleague::relic::description, {{"coins", FACELESS_MASK.gain_at(L1)}});
  if (relic == WARM_HEART.relic)
    return content::fill(tx::endings::paper_dream::relic::description, {{"trust", RELIC_FIRST_TALK_TRUST}});
  // Relics without a number to fill in, such as the black key, use their ending's line as it
  // stands. A name that is no relic gives an empty string.
  const EndingInfo* e = ending_of_relic(relic);
  return e ? std::string(content::text(e->relic_description)) : std::string();
}

}  // namespace greylamp
