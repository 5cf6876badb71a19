#pragma once
// The three preparation events of each escape plan, one row each, in the order they come
// on the mornings after the plan is locked.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/run_state.h"
#include "events/event_choice.h"

namespace greylamp {

// Each plan has this many, one a morning.
inline constexpr int ROUTE_EVENT_COUNT = 3;

struct RouteEvent {
  std::string_view plan;
  content::TextId name;
  std::string text;  // with the event's numbers filled in
  // Their logs as told for a run that holds nothing.
  std::array<EventChoice, 2> choices;
  // For a log that follows the run (what the bag holds, who came along): the lines it is told
  // from, every one whose condition holds, in order.
  std::array<std::optional<content::ListId>, 2> told_from;
};

const std::vector<RouteEvent>& route_events();
// The event's choices with their logs told for this run, when the event is shown.
std::vector<EventChoice> route_event_choices(const RouteEvent& event, const RunState& run);
// The plan's event at stage 0, 1 or 2; null past its end.
const RouteEvent* route_event(std::string_view plan, int stage);
// Whether this morning brings the main plan's next event: one a morning, from the
// morning after locking, three in all.
bool route_event_due(const RunState& run);

}  // namespace greylamp
