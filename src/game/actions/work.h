#pragma once
// The workshop's four orders and what a shift pays and costs, as rules over the run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct WorkOrder {
  std::string_view id;
  content::TextId name;
  std::optional<content::TextId> perk;  // the button's last part; without it, the skill asked for
  int skill_needed;                     // 0: anyone may take it
  int hours, stamina;
  double pay;
  int suspicion;
  int worker_trust, park_alert, anomaly_gaze;
  int identity;
  content::TextId identity_reason;
};

const std::vector<WorkOrder>& work_modes();
const WorkOrder& work_mode(std::string_view id);  // "normal" for an id the table does not know
// "隐蔽订单 · 4小时 · 身份＋": the order's button, made from its row.
std::string work_order_label(const WorkOrder& mode);

// Coins a shift pays, truncated after every factor.
int work_pay(const RunState& run, const MetaProgress& meta, const WorkOrder& mode);
// Stamina a shift asks for before it starts (its full price, whatever lightens it), and
// what it takes once its hours have passed.
int work_stamina_needed(const RunState& run, const MetaProgress& meta, const WorkOrder& mode);
int work_stamina_spent(const RunState& run, const MetaProgress& meta, const WorkOrder& mode);

}  // namespace greylamp
