// The content tables as the code reads them: ids, lookups, placeholders and conditions.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "content/content.h"
#include "core/run_state.h"
#include "game_fixture.h"
#include "screens/markup.h"

namespace greylamp::testing {
namespace {

using content::CondKind;
using content::CondOp;
using content::Condition;

TEST(Content, PathsAreUniqueAndSortedSoEveryLookupFindsItsEntry) {
  const auto texts = content::text_table();
  ASSERT_FALSE(texts.empty());
  for (std::size_t i = 1; i < texts.size(); ++i) ASSERT_LT(texts[i - 1].path, texts[i].path);
  const auto lists = content::list_table();
  for (std::size_t i = 1; i < lists.size(); ++i) ASSERT_LT(lists[i - 1].path, lists[i].path);
  // Every entry is found below each of the groups it lies in, by the rest of its path.
  for (std::size_t g = 0; g < content::group_table().size(); ++g) {
    const content::GroupId group{std::uint16_t(g)};
    const std::string prefix = std::string(content::path_of(group)) + ".";
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (!texts[i].path.starts_with(prefix)) continue;
      const auto found = content::find_text(group, texts[i].path.substr(prefix.size()));
      ASSERT_TRUE(found) << texts[i].path;
      EXPECT_EQ(found->index, i);
    }
  }
  EXPECT_FALSE(content::find_text(tx::items::_, "no_such_item.key"));
  EXPECT_FALSE(content::find_list(tx::items::_, "old_phone.key"));
}

TEST(Content, KeysAreTheNamesTheSaveFileUses) {
  // A key is the same string as a constant and in the table, so a row and a lookup agree.
  const auto key = content::find_text(tx::items::_, "old_phone.key");
  ASSERT_TRUE(key);
  EXPECT_EQ(content::entry(*key).text, tx::items::old_phone::key);
  EXPECT_EQ(RunState{}.items.front(), tx::items::old_phone::key);
}

TEST(Content, EveryTextHasBalancedMarkupAndNoStrayBraces) {
  // The build refuses these too; this holds the tables the game was built with to it.
  for (const auto& t : content::text_table()) {
    EXPECT_EQ(std::count(t.text.begin(), t.text.end(), '{'), std::count(t.text.begin(), t.text.end(), '}'))
        << t.path;
    EXPECT_FALSE(t.text.empty()) << t.path;
  }
}

const content::TextEntry* first_with_placeholders() {
  for (const auto& t : content::text_table())
    if (t.placeholders.size() == 1) return &t;
  return nullptr;
}

TEST(Content, FillSubstitutesAndAWrongFillFailsLoudly) {
  ASSERT_TRUE(strict_flags);
  const content::TextEntry* e = first_with_placeholders();
  ASSERT_NE(e, nullptr) << "no text with one placeholder";
  const content::TextId id{std::uint16_t(e - content::text_table().data())};
  const std::string name(e->placeholders[0]);
  const std::string out = content::fill(id, {{name, "⟪值⟫"}});
  EXPECT_NE(out.find("⟪值⟫"), std::string::npos) << out;
  EXPECT_EQ(out.find("{" + name + "}"), std::string::npos) << out;
  // Read without its value, filled with a name it lacks, or missing its value: a fault.
  EXPECT_THROW(content::text(id), std::logic_error);
  EXPECT_THROW(content::fill(id, {{name, 1}, {"no_such_placeholder", 2}}), std::logic_error);
  EXPECT_THROW(content::fill(id, {}), std::logic_error);
}

TEST(Content, ConditionsTestTheRun) {
  RunState run;
  run.set_flag(flag::letter, true);
  run.set_flag(flag::escape_plan, std::string("tunnel"));
  run.set_flag(flag::park_alert, 4);
  run.trust_of(Companion::Ayu) = 2;
  run.set_stat(Stat::Yang, 20);
  run.day = 5;
  const std::string heart(tx::items::ayu_paper_heart::key);
  struct Case {
    Condition c;
    bool holds;
  };
  const Case cases[] = {
      {{CondKind::Flag, false, flag::letter, "", CondOp::Ge, 0}, true},
      {{CondKind::Flag, true, flag::letter, "", CondOp::Ge, 0}, false},
      {{CondKind::Flag, false, flag::truth, "", CondOp::Ge, 0}, false},
      {{CondKind::FlagText, false, flag::escape_plan, "tunnel", CondOp::Eq, 0}, true},
      {{CondKind::FlagText, false, flag::escape_plan, "waste", CondOp::Eq, 0}, false},
      {{CondKind::FlagNumber, false, flag::park_alert, "", CondOp::Ge, 4}, true},
      {{CondKind::FlagNumber, false, flag::park_alert, "", CondOp::Gt, 4}, false},
      {{CondKind::Item, false, std::nullopt, tx::items::old_phone::key, CondOp::Ge, 1}, true},
      {{CondKind::Item, false, std::nullopt, tx::items::ayu_paper_heart::key, CondOp::Ge, 1}, false},
      {{CondKind::Item, true, std::nullopt, tx::items::ayu_paper_heart::key, CondOp::Ge, 1}, true},
      {{CondKind::Trust, false, std::nullopt, "ayu", CondOp::Ge, 2}, true},
      {{CondKind::Trust, false, std::nullopt, "laochen", CondOp::Ge, 1}, false},
      {{CondKind::Stat, false, std::nullopt, "yang", CondOp::Lt, 30}, true},
      {{CondKind::Stat, false, std::nullopt, "sanity", CondOp::Lt, 30}, false},
      {{CondKind::Difficulty, false, std::nullopt, tx::difficulties::survival::key, CondOp::Eq, 0}, true},
      {{CondKind::Difficulty, false, std::nullopt, tx::difficulties::despair::key, CondOp::Eq, 0}, false},
      {{CondKind::Day, false, std::nullopt, "", CondOp::Eq, 5}, true},
      {{CondKind::Day, false, std::nullopt, "", CondOp::Ne, 5}, false},
  };
  for (const Case& c : cases) {
    const Condition one[] = {c.c};
    EXPECT_EQ(content::holds(one, run), c.holds) << int(c.c.kind) << " " << c.c.key << " " << c.c.value;
  }
  // All terms must hold; none is an empty condition, which always holds.
  const Condition both[] = {cases[0].c, cases[2].c};
  EXPECT_FALSE(content::holds(both, run));
  EXPECT_TRUE(content::holds(std::span<const Condition>{}, run));
}

TEST(Content, AnEntryOfParagraphsKeepsThoseWhoseConditionHolds) {
  RunState run;
  const Condition letter[] = {{CondKind::Flag, false, flag::letter, "", CondOp::Ge, 0}};
  const content::Paragraph paras[] = {{"总在。", {}}, {"有信时。", letter}, {"最后。", {}}};
  const content::ListItem item{"", "", "", "", {}, "", paras};
  EXPECT_EQ(content::item_text(item, run), "总在。\n\n最后。");
  run.set_flag(flag::letter, true);
  EXPECT_EQ(content::item_text(item, run), "总在。\n\n有信时。\n\n最后。");
}

}  // namespace
}  // namespace greylamp::testing

namespace greylamp::testing {
namespace {

// Back to Chinese when a test that reads English ends, however it ends.
struct InLanguage {
  explicit InLanguage(content::Language l) { content::set_language(l); }
  ~InLanguage() { content::set_language(content::Language::Zh); }
};

TEST(ContentLanguages, EveryTableReadsInTheLanguageChosenAndKeysStayTheSaveFilesNames) {
  ASSERT_TRUE(content::has_language(content::Language::En));
  const std::string zh_start(content::text(tx::menu::buttons::start));
  {
    InLanguage en(content::Language::En);
    EXPECT_NE(content::text(tx::menu::buttons::start), zh_start);
    EXPECT_EQ(content::text(tx::menu::buttons::start), "New Game");
    // A list's entries, a speaker's name and a filled text come in English too.
    const auto scene = content::list(tx::xiaoman::first::scene);
    ASSERT_FALSE(scene.empty());
    EXPECT_EQ(scene[0].speaker, "Xiaoman");
    EXPECT_EQ(scene[0].who, "xiaoman");  // the id a scene names stays as it is
    EXPECT_EQ(content::fill(tx::briefing::ban, {{"ban", "x"}}), "Today’s ban: x");
    // The save file's names do not change; what the player reads of them does.
    EXPECT_EQ(tx::items::old_phone::key, "旧手机");
    EXPECT_EQ(content::shown(tx::items::old_phone::key), "Old Phone");
    EXPECT_EQ(content::shown("not a name of the game"), "not a name of the game");
  }
  EXPECT_EQ(content::text(tx::menu::buttons::start), zh_start);
  EXPECT_EQ(content::shown(tx::items::old_phone::key), "旧手机");
  EXPECT_EQ(content::language_named("en"), content::Language::En);
  EXPECT_EQ(content::language_named("fr"), std::nullopt);
}

// Every text of every language keeps the Chinese text's placeholders, so a fill never throws
// for the language it is read in.
TEST(ContentLanguages, EveryTranslatedTextHasTheChineseTextsPlaceholders) {
  const auto zh = content::text_table(content::Language::Zh);
  const auto en = content::text_table(content::Language::En);
  ASSERT_EQ(zh.size(), en.size());
  for (std::size_t i = 0; i < zh.size(); ++i) {
    EXPECT_EQ(zh[i].path, en[i].path);
    for (const auto name : zh[i].placeholders)
      EXPECT_NE(en[i].text.find("{" + std::string(name) + "}"), std::string_view::npos) << en[i].path;
  }
}

}  // namespace
}  // namespace greylamp::testing
