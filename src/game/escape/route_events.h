#pragma once
// The three preparation events of each escape plan, one row each, in the order they come
// on the mornings after the plan is locked.

#include <array>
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
  std::array<EventChoice, 2> choices;
};

const std::vector<RouteEvent>& route_events();
// The plan's event at stage 0, 1 or 2; null past its end.
const RouteEvent* route_event(std::string_view plan, int stage);
// Whether this morning brings the main plan's next event: one a morning, from the
// morning after locking, three in all.
bool route_event_due(const RunState& run);

}  // namespace greylamp
