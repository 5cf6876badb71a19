// Files and texts built to be large or strange: each loads in linear time, keeps only what
// the game can use, and shows text from a file as text.
#include <fmt/format.h>

#include "game_fixture.h"
#include "persistence/meta_file.h"
#include "persistence/save_file.h"
#include "screens/markup.h"

using namespace greylamp;
using greylamp::testing::Game;

TEST(HostileInput, TheParserKeepsOrderAndTheLastOfARepeatedKey) {
  const auto v = parse_untrusted(R"({"b": 1, "a": [1, {"x": null}], "b": 2, "c": "三"})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->dump(), R"({"b":2,"a":[1,{"x":null}],"c":"三"})");
  EXPECT_FALSE(parse_untrusted(R"({"a": 1,})"));
  EXPECT_FALSE(parse_untrusted("{\"a\": \"\xff\"}"));  // not UTF-8
}

TEST(HostileInput, AWideSaveKeepsOnlyTheFlagsTheGameKnows) {
  json flags = json::object();
  auto& items = static_cast<std::vector<json::object_t::value_type>&>(flags.get_ref<json::object_t&>());
  for (int i = 0; i < 64000; ++i) items.emplace_back(fmt::format("k{}", i), true);
  for (int i = 0; i < 1000; ++i) items.emplace_back(fmt::format("random_{}", i), true);
  items.emplace_back("timing", true);
  items.emplace_back("worked_day", 3);
  const json file{{"day", 3}, {"flags", flags}};
  const RunState r = run_from_json(*parse_untrusted(file.dump()), {MetaProgress{}, "x"});
  EXPECT_TRUE(r.flag_bool(flag::timing));
  EXPECT_EQ(r.flag_int(flag::worked_day), 3);
  EXPECT_FALSE(r.flags.contains("k7"));
  EXPECT_LE(r.flags.size(), 2u + 256u);  // keys made from ids are kept within a bound
}

TEST(HostileInput, AWideMetaFileKeepsOnlyAFewForeignNames) {
  json levels = json::object();
  auto& items = static_cast<std::vector<json::object_t::value_type>&>(levels.get_ref<json::object_t&>());
  for (int i = 0; i < 95000; ++i) items.emplace_back(fmt::format("r{}", i), 2);
  items.emplace_back("明日工牌", 3);
  const MetaProgress m = meta_from_json(json{{"relic_levels", levels}});
  EXPECT_EQ(m.relic_levels.get("明日工牌", 0), 3);
  EXPECT_LE(m.relic_levels.entries.size(), 17u);
}

TEST(HostileInput, MarkupStaysLinearAndCountsAsItShows) {
  EXPECT_EQ(visible_count(std::string(1'000'000, '[')), 1'000'000u);
  const std::string broken = std::string("\xe4") + "[b]" + "\xb8\xad" + "字[/b]";  // a tag inside a character
  EXPECT_EQ(visible_count(broken), utf8_length(plain_text(broken)));
  EXPECT_EQ(cut_visible(broken, visible_count(broken)), broken);
  // Found by fuzzing: a second '[' inside the same broken character, and a character cut short
  // by an ordinary byte before a tag.
  for (const std::string& t : {std::string("\xe6[[center]\x80"), std::string("\xe7\n[b]x")})
    EXPECT_EQ(visible_count(t), utf8_length(plain_text(t))) << t;
  EXPECT_EQ(visible_count("[b]字[/b][color=#ff0000]红[/color]"), 2u);
}

TEST(HostileInput, TheHistoryFromASaveIsShownAsTextAndKeptToItsLimit) {
  json history = json::array();
  for (int i = 0; i < 200; ++i)
    history.push_back({{"day", 1}, {"speaker", "小满"}, {"text", fmt::format("第{}句[color=#ff0000]红[/color]", i)}});
  Game g;
  g.platform.write_text_atomic(SAVE_FILE, json{{"day", 2}, {"dialogue_history", history}}.dump());
  g.game.load_game();
  ASSERT_EQ(g.run().dialogue_history.size(), DIALOGUE_HISTORY_LIMIT);
  EXPECT_EQ(g.run().dialogue_history.front().text, "第80句[color=#ff0000]红[/color]");
  g.game.show_dialogue_history();
  const std::string& body = g.s().long_text.ending_book_text;
  for (const Span& s : parse_markup(body)) EXPECT_NE(s.color, std::optional<std::string>("#ff0000"));
  EXPECT_NE(plain_text(body).find("第199句"), std::string::npos);
}
