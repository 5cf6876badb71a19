#pragma once
// One choice of the event modal. The routing key says where the choice leads; the first
// routing key present wins, which the variant makes a matter of type.

#include <optional>
#include <string>
#include <variant>

namespace greylamp {

struct CancelMenu {};
struct CancelEvent {};
struct StartGame {
  std::string difficulty;
};

// Ordered as the routing keys are tested.
using EventRoute = std::variant<CancelMenu, CancelEvent, StartGame>;

struct EventChoice {
  std::string text;
  bool disabled = false;
  std::string disabled_reason;
  EventRoute route = CancelEvent{};
};

}  // namespace greylamp
