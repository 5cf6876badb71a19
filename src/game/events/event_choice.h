#pragma once
// One choice of the event modal. A choice either routes (hands itself to another
// operation) or is an effect choice whose keys are applied in a fixed order. The first
// routing key present wins: the route is one variant, tested in this order.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "companions/companions.h"
#include "core/flags.h"
#include "core/stats.h"
#include "persistence/json_read.h"

namespace greylamp {

struct CancelMenu {};
struct CancelEvent {};
struct JumpLocation { std::string location; };
struct ActionPreview { std::string id; };
struct PerformAction { std::string id; };
struct IdentityCheck { std::string method; };
struct ShiftBroadcast { std::string value; };
struct GrowthMenu {};
struct GrowthReset {};
struct DialogueHistory {};
// `back`: the way back out of a menu opened from the task record.
struct TaskSection {
  std::string section;
  bool back = false;
};
struct NpcSupportMenu {};
struct NpcSupport { std::string companion; };
struct SecretTradeMenu {};
struct SecretTrade { std::string trade; };
struct EscapePlanChoice { std::string plan; };
struct FinalEscape { std::string choice; };
// `back`: the way back to the board from one of its own pages.
struct EscapeBoard {
  bool back = false;
};
struct EscapePlanDetail { std::string plan; };
struct ConfirmEscapePlan { std::string plan; };
struct ConfirmBackupPlan { std::string plan; };
struct EscapeDrill { std::string plan; };
struct SelectEscapePlan { std::string plan; };
struct SelectBackupPlan { std::string plan; };
struct PauseSave {};
struct PauseLoad {};
struct PauseMainConfirm {};
struct PauseQuitConfirm {};
struct PauseMain {};
struct PauseQuit {};
struct WorkMode { std::string mode; };
struct EndDayConfirm {};
struct NightPatrol { std::string method; };
struct StartGame { std::string difficulty; };
// The relic cabinet and the growth tree, opened from the main menu in the modal's frame.
struct RelicCabinet {};
struct RelicDetail { std::string ending; };
struct ToggleRelic { std::string relic; };
struct UpgradeRelic { std::string ending; };
struct GrowthDetail { std::string route; };
struct UpgradeGrowth { std::string route; };
struct GrowthResetConfirm {};
// Continues the run kept in `file`: the save before a damaged one, or one a crash kept from
// taking its place.
struct ContinueFromBackup { std::string file; };
// A row of the settings screen: the setting by its file key, and the value it takes.
struct SetSetting {
  std::string key;
  json value;
};
// The settings screen from the pause menu, and out of it to the menu it was opened from.
struct SettingsMenu {};
struct SettingsClose {};

using EventRoute =
    std::variant<CancelMenu, CancelEvent, JumpLocation, ActionPreview, PerformAction, IdentityCheck,
                 ShiftBroadcast, GrowthMenu, GrowthReset, DialogueHistory, TaskSection,
                 NpcSupportMenu, NpcSupport, SecretTradeMenu, SecretTrade, EscapePlanChoice,
                 FinalEscape, EscapeBoard, SelectEscapePlan, SelectBackupPlan, PauseSave,
                 PauseLoad, PauseMainConfirm, PauseQuitConfirm, PauseMain, PauseQuit, WorkMode,
                 EndDayConfirm, NightPatrol, StartGame, RelicCabinet, RelicDetail, ToggleRelic,
                 UpgradeRelic, GrowthDetail, UpgradeGrowth, GrowthResetConfirm, ContinueFromBackup,
                 EscapePlanDetail, ConfirmEscapePlan, ConfirmBackupPlan, EscapeDrill, SetSetting,
                 SettingsMenu, SettingsClose>;

// The routes that lead back out of a modal (Esc takes the first one a modal offers).
inline bool leads_back(const EventRoute& r) {
  return std::holds_alternative<CancelEvent>(r) || std::holds_alternative<CancelMenu>(r) ||
         std::holds_alternative<SettingsClose>(r) ||
         std::holds_alternative<RelicCabinet>(r) || std::holds_alternative<GrowthMenu>(r) ||
         (std::holds_alternative<TaskSection>(r) && std::get<TaskSection>(r).back) ||
         (std::holds_alternative<EscapeBoard>(r) && std::get<EscapeBoard>(r).back);
}

// How a modal choice is drawn: the current tab, a way forward, the one that cannot be undone.
enum class Tone : std::uint8_t { Plain, Current, Go, Danger };

struct DialogueLine {
  std::string speaker;
  std::string text;
  std::string mood = "calm";
};

struct EventChoice {
  // Label, lock and look.
  std::string text;
  bool disabled = false;
  std::string disabled_reason;
  Tone tone = Tone::Plain;
  // Routing; absent for an effect choice.
  std::optional<EventRoute> route;
  // Effects, applied in this order when there is no route.
  int time = 0;
  int cost = 0;
  bool food_purchase = false;
  StatChanges effects;
  int coins = 0;
  Trust trust{};  // added, each capped at the companion's maximum
  std::string discover_rule;
  std::string verify_rule;
  std::string item;
  bool stackable = false;
  std::vector<std::string> items;
  std::string remove_item;
  // Flags set, in this order.
  std::vector<std::pair<FlagKey, json>> set_flags;
  std::string log;
  std::optional<DialogueLine> dialogue_response;

  int& trust_of(Companion c) { return trust[std::size_t(c)]; }

  EventChoice() = default;
  EventChoice(std::string label, bool locked = false, std::string reason = {},
              std::optional<EventRoute> r = std::nullopt)
      : text(std::move(label)), disabled(locked), disabled_reason(std::move(reason)),
        route(std::move(r)) {}
};

// The choices of a window, listed where it opens: each is moved into the list, where a
// braced list would be copied into it whole.
template <class... Choices>
std::vector<EventChoice> choice_list(Choices&&... choices) {
  std::vector<EventChoice> list;
  list.reserve(sizeof...(choices));
  (list.emplace_back(std::forward<Choices>(choices)), ...);
  return list;
}

}  // namespace greylamp
