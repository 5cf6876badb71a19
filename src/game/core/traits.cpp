#include "core/traits.h"

#include <fmt/format.h>

#include "game_controller.h"

namespace greylamp {

const RunTrait* find_trait(std::string_view id) {
  for (const auto& t : RUN_TRAITS)
    if (t.id == id) return &t;
  return nullptr;
}

std::string GameController::run_trait_id() const {
  const std::string id = run_.flag_text("run_trait");
  return find_trait(id) ? id : std::string();
}

std::string GameController::run_trait_text() const {
  const RunTrait* t = find_trait(run_.flag_text("run_trait"));
  return t ? fmt::format("{}：{}", t->name, t->description) : std::string();
}

}  // namespace greylamp
