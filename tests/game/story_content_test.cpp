#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/difficulty.h"
#include "core/flags.h"
#include "core/run_state.h"
#include "narrative/story_content.h"
#include "screens/markup.h"

using namespace greylamp;

namespace {

std::vector<std::string_view> paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0;;) {
    const std::size_t cut = text.find("\n\n", at);
    out.push_back(text.substr(at, cut == std::string_view::npos ? cut : cut - at));
    if (cut == std::string_view::npos) return out;
    at = cut + 2;
  }
}

// A card the reader can show: one to three paragraphs, none blank, every tag well formed
// (a tag the markup does not know is shown as text, bracket and all).
void expect_readable_card(std::string_view text, const std::string& where) {
  ASSERT_FALSE(text.empty()) << where;
  const auto parts = paragraphs(text);
  EXPECT_GE(parts.size(), 1u) << where;
  EXPECT_LE(parts.size(), 3u) << where;
  for (const auto part : parts) EXPECT_FALSE(plain_text(part).empty()) << where;
  EXPECT_EQ(plain_text(text).find('['), std::string::npos) << where;
}

// A run that has met everyone and seen everything a chapter page may know of already, so
// every page with a twin reads its other side.
RunState seasoned_run() {
  RunState run;
  run.set_flag(flag::talk_ayu_day, 1);
  run.trust_of(Companion::Ayu) = 2;
  run.set_flag(flag::pipe_examined, true);
  run.set_flag(flag::listen_pipe, true);
  run.items.emplace_back(tx::items::listening_blueprint::key);
  run.set_flag(flag::ayu_name_paper, true);
  run.items.emplace_back(tx::items::ayu_name_paper::key);
  return run;
}

const Chapter& chapter_titled(std::string_view title) {
  for (const auto& chapter : StoryContent::chapters())
    if (content::text(chapter.title) == title) return chapter;
  ADD_FAILURE() << "no chapter " << title;
  return StoryContent::chapters()[0];
}

// The pages of a chapter this run reads.
std::vector<std::string> read(std::string_view title, const RunState& run) {
  return StoryContent::pages(chapter_titled(title), run);
}

bool reads(const std::vector<std::string>& pages, std::string_view words) {
  for (const auto& page : pages)
    if (page.find(words) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(StoryContent, ChaptersHaveTheirTitlesAndPageCounts) {
  struct Row {
    std::string_view title;
    std::size_t pages;
  } rows[] = {
      {"第一章 · 合同上的手印", 4}, {"第二章 · 多出来的一碗饭", 3}, {"第三章 · 第一次清点", 4},
      {"第四章 · 工资背面", 3},     {"第五章 · 墙里的耳朵", 3},     {"第六章 · 没有出口的地图", 3},
      {"停电章 · 十分钟", 4},       {"第八章 · 烧毁的工厂", 3},     {"第九章 · 来自明天的短信", 3},
      {"第十章 · 招聘的人", 3},     {"第十一章 · 名字的去向", 4},   {"封厂章 · 提前通知", 4},
      {"第十三章 · 主管的脸", 4},   {"第十四章 · 门前的人", 3},     {"最终章 · 最后点名", 4},
  };
  const auto& chapters = StoryContent::chapters();
  // A page with a twin for a run that already knows its news is read once either way.
  for (const RunState& run : {RunState{}, seasoned_run()}) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
      EXPECT_EQ(content::text(chapters[i].title), rows[i].title) << i;
      EXPECT_EQ(StoryContent::pages(chapters[i], run).size(), rows[i].pages) << rows[i].title;
      total += StoryContent::pages(chapters[i], run).size();
    }
    EXPECT_EQ(total, 52u);
  }
}

TEST(StoryContent, ChapterTwoMeetsAYuOnlyOnce) {
  const std::string_view title = "第二章 · 多出来的一碗饭";
  // Before any talk with her, the chapter introduces her and her porridge.
  const auto stranger = read(title, RunState{});
  EXPECT_TRUE(reads(stranger, "她叫阿玉"));
  EXPECT_TRUE(reads(stranger, "转身从灶台底下端出一碗粥给你"));
  EXPECT_FALSE(reads(stranger, "和上回那碗一样"));
  // Once she has fed the player at her stove, the chapter remembers that meal.
  RunState fed;
  fed.set_flag(flag::talk_ayu_day, 1);
  fed.trust_of(Companion::Ayu) = 1;
  const auto known = read(title, fed);
  EXPECT_FALSE(reads(known, "她叫阿玉"));
  EXPECT_TRUE(reads(known, "又从灶台底下端出一碗粥给你，和上回那碗一样"));
  EXPECT_EQ(stranger.size(), known.size());
  EXPECT_EQ(stranger[0], known[0]);
  EXPECT_EQ(stranger[2], known[2]);
  // Trust from elsewhere (the radio's answer) is no meeting.
  RunState heard_of;
  heard_of.trust_of(Companion::Ayu) = 1;
  EXPECT_EQ(read(title, heard_of), stranger);
}

TEST(StoryContent, EveryPageFitsOneCard) {
  for (const auto& chapter : StoryContent::chapters()) {
    const auto pages = content::list(chapter.pages);
    for (std::size_t i = 0; i < pages.size(); ++i)
      expect_readable_card(pages[i].text, std::string(content::text(chapter.title)) + " #" + std::to_string(i + 1));
  }
  for (const auto& night : StoryContent::night_pages())
    expect_readable_card(content::text(night.text), std::string(night.key));
}

TEST(StoryContent, NightPagesAreKeyedAndFallBackToSuccess) {
  const std::string_view keys[] = {"success",   "failure", "hunger",  "yang", "pollution",
                                   "suspicion", "xiaoman", "laochen", "ayu"};
  const auto& nights = StoryContent::night_pages();
  for (std::size_t i = 0; i < nights.size(); ++i) {
    EXPECT_EQ(nights[i].key, keys[i]);
    EXPECT_EQ(StoryContent::night_page(keys[i]), content::text(nights[i].text)) << keys[i];
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(content::text(nights[i].text), content::text(nights[j].text)) << keys[i];
  }
  const auto success = StoryContent::night_page("success");
  EXPECT_EQ(StoryContent::night_page("ghost"), success);
  EXPECT_EQ(StoryContent::night_page(""), success);
  EXPECT_EQ(StoryContent::night_page("Success"), success);
}

TEST(StoryContent, EachDifficultyReadsOneChapterPerDay) {
  struct Row {
    std::string_view difficulty;
    std::vector<int> map;
  } rows[] = {
      {"生存", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"梦魇", {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14}},
      {"绝望", {0, 1, 2, 3, 6, 7, 8, 11, 12, 13, 14}},
  };
  const auto& chapters = StoryContent::chapters();
  for (const auto& row : rows) {
    const auto& d = difficulty_data(row.difficulty);
    ASSERT_EQ(d.key, row.difficulty);
    const auto& map = StoryContent::chapter_map(row.difficulty);
    EXPECT_EQ(map, row.map) << row.difficulty;
    ASSERT_EQ(static_cast<int>(map.size()), d.max_day) << row.difficulty;
    EXPECT_EQ(map[d.blackout_day - 1], 6) << row.difficulty;
    EXPECT_EQ(map[d.purge_day - 1], 11) << row.difficulty;
    EXPECT_EQ(map.back(), 14) << row.difficulty;

    for (int day = 1; day <= d.max_day; ++day)
      EXPECT_EQ(&StoryContent::chapter_for_day(row.difficulty, day), &chapters[map[day - 1]])
          << row.difficulty << " day " << day;
    for (int day : {0, -3})
      EXPECT_EQ(&StoryContent::chapter_for_day(row.difficulty, day), &chapters[0]) << day;
    for (int day : {d.max_day + 1, d.max_day + 40})
      EXPECT_EQ(&StoryContent::chapter_for_day(row.difficulty, day), &chapters[14]) << day;
  }
  EXPECT_EQ(&StoryContent::chapter_map("噩梦"), &StoryContent::chapter_map("生存"));
  EXPECT_EQ(&StoryContent::chapter_map(""), &StoryContent::chapter_map("生存"));
  EXPECT_EQ(content::text(StoryContent::chapter_for_day("未知", 12).title), "封厂章 · 提前通知");
}

TEST(StoryContent, ChapterFiveRemembersThePipesFoundBefore) {
  const std::string_view title = "第五章 · 墙里的耳朵";
  // Nothing known yet: the chapter finds the loose brick, the pipes and the learning voice.
  const auto fresh = read(title, RunState{});
  EXPECT_TRUE(reads(fresh, "床头那块砖是松的，砖后面藏着铜管"));
  EXPECT_TRUE(reads(fresh, "你这才明白这几夜听见的是什么"));
  EXPECT_FALSE(reads(fresh, "你早就抽出来过"));
  EXPECT_FALSE(reads(fresh, "阿玉说过"));
  // The pipe search pulled the brick out and heard the voice learning.
  RunState searched;
  searched.set_flag(flag::pipe_examined, true);
  const auto known = read(title, searched);
  EXPECT_TRUE(reads(known, "床头那块松砖，你早就抽出来过"));
  EXPECT_TRUE(reads(known, "那天抽开砖的时候，你就听出它在学你"));
  EXPECT_FALSE(reads(known, "床头那块砖是松的，砖后面藏着铜管"));
  EXPECT_FALSE(reads(known, "你这才明白"));
  // 阿玉's pipe talk told of the pipes (and gave their plan), but not of the voice.
  RunState told;
  told.set_flag(flag::listen_pipe, true);
  told.items.emplace_back(tx::items::listening_blueprint::key);
  const auto heard = read(title, told);
  EXPECT_TRUE(reads(heard, "阿玉说过，每一面墙里都埋着铜管"));
  EXPECT_TRUE(reads(heard, "你这才明白这几夜听见的是什么"));
  EXPECT_FALSE(reads(heard, "床头那块砖是松的，砖后面藏着铜管"));
  // Both: what the player saw is what the page remembers.
  RunState both = told;
  both.set_flag(flag::pipe_examined, true);
  EXPECT_EQ(read(title, both), known);
  for (const auto* pages : {&known, &heard}) {
    ASSERT_EQ(pages->size(), fresh.size());
    EXPECT_EQ((*pages)[1], fresh[1]);
  }
}

TEST(StoryContent, ChapterElevenKnowsWhoHoldsTheNamePaper) {
  const std::string_view title = "第十一章 · 名字的去向";
  // She still keeps it at her collar.
  const auto kept = read(title, RunState{});
  EXPECT_TRUE(reads(kept, "另一只手一直按着衣领"));
  EXPECT_TRUE(reads(kept, "“我的名字写在一张纸上。”"));
  EXPECT_FALSE(reads(kept, "我的名字在你那儿"));
  // Handed over: the player holds it and has read its back.
  RunState holder;
  holder.set_flag(flag::ayu_name_paper, true);
  holder.items.emplace_back(tx::items::ayu_name_paper::key);
  const auto given = read(title, holder);
  EXPECT_TRUE(reads(given, "按了个空，才想起那里已经没有东西了"));
  EXPECT_TRUE(reads(given, "“我的名字在你那儿。”"));
  EXPECT_FALSE(reads(given, "另一只手一直按着衣领"));
  ASSERT_EQ(given.size(), kept.size());
  EXPECT_EQ(given[2], kept[2]);
  EXPECT_EQ(given[3], kept[3]);
  // Either way the back of the paper reads as it does everywhere else.
  EXPECT_TRUE(reads(kept, "“如有破损，即行回收。”"));
  EXPECT_TRUE(reads(given, "“如有破损，即行回收。”"));
  for (const auto& page : content::list(chapter_titled(title).pages))
    EXPECT_EQ(page.text.find("如有损坏"), std::string_view::npos) << page.text;
}

// The fog over the shoes is the final escape's own line at its last choice: the morning of
// the last day leaves it to that moment.
TEST(StoryContent, TheLastChapterLeavesTheFogOverTheShoesToTheEscape) {
  for (const RunState& run : {RunState{}, seasoned_run()}) {
    const auto pages = read("最终章 · 最后点名", run);
    EXPECT_TRUE(reads(pages, "门槛外面是一片白雾，看不见路在哪儿。"));
    EXPECT_FALSE(reads(pages, "鞋面"));
    EXPECT_FALSE(reads(pages, "门外的雾"));
  }
}
