/*
 * Checks that the blackboard's fast lookup, which keeps positions for registered flags, agrees
 * with an ordinary search of the same json after each kind of change. One board is carried through
 * a list of steps, and after each step both it and a copy are searched for every registered key
 * and three keys made from ids. The other tests cover how text turns into a key and how the order
 * of flags survives saving and loading.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/run_state.h"
#include "game_fixture.h"
#include "persistence/run_fields.h"

using namespace greylamp;

namespace {

// What a plain search of the flags finds, as the blackboard did before it kept positions.
const json* plain_find(const json& flags, std::string_view key) {
  // The steps also put an array and a null in the board; neither holds any flag.
  if (!flags.is_object()) return nullptr;
  const auto it = flags.find(key);
  return it == flags.end() ? nullptr : &*it;
}

// Every named key, and a few made from ids, is found where a plain search finds it.
void expect_found_as_plainly(const Blackboard& b, const std::string& step) {
  // Presence is asserted first, so the pointers are compared only when both searches found
  // something.
  for (const auto& f : FLAG_REGISTRY) {
    const json* fast = b.find(f.key);
    const json* plain = plain_find(b.value(), f.key.name());
    ASSERT_EQ(fast != nullptr, plain != nullptr) << step << ": " << f.key.name();
    if (fast) {
      // The addresses are compared, not the values: a stale position could point at another entry
      // that happens to hold an equal value.
      EXPECT_EQ(fast, plain) << step << ": " << f.key.name();
    }
  }
  for (const auto& made : {flag_random_event("pipe_knock"), flag_drill("tunnel"), flag_rule_false("no_mirror")}) {
    const json* fast = b.find(made);
    const json* plain = plain_find(b.value(), made.text());
    ASSERT_EQ(fast != nullptr, plain != nullptr) << step << ": " << made.text();
    if (fast) {
      EXPECT_EQ(*fast, *plain) << step << ": " << made.text();
    }
  }
}

}  // namespace

TEST(Blackboard, FindsEachKeyWhereAPlainSearchDoesThroughEveryChange) {
  // The steps build on each other and run on one board, so moving or removing one changes what the
  // later ones test.
  struct Step {
    const char* what;
    std::function<void(Blackboard&)> apply;
  };
  const std::vector<Step> steps{
      {"a first key", [](Blackboard& b) { b.set(flag::worked_day, 3); }},
      {"more keys", [](Blackboard& b) {
         b.set(flag::escape_plan, "tunnel");
         b.set(flag_random_event("pipe_knock"), true);
         b.set(flag::park_alert, 12);
         b.set(flag_drill("tunnel"), true);
       }},
      {"a key set again stays where it was", [](Blackboard& b) { b.set(flag::worked_day, 4); }},
      {"a key from the middle erased", [](Blackboard& b) { b.erase(flag::escape_plan); }},
      {"a key made from an id erased", [](Blackboard& b) { b.erase(flag_random_event("pipe_knock")); }},
      {"a key never set erased", [](Blackboard& b) { b.erase(flag::ban_name); }},
      {"written by name", [](Blackboard& b) {
         // Writing by name goes around set(). Here worked_day already has a place, while
         // escape_plan was erased two steps of erasing ago and must be found at its new one.
         b["ban_day"] = 2;
         b["escape_plan"] = "ransom";
         b["worked_day"] = 5;
       }},
      {"a name outside the registry", [](Blackboard& b) { b["nested"] = json::object(); }},
      {"a whole object", [](Blackboard& b) {
         // Replaces all entries at once, in another order, so no position remembered from before
         // may still be used.
         b = json{{"timing", true}, {"rule_no_mirror_false", true}, {"identity_score", -20}, {"worked_day", 1}};
       }},
      {"no object at all", [](Blackboard& b) { b = json::array({1, 2}); }},
      {"set again on no object", [](Blackboard& b) { b.set(flag::letter, true); }},
      {"null, then written by name", [](Blackboard& b) {
         b = json();
         b["key"] = true;
         b.set(flag::park_alert, 3);
       }},
      {"everything erased from the front", [](Blackboard& b) {
         // Erasing the first entry moves park_alert forward, and the second erase must find it
         // there.
         b.erase(flag::key);
         b.erase(flag::park_alert);
       }},
  };
  Blackboard b;
  for (const auto& s : steps) {
    s.apply(b);
    expect_found_as_plainly(b, s.what);
    // A copy must find entries in its own json. Positions or pointers still tied to the original
    // would fail the address check.
    const Blackboard copy = b;
    EXPECT_EQ(copy, b) << s.what;
    expect_found_as_plainly(copy, std::string(s.what) + ", copied");
  }
}

// A registered name resolves to its slot even when it arrives as text, while keys made from ids
// and unknown names have none. A flag holding a number reads as empty through flag_view.
TEST(Blackboard, AKeyGivenAsTextFindsTheSameEntryAsItsName) {
  EXPECT_EQ(FlagKey(flag_named("worked_day")).slot(), flag::worked_day.slot());
  EXPECT_EQ(FlagKey(flag_named("read_dialogues")).slot(), flag::read_dialogues.slot());
  EXPECT_EQ(FlagKey(flag_random_event("pipe_knock")).slot(), FlagSlot::None);
  EXPECT_EQ(flag_slot("not_a_flag"), FlagSlot::None);
  for (const auto& f : FLAG_REGISTRY) EXPECT_EQ(find_flag(f.key.name()), &f) << f.key.name();
  RunState r;
  r.set_flag(flag_named("escape_plan"), "waste");
  EXPECT_EQ(r.flag_text(flag::escape_plan), "waste");
  EXPECT_EQ(r.flag_view(flag::escape_plan), "waste");
  r.set_flag(flag::escape_plan, 7);
  EXPECT_EQ(r.flag_view(flag::escape_plan), "");
}

// The save holds the flags in the order each was first set; setting one again keeps its
// place, erasing one closes the gap, and one set again after that goes to the end.
TEST(Blackboard, TheSaveKeepsTheOrderFlagsWereFirstSet) {
  RunState r;
  // Starts from no flags at all, so the exact text searched for below holds just what this test
  // sets.
  r.flags = json::object();
  r.set_flag(flag::worked_day, 1);
  r.set_flag(flag::escape_plan, "tunnel");
  r.set_flag(flag_random_event("pipe_knock"), true);
  r.set_flag(flag::park_alert, 10);
  r.set_flag(flag::worked_day, 2);
  r.erase_flag(flag::escape_plan);
  // escape_plan was second; erased and set again, it now comes after park_alert. worked_day was
  // only overwritten and stays first.
  r.set_flag(flag::escape_plan, "ransom");
  const std::string text = run_to_text(r);
  EXPECT_NE(text.find(R"("flags":{"worked_day":2,"random_pipe_knock":true,"park_alert":10,"escape_plan":"ransom"})"),
            std::string::npos)
      << text;
  // Loading must keep the order too, or saving the loaded run would not give back the same text.
  const RunState back = run_from_json(*parse_untrusted(text), {MetaProgress{}, "x"});
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_EQ(back.flag_int(flag::park_alert), 10);
  EXPECT_EQ(back.flag_text(flag::escape_plan), "ransom");
  EXPECT_EQ(run_to_text(back), text);
}
