#pragma once
// What each part of the game screen was last written from. The screen is refreshed after
// every step, and most of it comes out as it was: each part is handed the pieces it is
// made of, and one whose pieces are as they were is already right and left alone. Only
// the refresh writes these parts, and it writes each from its pieces alone.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace greylamp {

struct CompanionInfo;
struct DailySituation;
struct EscapePlan;

// A text of the game's own tables, which never change, told apart by where it lies: the
// same place holds the same words. (The same words from another place only cost a rewrite.)
class TableText {
 public:
  // Made from the text and read as it, wherever a piece is handed over or written out.
  TableText(std::string_view text) : text_(text) {}
  TableText(const char* text) : text_(text) {}
  operator std::string_view() const { return text_; }
  friend bool operator==(TableText a, TableText b) {
    return a.text_.data() == b.text_.data() && a.text_.size() == b.text_.size();
  }

 private:
  std::string_view text_;
};

// A part and the pieces it was last written from. Pieces are held by value: a text that
// can change after the call is a std::string; a TableText or a pointer only for the game's
// own tables.
template <class... Pieces>
class ScreenPart {
 public:
  // Calls `write` with the pieces unless they are the ones it was last called with, or
  // `always` asks for it regardless.
  template <class Write>
  void update(bool always, std::tuple<Pieces...> now, Write&& write) {
    if (!always && made_from_ == now) return;
    std::apply(write, std::as_const(now));
    made_from_ = std::move(now);
  }
  void forget() { made_from_.reset(); }

 private:
  std::optional<std::tuple<Pieces...>> made_from_;
};

struct ScreenMemo {
  // The labels at the top and the side: day, difficulty; hour, days left, lockdown; the
  // overview's order, risk, alert, identity and advice; coins, the ransom shown, the ransom;
  // the deadline (ready, last day, the last day's number); each stat's value, in the order of
  // STATS; the day's order done.
  ScreenPart<int, int, std::string> day;
  ScreenPart<int, int, bool> time;
  ScreenPart<TableText, TableText, int, TableText, TableText, TableText> overview;
  ScreenPart<int, int, int> coins;
  ScreenPart<bool, bool, int> deadline;
  std::array<ScreenPart<int>, 7> stats;
  ScreenPart<bool> task;
  // The companion panel: who and the trust shown; then the goal, the day's order, the plan,
  // the district's three values, identity and its note, the day's situation and ban.
  ScreenPart<const CompanionInfo*, int> companion;
  ScreenPart<TableText, TableText, const EscapePlan*, int, int, int, TableText, TableText, const DailySituation*,
             std::string>
      quest;
  // The map, a part for each place in map order: whether the player stands there, whether it
  // is locked, and why it is sealed off for now (empty when it is not).
  std::vector<ScreenPart<bool, bool, std::string>> map;
};

}  // namespace greylamp
