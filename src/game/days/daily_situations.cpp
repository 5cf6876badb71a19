/*
 * Holds the table of daily situations and answers what today's one changes. A situation acts in
 * two ways: its stat effects are handed over once when the card is rolled, and its named modifiers
 * are read on demand through situation_modifier. Both rest on the id and day stamp in the run's
 * flags, so a situation stops counting as soon as the day number changes.
 */
#include "days/daily_situations.h"

#include "content/content.h"

namespace greylamp {

// Each row ends with its stat effects and then its modifiers: brownout takes 4 Yang, and carries
// event_chance 0.08 and listen_safe 1.0. Keys are matched as plain strings, so renaming one here
// without its readers silently gives them their fallback.
const std::vector<DailySituation>& daily_situations() {
  // The name and the text are read once, here: the screens that show the card keep views of them.
  static const std::vector<DailySituation> DAILY_SITUATIONS{
      {"inspection", content::text(tx::situations::inspection::name), content::text(tx::situations::inspection::text),
       {}, {{"suspicion_gain", 1.5}}},
      {"rain", content::text(tx::situations::rain::name), content::text(tx::situations::rain::text),
       {{Stat::Yang, -5}}, {{"hill_closed", 1.0}}},
      {"urgent", content::text(tx::situations::urgent::name), content::text(tx::situations::urgent::text),
       {}, {{"work_income", 1.25}, {"work_stamina", 6.0}}},
      {"shortage", content::text(tx::situations::shortage::name), content::text(tx::situations::shortage::text),
       {}, {{"food_price", 1.35}, {"kitchen_food", 1.35}}},
      {"restless", content::text(tx::situations::restless::name), content::text(tx::situations::restless::text),
       {}, {{"event_chance", 0.18}}},
      {"black_market", content::text(tx::situations::black_market::name), content::text(tx::situations::black_market::text),
       {}, {{"all_price", 0.82}, {"scrap_income", 1.5}}},
      {"brownout", content::text(tx::situations::brownout::name), content::text(tx::situations::brownout::text),
       {{Stat::Yang, -4}}, {{"event_chance", 0.08}, {"listen_safe", 1.0}}},
      {"clinic", content::text(tx::situations::clinic::name), content::text(tx::situations::clinic::text),
       {}, {{"medicine_price", 0.72}}},
      {"quiet", content::text(tx::situations::quiet::name), content::text(tx::situations::quiet::text),
       {}, {{"suspicion_gain", 0.65}}},
      {"ash", content::text(tx::situations::ash::name), content::text(tx::situations::ash::text),
       {}, {{"pollution_gain", 1.35}, {"event_chance", 0.1}}},
      {"payday", content::text(tx::situations::payday::name), content::text(tx::situations::payday::text),
       {}, {{"work_income", 1.15}}},
      {"procession", content::text(tx::situations::procession::name), content::text(tx::situations::procession::text),
       {{Stat::Yang, -3}}, {{"worship_bonus", 1.5}}},
  };
  return DAILY_SITUATIONS;
}

// Converts a table row's deltas to the pair list that effects take, keeping their order and any
// repeated stat.
StatChanges stat_changes(const std::vector<StatDelta>& deltas) {
  StatChanges out;
  for (const auto& d : deltas) out.emplace_back(d.stat, d.delta);
  return out;
}

const DailySituation* find_situation(std::string_view id) {
  for (const auto& s : daily_situations())
    if (s.id == id) return &s;
  return nullptr;
}

// Null when the stamp is not today's, even if the saved id is still a known row.
const DailySituation* current_situation(const RunState& run) {
  if (run.flag_int(flag::situation_day, -1) != run.day) return nullptr;
  return find_situation(run.flag_view(flag::daily_situation));
}

// The fallback should be the caller's neutral value, as it comes back both when no situation holds
// and when today's lacks the key. Asking for work_income with 1.0 gives 1.25 on an urgent day,
// 1.15 on payday and 1.0 on a rainy one.
double situation_modifier(const RunState& run, std::string_view key, double fallback) {
  const DailySituation* s = current_situation(run);
  if (!s) return fallback;
  for (const auto& m : s->mods)
    if (m.key == key) return m.value;
  return fallback;
}

}  // namespace greylamp
