#pragma once
// The book the player reads: one chapter every morning, one vignette every night.
// Constant text only; the reader and the briefing decide when each page is shown.

#include <array>
#include <string_view>
#include <vector>

namespace greylamp {

struct Chapter {
  std::string_view title;
  std::vector<std::string_view> pages;  // paragraphs inside a page are split by "\n\n"
};

struct NightPage {
  std::string_view key;
  std::string_view text;
};

struct StoryContent {
  // In index order. Titles are numbered by 生存 days, so harder runs skip some numbers.
  static const std::array<Chapter, 15>& chapters();
  // success, failure, hunger, yang, pollution, suspicion, xiaoman, laochen, ayu.
  static const std::array<NightPage, 9>& night_pages();
  // An unknown key reads the "success" page.
  static std::string_view night_page(std::string_view key);
  // One chapter index per day of the run; an unknown difficulty reads the "生存" map.
  static const std::vector<int>& chapter_map(std::string_view difficulty);
  // Day 1 is the first entry; days outside the run read its first or last chapter.
  static const Chapter& chapter_for_day(std::string_view difficulty, int day);
};

}  // namespace greylamp
