// The morning's draws: what an opportunity says it gives, and the order's thresholds, are
// told from the numbers the rules use.
#include <string>

#include "content/content.h"
#include "days/daily_rolls.h"
#include "game_fixture.h"

using namespace greylamp;

TEST(DailyRolls, EachOpportunityTellsWhatItsRowGives) {
  const struct {
    const char* id;
    const char* reward;
  } cases[] = {
      {"overtime", "获得60冥币，员工信任＋4"},
      {"kitchen_help", "员工信任＋7，饱腹＋8"},
      {"quiet_rest", "园区警报－7，理智＋4"},
      {"listen_people", "员工信任＋5，夜巡风险降低"},
  };
  // The count is checked first, so a row added to the table without a case here fails too. Rows
  // are then looked up by id, which leaves their order in the table free.
  ASSERT_EQ(daily_opportunities().size(), std::size(cases));
  for (const auto& c : cases) {
    const DailyOpportunity* o = find_opportunity(c.id);
    ASSERT_NE(o, nullptr) << c.id;
    EXPECT_EQ(opportunity_reward(*o), c.reward) << c.id;
  }
}

TEST(DailyRolls, TheOrderNamesTheThresholdItIsSettledBy) {
  RunState r;
  r.day = 2;
  r.set_flag(flag::daily_order, std::string("hunger"));
  EXPECT_EQ(daily_order_text(r), "结束今天时饱腹不低于50");
  // One below the constant fails and the constant itself passes, so the threshold is inclusive, as
  // 不低于 tells the player.
  r.stats[stat_slot(Stat::Satiety)] = ORDER_SATIETY - 1;
  EXPECT_FALSE(is_daily_order_complete(r));
  r.stats[stat_slot(Stat::Satiety)] = ORDER_SATIETY;
  EXPECT_TRUE(is_daily_order_complete(r));
  r.set_flag(flag::daily_order, std::string("yang"));
  EXPECT_EQ(daily_order_text(r), "结束今天时阳气不低于55");
  r.stats[stat_slot(Stat::Yang)] = ORDER_YANG - 1;
  EXPECT_FALSE(is_daily_order_complete(r));
  r.stats[stat_slot(Stat::Yang)] = ORDER_YANG;
  EXPECT_TRUE(is_daily_order_complete(r));
  // The forced day equals the run's day, 2, while the stored order is still yang and met at its
  // threshold. The text must switch anyway, since forced work comes before the stored kind.
  r.set_flag(flag::forced_work_day, 2);
  EXPECT_EQ(daily_order_text(r), "主管施压：必须完成一次纸人工作");
}

TEST(DailyRolls, TheBansAreNamedAsTheSaveKeepsThem) {
  std::vector<std::string> names;
  for (const auto& b : daily_bans()) names.emplace_back(content::text(b.name));
  // Comparing whole vectors fixes the order and number of the bans as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"禁止进入废品仓库", "禁止前往后山", "禁止与宿舍员工交谈", "禁止翻阅档案",
                                             "禁止私自练习扎纸"}));
}
