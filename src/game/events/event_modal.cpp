#include <fmt/format.h>

#include "game_controller.h"

namespace greylamp {

namespace {
constexpr std::int64_t MODAL_LOCK_MS = 300;
constexpr std::int64_t LOCKED_CHOICE_LOCK_MS = 250;

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }
}  // namespace

void GameController::show_event(const std::string& title, const std::string& text,
                                std::vector<EventChoice> choices) {
  ModalLayer& m = screen_.modal;
  m.visible = true;
  m.unlock_at_ms = now_ms() + MODAL_LOCK_MS;
  m.modal_title = title;
  m.modal_text = text;
  m.modal_choices.clear();
  for (auto& c : choices) {
    Button b;
    b.text = c.text;
    b.enabled = false;  // every button waits for the input lock
    b.locked = c.disabled;
    b.press = std::move(c);
    m.modal_choices.push_back(std::move(b));
  }
  bump(LayerId::Modal);
  modal_buttons_pending_ = true;
}

void GameController::unlock_modal_buttons() {
  if (!modal_buttons_pending_ || !screen_.modal.visible) return;
  if (now_ms() < screen_.modal.unlock_at_ms) return;
  modal_buttons_pending_ = false;
  // On phones a locked choice stays pressable so that its reason can be read.
  for (auto& b : screen_.modal.modal_choices) b.enabled = mobile_ || !b.locked;
  bump(LayerId::Modal);
}

void GameController::close_modal() {
  modal_buttons_pending_ = false;
  set_visible(LayerId::Modal, false);
}

void GameController::resolve_event(const EventChoice& choice) {
  if (now_ms() < screen_.modal.unlock_at_ms) return;
  if (choice.disabled) {
    const std::string name = choice.text.empty() ? "这个选项" : first_line(choice.text);
    const std::string reason =
        choice.disabled_reason.empty() ? "当前条件尚未满足" : choice.disabled_reason;
    screen_.modal.modal_title = "条件不足";
    screen_.modal.modal_text =
        fmt::format("暂时不能选择「{}」。\n\n{}\n\n你可以直接选择下方的其他方案。", name, reason);
    screen_.modal.unlock_at_ms = now_ms() + LOCKED_CHOICE_LOCK_MS;
    bump(LayerId::Modal);
    return;
  }
  std::visit(
      [&](const auto& route) {
        using R = std::decay_t<decltype(route)>;
        if constexpr (std::is_same_v<R, CancelMenu> || std::is_same_v<R, CancelEvent>) {
          close_modal();
        } else if constexpr (std::is_same_v<R, StartGame>) {
          close_modal();
          run_.difficulty = route.difficulty;
          start_game();
        }
      },
      choice.route);
}

}  // namespace greylamp
