/*
 * Checks that run_to_text gives the same text as dumping the tree built by run_to_json. One test
 * drives a simulated player under three policies and compares the run as it goes; the other fills
 * a RunState by hand with strings and values that are hard to write as JSON. Both take their
 * expected text from tree_text, so the tree path is the reference.
 */
#include <gtest/gtest.h>

#include "persistence/run_fields.h"
#include "players.h"

using namespace greylamp;

namespace {

// Compact output with non-ASCII characters left as they are. The replace handler turns invalid
// UTF-8 into U+FFFD; the library's default would throw on the broken strings below.
std::string tree_text(const RunState& r) {
  return run_to_json(r).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Strings a damaged or hostile file could have put into the run, and what the game writes.
const std::vector<std::string>& awkward_strings() {
  static const std::vector<std::string> STRINGS = [] {
    // The explicit length 4 keeps the leading NUL and the three letters after it; built from the
    // literal alone, that string would be empty.
    std::vector<std::string> v{"", "plain", "引号\"与\\反斜杠", "换行\n制表\t回车\r", "\b\f", std::string("\0nul", 4),
                               "\x7f", "\xe2\x80\xa8 line separator", "😀 four bytes", "末尾截断\xe4\xb8",
                               "\x80 lone continuation", "\xc0\x80 overlong", "\xed\xa0\x80 surrogate",
                               "\xf4\x90\x80\x80 past the last code point", "\xf5\x80\x80\x80", "\xff",
                               "ok\xe4\xb8\xadthen\xe4 cut", "\xe0\x9f\xbf overlong three",
                               "abcdefgh\"ijklmnop\\qrstuvwx\x01yzABCDEFGHIJ\x1f", "0123456789abcdef0123456789"};
    std::string every;
    for (int c = 1; c < 0x20; ++c) every += char(c);
    v.push_back(every);
    return v;
  }();
  return STRINGS;
}

}  // namespace

// The save is written straight out rather than through the tree; it must be the same text.
TEST(SaveText, IsTheTreeDumpedForRunsAsPlayed) {
  for (const auto policy : {players::Policy::Tunnel, players::Policy::Ransom, players::Policy::Alliance}) {
    players::Table table(false, nullptr, false);
    table.platform.seed(7);
    players::PurposefulPlayer player({policy, "生存", 7});
    std::size_t compared = 0;
    while (player.journal().moves < 3000 && !table.game->screen().ending.visible) {
      player.move(table);
      if (player.journal().moves % 40 == 0) {
        ASSERT_EQ(run_to_text(table.game->run()), tree_text(table.game->run())) << "move " << player.journal().moves;
        ++compared;
      }
    }
    // Guards against a game that ends too soon to prove much: if each move counts one, the sixth
    // comparison comes at move 240.
    EXPECT_GT(compared, 5u);
  }
}

TEST(SaveText, IsTheTreeDumpedForAwkwardValues) {
  RunState fresh;
  EXPECT_EQ(run_to_text(fresh), tree_text(fresh));
  for (const auto& s : awkward_strings()) {
    RunState r;
    r.run_id = s;
    r.current_location = s;
    r.items = {s, "旧手机", s};
    r.active_relics = {s};
    r.flags = json::object();
    r.flags["escape_plan"] = s;
    r.flags[s] = json::array({s, 1, -2, true, nullptr, 2.5, json::object({{s, s}})});
    // One more than a signed 64-bit integer can hold, so it has to be written as unsigned.
    r.flags["worked_day"] = std::uint64_t(1) << 63;
    r.flags["identity_score"] = -100;
    r.flags["read_dialogues"] = json::array();
    r.flags["nested"] = json::object();
    r.dialogue_history = {{3, s, s}, {1000, "小满", "你睡的是十六号床。"}};
    EXPECT_EQ(run_to_text(r), tree_text(r)) << "with " << json(s).dump(-1, ' ', true, json::error_handler_t::replace);
  }
  RunState odd;
  odd.flags = json::array({1, 2});  // a blackboard that is no object at all
  EXPECT_EQ(run_to_text(odd), tree_text(odd));
}
