#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/content.h"
#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct EndingInfo {
  std::string_view title;  // its key: the meta file keeps the endings reached by it
  bool success;
  std::string_view picture;  // under endings/
  std::string_view relic;    // its key: the meta file and a run keep it
  content::TextId relic_description;
};

// In collection order; each ending unlocks the relic beside it.
inline constexpr std::array<EndingInfo, 10> ALL_ENDINGS{{
    {tx::endings::letter_home::key, true, "letter_home.jpg", tx::relics::faded_butterfly::key,
     tx::endings::letter_home::relic::description},
    {tx::endings::alone_return::key, true, "alone_return.jpg", tx::relics::tomorrow_badge::key,
     tx::endings::alone_return::relic::description},
    {tx::endings::bought_freedom::key, true, "bought_freedom.jpg", tx::relics::fake_pass::key,
     tx::endings::bought_freedom::relic::description},
    {tx::endings::ransom_freedom::key, true, "ransom_freedom.jpg", tx::relics::debt_stamp::key,
     tx::endings::ransom_freedom::relic::description},
    {tx::endings::roster_newcomer::key, false, "roster_newcomer.jpg", tx::relics::blank_tag::key,
     tx::endings::roster_newcomer::relic::description},
    {tx::endings::hungry_paper::key, false, "hungry_paper.jpg", tx::relics::meal_ticket::key,
     tx::endings::hungry_paper::relic::description},
    {tx::endings::after_lights_out::key, false, "after_lights_out.jpg", tx::relics::mother_amulet::key,
     tx::endings::after_lights_out::relic::description},
    {tx::endings::become_colleague::key, false, "become_colleague.jpg", tx::relics::faceless_mask::key,
     tx::endings::become_colleague::relic::description},
    {tx::endings::stop_waiting::key, true, "stop_waiting.jpg", tx::relics::black_key::key,
     tx::endings::stop_waiting::relic::description},
    {tx::endings::paper_dream::key, true, "paper_dream.jpg", tx::relics::warm_heart::key,
     tx::endings::paper_dream::relic::description},
}};

const EndingInfo* find_ending(std::string_view title);
// The ending whose relic this is, or null for a name that is no relic.
const EndingInfo* ending_of_relic(std::string_view relic);

// What an ending pays into the cross-run record, once per run.
// The epilogue of a success ending: what the run carried out, as fragments; empty for failures.
std::string ending_epilogue(const RunState& run, const std::string& title);

struct EndingReward {
  int gain = 0;  // residual memories
  std::string note;
  int echoes = 0;  // of the ending's relic
  bool early = false;
  bool first_clear = false;
};
// `is_new`: the ending was reached for the first time just now; `days` the days survived.
EndingReward ending_reward(const RunState& run, const MetaProgress& meta, const EndingInfo* info, bool is_new,
                           int days);

}  // namespace greylamp
