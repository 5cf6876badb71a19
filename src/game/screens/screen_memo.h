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

namespace greylamp {

struct CompanionInfo;
struct DailySituation;
struct EscapePlan;

// A part and the pieces it was last written from. Pieces are held by value: a text that
// can change after the call is a std::string; a string_view or a pointer only for the
// game's own tables, which never change.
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
  // the deadline (ready, last day, the last day's number); the stats; the day's order done.
  ScreenPart<int, int, std::string> day;
  ScreenPart<int, int, bool> time;
  ScreenPart<std::string_view, std::string_view, int, std::string_view, std::string_view, std::string_view> overview;
  ScreenPart<int, int, int> coins;
  ScreenPart<bool, bool, int> deadline;
  ScreenPart<std::array<int, 7>> stats;
  ScreenPart<bool> task;
  // The companion panel: who and the trust shown; then the goal, the day's order, the plan,
  // the district's three values, identity and its note, the day's situation and ban.
  ScreenPart<const CompanionInfo*, int> companion;
  ScreenPart<std::string_view, std::string_view, const EscapePlan*, int, int, int, std::string_view, std::string_view,
             const DailySituation*, std::string>
      quest;
  // The map: the place the player stands in, the places locked ('1' for each, by row), the
  // place sealed off for now and why.
  ScreenPart<std::size_t, std::string, std::size_t, std::string> map;
};

}  // namespace greylamp
