/*
 * Looks up rows of the fixed RUN_TRAITS table by id and turns the trait id saved in a run's flags
 * into display text.
 */
#include "core/traits.h"
#include "screens/label_text.h"

#include <fmt/format.h>


namespace greylamp {

const RunTrait* find_trait(std::string_view id) {
  for (const auto& t : RUN_TRAITS)
    if (t.id == id) return &t;
  return nullptr;
}

int trait_number(std::string_view id, std::string_view name) {
  if (const RunTrait* t = find_trait(id))
    for (const RowNumber& n : t->numbers)
      if (n.name == name) return n.value;
  return 0;
}

std::string trait_description(const RunTrait& trait) { return fill_row(trait.description, trait.numbers); }

// An id the table lacks, as a damaged save may hold, comes back empty, so a caller can take a
// non-empty result as a known row.
std::string run_trait_id(const RunState& run) {
  const std::string id = run.flag_text(flag::run_trait);
  return find_trait(id) ? id : std::string();
}

std::string run_trait_text(const RunState& run) {
  const RunTrait* t = find_trait(run.flag_text(flag::run_trait));
  // One colon only: the text follows "本轮特质：" wherever it is shown.
  return t ? format_text(FMT_COMPILE("{} · {}"), content::text(t->name), trait_description(*t)) : std::string();
}

}  // namespace greylamp
