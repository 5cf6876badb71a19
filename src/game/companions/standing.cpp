#include <algorithm>

#include "game_controller.h"

namespace greylamp {

int GameController::district_value(const std::string& key) const {
  return int(std::clamp<std::int64_t>(run_.flag_int(key, 0), 0, 100));
}

void GameController::change_district_value(const std::string& key, int amount) {
  run_.set_flag(key, std::clamp(district_value(key) + amount, 0, 100));
}

std::string GameController::identity_name() const {
  const int score = identity_score();
  if (score >= 20) return "模范员工";
  if (score <= -20) return "可疑员工";
  return "普通员工";
}

}  // namespace greylamp

#include <fmt/format.h>

namespace greylamp {

int GameController::identity_score() const {
  return int(std::clamp<std::int64_t>(run_.flag_int("identity_score", 0), -100, 100));
}

void GameController::change_identity(int amount, const std::string& reason) {
  run_.set_flag("identity_score", std::clamp(identity_score() + amount, -100, 100));
  if (!reason.empty()) log(fmt::format("[color=#796b70]身份记录：{}（{:+d}）[/color]", reason, amount));
}

std::string GameController::district_status_text() const {
  return fmt::format("园区警报 {}\u3000员工信任 {}\u3000异常注视 {}", district_value("park_alert"),
                     district_value("worker_trust"), district_value("anomaly_gaze"));
}

}  // namespace greylamp
