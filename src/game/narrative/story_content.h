#pragma once
// The book the player reads: one chapter every morning, one vignette every night.
// The words live in content/chapters/; this names them and decides which chapter a day reads.
// A chapter's page may hold only for some runs (a talk already had, an item already held):
// the pages a run reads are the ones whose condition holds.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

namespace greylamp {

struct RunState;

struct Chapter {
  content::TextId title;
  content::ListId pages;  // paragraphs inside a page are split by "\n\n"
};

struct NightPage {
  std::string_view key;
  content::TextId text;
};

struct StoryContent {
  // In index order. Titles are numbered by 生存 days, so harder runs skip some numbers.
  static const std::array<Chapter, 15>& chapters();
  // The pages of a chapter this run reads, in order.
  static std::vector<std::string> pages(const Chapter& chapter, const RunState& run);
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
