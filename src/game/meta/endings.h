#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "meta/meta_progress.h"

namespace greylamp {

struct EndingInfo {
  std::string_view title;
  bool success;
  std::string_view picture;  // under endings/
  std::string_view relic;
  std::string_view relic_description;
};

// In collection order; each ending unlocks the relic beside it.
inline constexpr std::array<EndingInfo, 10> ALL_ENDINGS{{
    {"寄不出的家书", true, "letter_home.jpg", "褪色纸蝶", "小满首次交谈额外增加1点信任。"},
    {"独自归途", true, "alone_return.jpg", "明日工牌", "每天第一次行动不消耗饱腹。"},
    {"买来的自由", true, "bought_freedom.jpg", "假离厂证", "商店价格降低8%。"},
    {"万金赎身", true, "ransom_freedom.jpg", "债清红章", "工作收入提高10%。"},
    {"名册上的新人", false, "roster_newcomer.jpg", "空白名牌", "初始技巧增加8点，但阳气降低5点。"},
    {"空腹纸人", false, "hungry_paper.jpg", "缺角饭票", "每天第一份食物便宜15冥币。"},
    {"灯灭之后", false, "after_lights_out.jpg", "母亲的旧护符", "初始阳气增加12点。"},
    {"成为同事", false, "become_colleague.jpg", "无脸纸面", "异常事件奖励20冥币，但出现率略高。"},
    {"不再等候", true, "stop_waiting.jpg", "发黑的总钥匙", "开局解锁废弃值班室。"},
    {"纸人也会做梦", true, "paper_dream.jpg", "温热纸心", "阿玉首次交谈额外增加1点信任。"},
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
