// What a failed night patrol leaves in the log, against the rule it reports.
#include <string>

#include "actions/locations.h"
#include "game_fixture.h"

using namespace greylamp;
using greylamp::testing::Game;

// The seal's days are the ones the place then refuses entry for, in digits as the refusal
// gives them.
TEST(NightPatrolTexts, ASealSaysHowManyDaysThePlaceStaysShut) {
  Game g;
  g.start("生存");
  g.game.close_modal();
  bool sealed = false;
  for (int night = 0; night < 64 && !sealed; ++night) {
    g.run().erase_flag(flag::sealed_location);
    g.run().erase_flag(flag::sealed_until_day);
    g.game.apply_night_patrol_consequence();
    if (!g.run().flag_text(flag::sealed_location).empty()) sealed = true;
  }
  ASSERT_TRUE(sealed) << "no seal in 64 draws of four";
  const std::string place = g.run().flag_text(flag::sealed_location);
  const int days = int(g.run().flag_int(flag::sealed_until_day) - g.run().day);
  EXPECT_EQ(days, 2);
  EXPECT_EQ(g.s().story_log.entries.back(), "主管以例行检查为由封锁了" + place + "2天。");
  // The refusal on the next morning counts the same days.
  ++g.run().day;
  EXPECT_NE(temporary_lock_reason(g.run(), place).find("2天"), std::string::npos);
}
