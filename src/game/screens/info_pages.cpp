#include "screens/info_pages.h"

#include "content/content.h"
#include "core/difficulty.h"

namespace greylamp {

namespace {

// The thresholds the tutorial names. The rules test them where they act: the dangerous-action
// gate and the hunger gate of dispatch.cpp, the reassignment of failure.cpp, the work cost and
// the scrap keeping of work.cpp, the forged order of daily_rolls.cpp.
constexpr int WATCHED_SUSPICION = 75;
constexpr int REASSIGNED_SUSPICION = 100;
constexpr int LIGHTER_WORK_SKILL = 30;
constexpr int KEEP_SCRAPS_SKILL = 50;
constexpr int FORGE_ORDER_SKILL = 70;
constexpr int HEAVY_WORK_HOURS = 2;

}  // namespace

std::string tutorial_text() {
  return content::fill(tx::tutorial::body,
                       {{"survival_days", difficulty_data(tx::difficulties::survival::key).max_day},
                        {"nightmare_days", difficulty_data(tx::difficulties::nightmare::key).max_day},
                        {"despair_days", difficulty_data(tx::difficulties::despair::key).max_day},
                        {"watched", WATCHED_SUSPICION},
                        {"reassigned", REASSIGNED_SUSPICION},
                        {"lighter_work", LIGHTER_WORK_SKILL},
                        {"keep_scraps", KEEP_SCRAPS_SKILL},
                        {"forge_order", FORGE_ORDER_SKILL},
                        {"heavy_hours", HEAVY_WORK_HOURS}});
}

}  // namespace greylamp
