// The relic cabinet and the growth tree, between runs, on the main menu.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "actions/shops.h"
#include "actions/work.h"
#include "core/difficulty.h"
#include "core/lists.h"
#include "game_fixture.h"
#include "meta/endings.h"
#include "meta/growth.h"
#include "meta/relics.h"
#include "persistence/meta_file.h"

using namespace greylamp;
using greylamp::testing::Game;

namespace {

// Labels can carry an effect text below their first line, so just that line is compared. The
// pointer leads into the live modal: use it before the next call that rebuilds the choices. It is
// null when nothing matches.
const Button* choice(const Game& g, const std::string& first_line_text) {
  for (const auto& b : g.s().modal.modal_choices)
    if (first_line(b.text) == first_line_text) return &b;
  return nullptr;
}

MetaProgress reached(std::vector<std::string> endings, std::int64_t memories = 0) {
  MetaProgress m;
  m.unlocked_endings = std::move(endings);
  m.residual_memories = memories;
  return m;
}

}  // namespace

TEST(RelicCabinet, ListsTheRelicsOfReachedEndingsWithTheirMarks) {
  Game empty;
  empty.game.show_relic_cabinet();
  EXPECT_EQ(empty.s().modal.modal_title, "遗 物 柜");
  EXPECT_NE(empty.s().modal.modal_text.find("当前装备：无\n\n尚未解锁遗物，先完成一个结局。"), std::string::npos);
  ASSERT_EQ(empty.s().modal.modal_choices.size(), 1u);

  // The endings are given in the reverse of the order expected below, which shows that the cabinet
  // follows the ending table and not the order of unlocking.
  MetaProgress m = reached({"空腹纸人", "独自归途"}, 42);
  m.equipped_relics = {"缺角饭票"};
  // Echoes are set but no level, and the row still reads Lv.1: a relic without a stored level
  // counts as level 1.
  m.relic_echoes.set("明日工牌", 3);
  Game g(false, &m);
  g.game.show_relic_cabinet();
  const auto& c = g.s().modal.modal_choices;
  ASSERT_EQ(c.size(), 3u);  // in the order of the endings, then the way out
  EXPECT_EQ(c[0].text, "◇  明日工牌 · Lv.1\u3000回响3\n每天第一次行动不消耗饱腹。");
  EXPECT_EQ(c[1].text, "✓  缺角饭票 · Lv.1\u3000回响0\n每天第一份食物便宜15冥币。");
  EXPECT_EQ(c[2].text, "关闭遗物柜");
  EXPECT_NE(g.s().modal.modal_text.find("残忆：42\u3000当前装备：缺角饭票"), std::string::npos);
}

TEST(RelicCabinet, AtMostTwoAreEquippedAndTheMenuCountsThem) {
  // The cast binds the temporary to a const reference so that its address can be taken. The object
  // is gone after this statement, so the fixture may use the pointer during construction and no
  // later.
  Game g(false, &(const MetaProgress&)reached({"独自归途", "空腹纸人", "灯灭之后"}));
  for (const char* relic : {"明日工牌", "缺角饭票"}) g.game.toggle_relic(relic);
  EXPECT_EQ(g.game.meta().equipped_relics, (std::vector<std::string>{"明日工牌", "缺角饭票"}));
  // A third relic is refused with a toast and pushes out neither of the two. Calling toggle on an
  // equipped one takes it off, which frees the slot.
  g.game.toggle_relic("母亲的旧护符");
  EXPECT_EQ(g.s().toast.text, "最多装备2件遗物");
  EXPECT_EQ(g.game.meta().equipped_relics.size(), 2u);
  g.game.toggle_relic("明日工牌");
  EXPECT_EQ(g.game.meta().equipped_relics, (std::vector<std::string>{"缺角饭票"}));
  EXPECT_EQ(g.s().menu.buttons[4].text, "遗物柜  已装备 1");
  g.game.toggle_relic("温热纸心");  // its ending was never reached
  EXPECT_EQ(g.game.meta().equipped_relics.size(), 1u);
  // Each change is in the meta file at once.
  const MetaProgress saved = meta_from_json(*parse_untrusted(g.platform.read_text(META_FILE, 1 << 20).text));
  EXPECT_EQ(saved.equipped_relics, (std::vector<std::string>{"缺角饭票"}));
}

TEST(RelicCabinet, UpgradesCostMemoriesAndEchoes) {
  // Level 2 costs 100 memories and 1 echo, level 3 costs 250 and 2. The refused rows miss by a
  // single memory or a single echo while the other is enough, and the last row has plenty of both
  // but is already at the top.
  const struct {
    std::int64_t memories;
    int echoes;
    int level;
    bool upgraded;
    std::int64_t memories_after;
    int echoes_after;
  } cases[] = {
      {99, 1, 1, false, 99, 1}, {100, 1, 1, true, 0, 0},   {100, 0, 1, false, 100, 0},
      {250, 2, 2, true, 0, 0},  {249, 5, 2, false, 249, 5}, {999, 9, 3, false, 999, 9},
  };
  for (const auto& c : cases) {
    MetaProgress m = reached({"空腹纸人"}, c.memories);
    m.relic_echoes.set("缺角饭票", c.echoes);
    m.relic_levels.set("缺角饭票", c.level);
    Game g(false, &m);
    g.game.show_relic_detail("空腹纸人");
    // At level 3 this builds a label for Lv.4, which has no button. The pointer is therefore
    // looked at in the branch for lower levels alone.
    const Button* up = choice(g, fmt::format("强化至 Lv.{} · {}残忆＋{}回响", c.level + 1, c.level == 1 ? 100 : 250,
                                             c.level == 1 ? 1 : 2));
    if (c.level < 3) {
      ASSERT_NE(up, nullptr);
      EXPECT_EQ(up->locked, !c.upgraded);
    } else {
      EXPECT_NE(g.s().modal.modal_text.find("该遗物已经强化至最高等级。"), std::string::npos);
    }
    // Called directly, past the locked button, so the function has to check the price itself and
    // leave memories and echoes untouched when it refuses.
    g.game.upgrade_relic("空腹纸人");
    EXPECT_EQ(relic_level(g.game.meta(), "缺角饭票"), c.level + (c.upgraded ? 1 : 0)) << c.memories << " " << c.level;
    EXPECT_EQ(g.game.meta().residual_memories, c.memories_after);
    EXPECT_EQ(relic_echoes(g.game.meta(), "缺角饭票"), c.echoes_after);
    if (c.upgraded) {
      EXPECT_EQ(g.s().toast.text, fmt::format("缺角饭票已强化至Lv.{}", c.level + 1));
      EXPECT_EQ(g.s().menu.memory_label, fmt::format("残忆  {}", c.memories_after));
    } else if (c.level < 3) {
      EXPECT_EQ(g.s().toast.text, "残忆或遗物回响不足");
    }
  }
}

TEST(RelicCabinet, EffectTextsFollowTheLevel) {
  const struct {
    const char* relic;
    int level;
    const char* text;
  } cases[] = {
      {"债清红章", 1, "工作收入提高10%。"},       {"债清红章", 3, "工作收入提高20%。"},
      {"假离厂证", 2, "商店价格降低12%。"},       {"空白名牌", 1, "初始技巧+8，初始阳气-5。"},
      {"空白名牌", 3, "初始技巧+15，初始阳气-0。"}, {"母亲的旧护符", 2, "初始阳气提高17点。"},
      {"褪色纸蝶", 1, "首次接近小满时额外获得信任；Lv.2起恢复理智，Lv.3效果更强。"},
      {"温热纸心", 3, "首次接近阿玉时额外获得信任；Lv.2起恢复阳气。"},
      {"明日工牌", 3, "每天第一次行动不消耗饱腹。"},
  };
  for (const auto& c : cases) {
    MetaProgress m;
    // The level is all that is set: the relic is neither unlocked nor equipped, so the text must
    // depend on the stored level alone.
    m.relic_levels.set(c.relic, c.level);
    EXPECT_EQ(relic_effect_text(m, c.relic), c.text) << c.relic << c.level;
  }
}

TEST(GrowthTree, UpgradesSpendMemoriesAndTheLabelsFollow) {
  // Exactly the price of the first level, which leaves 0 and makes the second upgrade short by its
  // whole price of 140.
  Game g(false, &(const MetaProgress&)reached({}, 60));
  g.game.show_growth_tree();
  EXPECT_EQ(g.s().modal.modal_title, "残 忆 养 成");
  EXPECT_NE(choice(g, "求生路线 · Lv.0 / 5"), nullptr);
  // Nothing has been spent yet, so there is nothing to give back and the reset is locked.
  EXPECT_TRUE(choice(g, "重置全部成长（返还80%残忆）")->locked);
  g.game.show_growth_detail("survival");
  EXPECT_FALSE(choice(g, "提升至Lv.1 · 消耗60残忆")->locked);
  g.game.upgrade_growth("survival");
  EXPECT_EQ(g.game.meta().residual_memories, 0);
  EXPECT_EQ(growth_level(g.game.meta(), "survival"), 1);
  EXPECT_EQ(g.s().toast.text, "求生路线已提升至Lv.1");
  // The upgrade shows the detail page again with the new level, so the next price can be read
  // without reopening it. In the text ◆ marks levels reached and ◇ those still ahead.
  EXPECT_EQ(g.s().modal.modal_title, "求生路线 · Lv.1");
  EXPECT_NE(g.s().modal.modal_text.find("◆ 1级\u3000初始体力＋5\n◇ 2级\u3000食物与药品恢复＋8%"), std::string::npos);
  EXPECT_TRUE(choice(g, "提升至Lv.2 · 消耗140残忆")->locked);
  g.game.upgrade_growth("survival");
  EXPECT_EQ(g.s().toast.text, "残忆不足，还差140");
  EXPECT_EQ(g.s().menu.memory_label, "残忆  0");
  EXPECT_EQ(g.s().menu.buttons[5].text, "残忆养成  1 / 15级");
}

TEST(GrowthTree, AResetGivesBackEightyPercent) {
  MetaProgress m = reached({}, 5);
  m.growth_levels = {2, 0, 0};  // 60 + 140 spent
  Game g(false, &m);
  EXPECT_EQ(growth_spent(g.game.meta()), 200);
  // This call just asks. The levels and memories change when the answer is chosen below: 80% of
  // 200 is 160, and with the 5 in hand that makes 165.
  g.game.confirm_growth_reset();
  EXPECT_EQ(g.s().modal.modal_text, "全部三条路线将归零，并返还160残忆（已投入残忆的80%）。遗物等级不会重置。");
  g.choose("确认重置");
  EXPECT_EQ(g.game.meta().residual_memories, 165);
  EXPECT_EQ(g.game.meta().growth_levels, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(g.s().toast.text, "残忆养成已重置");
  EXPECT_EQ(g.s().modal.modal_title, "残 忆 养 成");
  MetaProgress full = reached({}, 0);
  full.growth_levels = {5, 5, 5};
  // One full route costs 1900, three cost 5700, and 80% of that is 4560. Multiplying by 8 before
  // dividing by 10 keeps integer arithmetic from cutting early.
  EXPECT_EQ(growth_refund(full), (60 + 140 + 280 + 520 + 900) * 3 * 8 / 10);
}

TEST(GrowthTree, EscapeTakesTheWayBack) {
  Game g(false, &(const MetaProgress&)reached({"空腹纸人"}, 0));
  g.game.show_relic_detail("空腹纸人");
  // 21 frames, about 350 ms, take the modal past the 300 ms in which its choices are disabled. The
  // cabinet that Escape returns to is given the same wait again.
  g.frames(0.35);
  g.game.key(Key::Escape);
  EXPECT_EQ(g.s().modal.modal_title, "遗 物 柜");
  g.frames(0.35);
  g.game.key(Key::Escape);
  EXPECT_FALSE(g.s().modal.visible);
  EXPECT_TRUE(g.s().menu.visible);
}

TEST(RelicCabinet, AHostileMetaFileStillUpgradesWithinRange) {
  Game g;
  // A level of 2.9 is cut to 2, so one upgrade remains, at 250 memories and 2 echoes. The 1e300
  // values must be clamped before conversion, because a double that large does not fit an integer.
  g.platform.write_text_atomic(META_FILE, R"({"unlocked_endings": ["空腹纸人"], "residual_memories": 1e300,
    "relic_levels": {"缺角饭票": 2.9}, "relic_echoes": {"缺角饭票": 1e300}, "growth_levels": {"craft": 99}})");
  g.game.load_meta();
  g.game.upgrade_relic("空腹纸人");
  EXPECT_EQ(relic_level(g.game.meta(), "缺角饭票"), 3);
  EXPECT_EQ(g.game.meta().residual_memories, 999'999'999 - 250);
  EXPECT_GE(relic_echoes(g.game.meta(), "缺角饭票"), 0);
  // The stored 99 was held to 5 on loading, so this call must neither raise the level nor charge
  // for it, and the balance below is the same as before.
  g.game.upgrade_growth("craft");  // already at the top
  EXPECT_EQ(growth_level(g.game.meta(), "craft"), 5);
  EXPECT_EQ(g.game.meta().residual_memories, 999'999'999 - 250);
  g.game.confirm_growth_reset();
  g.choose("确认重置");
  // The refund for one full route is 1520, and 999,999,749 plus that would pass the maximum, so
  // the sum has to be clamped as well.
  EXPECT_LE(g.game.meta().residual_memories, 999'999'999);
}

// A relic's numbers are written once, in its row: the rules read them there and every text
// about it is filled from them. The constants below are the factors the shop and the work
// rule multiplied by before they read the rows; prices and pay must not move by a coin.
namespace {

// Indexed by level minus one, so level 0, the relic not carried, has no entry and must be tested
// for before indexing.
constexpr double PASS_BEFORE[] = {0.92, 0.88, 0.84};
constexpr double STAMP_BEFORE[] = {1.1, 1.15, 1.2};

// Compared with == at compile time, because the last bit matters: prices are rounded up and pay is
// cut, so a product a hair to the wrong side of a whole number would move the result by a coin.
// The gain is negated here since this relic lowers a factor, while the stamp's raises one.
static_assert(percent_factor(-FAKE_PASS.gain_at(1)) == PASS_BEFORE[0]);
static_assert(percent_factor(-FAKE_PASS.gain_at(2)) == PASS_BEFORE[1]);
static_assert(percent_factor(-FAKE_PASS.gain_at(3)) == PASS_BEFORE[2]);
static_assert(percent_factor(DEBT_STAMP.gain_at(1)) == STAMP_BEFORE[0]);
static_assert(percent_factor(DEBT_STAMP.gain_at(2)) == STAMP_BEFORE[1]);
static_assert(percent_factor(DEBT_STAMP.gain_at(3)) == STAMP_BEFORE[2]);

// Finds ASCII digits and no others. A number written in Chinese characters would pass.
bool has_digit(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

TEST(RelicNumbers, ThePriceIsWhatTheFixedFactorsGaveAtEveryLevel) {
  for (const Difficulty& d : DIFFICULTIES) {
    for (int level = 0; level <= RELIC_MAX_LEVEL; ++level) {
      // The shop discount of this route begins at level 4, so one value lies below it and one on
      // it.
      for (const int growth : {0, 4}) {
        RunState run;
        run.difficulty = std::string(d.key);
        MetaProgress meta;
        meta.growth_levels[0] = growth;  // 求生路线
        // Level 0 stands for a run without the relics. The rules look at the run for what is
        // carried and at the meta record for its level, so both are set.
        if (level > 0) {
          run.active_relics = {std::string(FAKE_PASS.relic), std::string(MEAL_TICKET.relic)};
          meta.relic_levels.set(std::string(FAKE_PASS.relic), level);
          meta.relic_levels.set(std::string(MEAL_TICKET.relic), level);
        }
        for (int base = 1; base <= 3000; ++base) {
          // Each discount is rounded up before the next is applied, and this order has to match
          // the rule. At Lv.1 a price of 10 becomes 9.2 and so 10 again, where 100 becomes 92.
          double p = std::ceil(base * d.price);
          if (level > 0) p = std::ceil(p * PASS_BEFORE[level - 1]);
          if (growth >= 4) p = std::ceil(p * (1.0 - 0.12 * d.growth_scale));
          // The meal ticket takes 15 off last, at any level, and never goes below 1: 92 becomes
          // 77, but 10 becomes 1 and not -5.
          const double food = level > 0 ? std::max(1.0, p - 15) : p;
          // An ASSERT stops at the first wrong price; with 3000 bases in each combination, EXPECT
          // could bury the message in thousands more.
          ASSERT_EQ(price(run, meta, base, PriceKind::Plain), int(p)) << d.key << " Lv." << level << " " << base;
          ASSERT_EQ(price(run, meta, base, PriceKind::Food), int(food)) << d.key << " Lv." << level << " " << base;
        }
      }
    }
  }
}

TEST(RelicNumbers, TheWorkPayIsWhatTheFixedFactorsGaveAtEveryLevel) {
  for (const Difficulty& d : DIFFICULTIES) {
    for (int level = 0; level <= RELIC_MAX_LEVEL; ++level) {
      // The craft route changes pay at level 2 and the precision order at level 5, so these three
      // values cover each side of both steps.
      for (const int craft : {0, 2, 5}) {
        for (const char* trait : {"thrifty", "veteran", "quick"}) {
          for (const char* mode : {"normal", "precision", "shortcut", "stash"}) {
            const WorkOrder& m = work_mode(mode);
            RunState run;
            run.difficulty = std::string(d.key);
            run.set_flag(flag::run_trait, trait);
            // Tied to one craft level to spare another loop. The bonus is therefore exercised
            // together with the craft bonus of level 2.
            const bool model = craft == 2;  // a model worker's normal order pays more
            run.set_flag(flag::identity_score, model ? 40 : 0);
            MetaProgress meta;
            meta.growth_levels[1] = craft;  // 匠心路线
            if (level > 0) {
              run.active_relics = {std::string(DEBT_STAMP.relic)};
              meta.relic_levels.set(std::string(DEBT_STAMP.relic), level);
            }
            // Two reductions can stack: 5 for precision at craft 5, then 3 for the quick trait,
            // which never brings an order below 1.
            int stamina = m.stamina;
            if (m.id == "precision" && craft >= 5) stamina -= 5;
            if (std::string_view(trait) == "quick") stamina = std::max(1, stamina - 3);
            // Ends at 29, just under the skill of 30 that the tutorial names as the first step, so
            // the plain sum of 150 plus 9 per point is enough here.
            for (int skill = 0; skill <= 29; ++skill) {
              run.set_stat(Stat::Skill, skill);
              // Cut to whole coins after every factor, so the steps cannot be merged or reordered.
              // With an income factor of 1, skill 1 gives 159; the stamp makes 174.9, cut to 174,
              // and the veteran trait makes 194.88, cut to 194. Multiplying in one go would give
              // 195.
              double pay = std::trunc((150 + skill * 9) * d.income);
              if (level > 0) pay = std::trunc(pay * STAMP_BEFORE[level - 1]);
              if (craft >= 2) pay = std::trunc(pay * (1.0 + 0.04 * d.growth_scale));
              if (std::string_view(trait) == "veteran") pay = std::trunc(pay * 1.12);
              if (model && m.id == "normal") pay = std::trunc(pay * 1.08);
              if (m.id == "precision" && craft >= 5) pay = std::trunc(pay * 1.2);
              // The order's own pay factor comes last, after all bonuses, with a final cut.
              ASSERT_EQ(work_pay(run, meta, m), int(std::trunc(pay * m.pay)))
                  << d.key << " Lv." << level << " " << craft << trait << mode << skill;
              ASSERT_EQ(work_stamina_spent(run, meta, m), stamina) << craft << trait << mode;
            }
          }
        }
      }
    }
  }
}

TEST(RelicNumbers, TheEndingTableWritesNoNumberAndItsLinesReadAsBefore) {
  // A digit typed into a table text would go stale when the relic's row changes, so the numbers
  // must come from filling the text.
  for (const EndingInfo& e : ALL_ENDINGS)
    EXPECT_FALSE(has_digit(content::entry(e.relic_description).text)) << e.relic << ": "
                                                                       << content::entry(e.relic_description).text;
  // These are the lines at the first level, such as 8% for the pass and 10% for the stamp. They
  // take no meta record, so an upgraded relic is described by relic_effect_text instead.
  const std::pair<std::string_view, const char*> LINES[] = {
      {FADED_BUTTERFLY.relic, "小满首次交谈额外增加1点信任。"},
      {tx::relics::tomorrow_badge::key, "每天第一次行动不消耗饱腹。"},
      {FAKE_PASS.relic, "商店价格降低8%。"},
      {DEBT_STAMP.relic, "工作收入提高10%。"},
      {BLANK_TAG.relic, "初始技巧增加8点，但阳气降低5点。"},
      {MEAL_TICKET.relic, "每天第一份食物便宜15冥币。"},
      {MOTHER_AMULET.relic, "初始阳气增加12点。"},
      {FACELESS_MASK.relic, "异常事件奖励20冥币，但出现率略高。"},
      {tx::relics::black_key::key, "开局解锁废弃值班室。"},
      {WARM_HEART.relic, "阿玉首次交谈额外增加1点信任。"},
  };
  for (const auto& [relic, line] : LINES) EXPECT_EQ(relic_description(relic), line) << relic;
  // The ending screen says it when the relic is first unlocked.
  Game g;
  g.run().coins = 0;
  g.game.ending(std::string(tx::endings::bought_freedom::key), "t");
  EXPECT_NE(g.s().ending.text.find("【局外解锁】遗物：假离厂证\n商店价格降低8%。"), std::string::npos) << g.s().ending.text;
}
