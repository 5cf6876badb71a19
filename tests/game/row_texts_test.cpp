// Texts filled from their table's rows: items, traits and growth levels. Each row's text names
// the row's numbers by placeholder; every row fills without a fault, shows the numbers the rules
// use, and every such text of content/ belongs to a row.
#include <set>
#include <string>

#include "content/content.h"
#include "core/items.h"
#include "core/traits.h"
#include "game_fixture.h"
#include "meta/growth.h"

using namespace greylamp;

namespace {

// The paths of content/ under a group whose last part is `leaf` (or any leaf, when empty).
std::set<std::string> paths_under(content::GroupId group, std::string_view leaf = {}) {
  const std::string prefix = std::string(content::path_of(group)) + ".";
  std::set<std::string> out;
  for (const auto& e : content::text_table()) {
    const std::string_view p = e.path;
    if (p.substr(0, prefix.size()) != prefix) continue;
    if (!leaf.empty() && p.substr(p.rfind('.') + 1) != leaf) continue;
    out.insert(std::string(p));
  }
  return out;
}

}  // namespace

TEST(ItemTexts, EveryDescriptionFillsFromItsRowsEffects) {
  std::set<std::string> rows;
  for (const auto& info : item_data()) {
    rows.insert(std::string(content::entry(info.description).path));
    std::string text;
    ASSERT_NO_THROW(text = item_description(info)) << info.name;
    EXPECT_EQ(text.find('{'), std::string::npos) << info.name;
    for (const auto& e : info.effects) {
      const std::string shown =
          fmt::format("{}{}{}", stat_name(e.stat), e.delta < 0 ? "－" : "＋", e.delta < 0 ? -e.delta : e.delta);
      EXPECT_NE(text.find(shown), std::string::npos) << info.name << " does not show " << shown;
    }
  }
  EXPECT_EQ(rows, paths_under(tx::items::_, "description"));
  EXPECT_EQ(item_description(item_info(tx::items::water_bottle::key)),
            "从园区外带进来的清水，还剩半瓶。使用后体力＋12，阳气＋5。");
  EXPECT_EQ(item_description(item_info(tx::items::calming_medicine::key)),
            "医馆配的草药丸，苦里带一点甜。使用后理智＋25，污染－3。");
}

TEST(TraitTexts, EveryDescriptionFillsFromItsRow) {
  std::set<std::string> rows;
  for (const auto& t : RUN_TRAITS) {
    rows.insert(std::string(content::entry(t.name).path));
    rows.insert(std::string(content::entry(t.description).path));
    std::string text;
    ASSERT_NO_THROW(text = trait_description(t)) << t.id;
    EXPECT_EQ(text.find('{'), std::string::npos) << t.id;
  }
  EXPECT_EQ(rows, paths_under(tx::traits::_));
  // As the design words them.
  EXPECT_EQ(trait_description(*find_trait("quick")), "工作与练习少消耗3点体力，但每天额外消耗2点饱腹。");
  EXPECT_EQ(trait_description(*find_trait("second_sight")), "夜巡躲藏更容易，并能辨认危险选项；污染增长提高15%。");
  EXPECT_EQ(trait_description(*find_trait("veteran")), "工作收入提高12%，但夜巡更容易认出你的工号。");
  EXPECT_EQ(trait_description(*find_trait("thrifty")), "消耗品恢复量提高15%，私藏材料更容易获得优质补给。");
  EXPECT_EQ(trait_number("thrifty", "percent"), 15);
  EXPECT_EQ(trait_number("thrifty", "stamina"), 0);
}

TEST(GrowthTexts, EveryLevelFillsFromItsRow) {
  std::set<std::string> rows;
  for (const auto& r : GROWTH_DATA)
    for (int level = 1; level <= GROWTH_MAX_LEVEL; ++level) {
      rows.insert(std::string(content::entry(r.levels[std::size_t(level - 1)].effect).path));
      std::string text;
      ASSERT_NO_THROW(text = growth_level_text(r, level)) << r.id << level;
      EXPECT_EQ(text.find('{'), std::string::npos) << r.id << level;
    }
  std::set<std::string> levels;
  for (const content::GroupId route : {tx::growth::survival::_, tx::growth::craft::_, tx::growth::spirit::_})
    for (const auto& p : paths_under(route))
      if (p.find(".lv") != std::string::npos) levels.insert(p);
  EXPECT_EQ(rows, levels);
  EXPECT_EQ(growth_level_text(*find_growth_route("craft"), 5), "精细扎纸增收20%且少消耗5体力");
  EXPECT_EQ(growth_level_text(*find_growth_route("survival"), 4), "治疗与补给价格降低12%");
  EXPECT_EQ(growth_number("survival", 2, "percent"), 8);
  EXPECT_EQ(growth_number("spirit", 3, "percent"), 0);
}

// The master key is one key, the heaviest of 老陈's ring, never a bunch.
TEST(ItemTexts, TheMasterKeyIsTheHeaviestKeyOfLaochensRing) {
  greylamp::testing::Game g;
  g.start("生存");
  g.run().items.push_back(std::string(tx::items::master_key::key));
  g.game.show_bag();
  const BagSlot* slot = nullptr;
  for (const auto& s : g.s().bag.slots)
    if (s.name == tx::items::master_key::key) slot = &s;
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->tooltip, "大门总钥匙\n老陈钥匙串上最沉的那一把。园区所有对外的门，它都能打开。");
  EXPECT_EQ(slot->tooltip.find("一串"), std::string::npos);
}

// The name paper's inscription has one wording wherever it is quoted.
TEST(ItemTexts, TheNamePaperReadsItsOneInscription) {
  const std::string text = item_description(item_info(tx::items::ayu_name_paper::key));
  EXPECT_EQ(text, "写着阿玉名字的纸条，背面印着：如有破损，即行回收。");
  EXPECT_EQ(text.find("立即回收"), std::string::npos);
}
