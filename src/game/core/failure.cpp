#include "content/content.h"
#include "game_controller.h"
#include "meta/endings.h"

namespace greylamp {

namespace {

// A failure ending's title as the ending table keeps it, found by the table's picture so the
// title is written once, there.
std::string failure_title(std::string_view picture) {
  for (const auto& e : ALL_ENDINGS)
    if (e.picture == picture) return std::string(e.title);
  return {};
}

}  // namespace

void GameController::check_fail(int day_survived) {
  if (run_ended_) return;
  const auto fail = [&](std::string_view picture, content::TextId text) {
    ending(failure_title(picture), day_survived, std::string(content::text(text)));
  };
  if (run_.stat(Stat::Suspicion) >= 100) {
    fail("roster_newcomer.jpg", tx::failure::suspicion::text);
  } else if (run_.stat(Stat::Satiety) <= 0) {
    fail("hungry_paper.jpg", tx::failure::satiety::text);
  } else if (run_.stat(Stat::Yang) <= 0) {
    fail("after_lights_out.jpg", tx::failure::yang::text);
  } else if (run_.stat(Stat::Sanity) <= 0) {
    fail("become_colleague.jpg", tx::failure::sanity::text);
  } else if (run_.stat(Stat::Stamina) <= 0) {
    toast(std::string(content::text(tx::failure::stamina::toast)));
  }
}

}  // namespace greylamp
