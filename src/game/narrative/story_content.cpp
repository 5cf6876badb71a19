#include "narrative/story_content.h"

#include <algorithm>
#include <utility>

namespace greylamp {

namespace {

// Every chapter is read whatever the player has done: it may come before any talk, key,
// plan or search, and harder runs skip some chapters, so no page leans on another one or
// on a choice; a page that tells what a talk also tells has a twin for the run that had it.
// Day numbers never appear: one chapter lands on different days by difficulty.
constexpr std::array<Chapter, 15> CHAPTERS{{
    {tx::chapters::ch1::title, tx::chapters::ch1::pages},
    {tx::chapters::ch2::title, tx::chapters::ch2::pages},
    {tx::chapters::ch3::title, tx::chapters::ch3::pages},
    {tx::chapters::ch4::title, tx::chapters::ch4::pages},
    {tx::chapters::ch5::title, tx::chapters::ch5::pages},
    {tx::chapters::ch6::title, tx::chapters::ch6::pages},
    {tx::chapters::blackout::title, tx::chapters::blackout::pages},
    {tx::chapters::ch8::title, tx::chapters::ch8::pages},
    {tx::chapters::ch9::title, tx::chapters::ch9::pages},
    {tx::chapters::ch10::title, tx::chapters::ch10::pages},
    {tx::chapters::ch11::title, tx::chapters::ch11::pages},
    {tx::chapters::closure::title, tx::chapters::closure::pages},
    {tx::chapters::ch13::title, tx::chapters::ch13::pages},
    {tx::chapters::ch14::title, tx::chapters::ch14::pages},
    {tx::chapters::final_roll::title, tx::chapters::final_roll::pages},
}};

// The night chooses the key; the first entry is also the fallback.
constexpr std::array<NightPage, 9> NIGHT_PAGES{{
    {"success", tx::nights::success},
    {"failure", tx::nights::failure},
    {"hunger", tx::nights::hunger},
    {"yang", tx::nights::yang},
    {"pollution", tx::nights::pollution},
    {"suspicion", tx::nights::suspicion},
    {"xiaoman", tx::nights::xiaoman},
    {"laochen", tx::nights::laochen},
    {"ayu", tx::nights::ayu},
}};

// Harder runs drop chapters but keep the blackout, closure and final chapters on their days.
// Built on first use, so a static elsewhere may read the book before this file is set up.
using ChapterMap = std::array<std::pair<std::string_view, std::vector<int>>, 3>;
const ChapterMap& map_table() {
  static const ChapterMap CHAPTER_MAP{{
      {tx::difficulties::survival::key, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {tx::difficulties::nightmare::key, {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14}},
      {tx::difficulties::despair::key, {0, 1, 2, 3, 6, 7, 8, 11, 12, 13, 14}},
  }};
  return CHAPTER_MAP;
}

}  // namespace

const std::array<Chapter, 15>& StoryContent::chapters() { return CHAPTERS; }

std::vector<std::string> StoryContent::pages(const Chapter& chapter, const RunState& run) {
  std::vector<std::string> out;
  for (const content::ListItem* page : content::holding(chapter.pages, run))
    out.push_back(content::item_text(*page, run));
  return out;
}

const std::array<NightPage, 9>& StoryContent::night_pages() { return NIGHT_PAGES; }

std::string_view StoryContent::night_page(std::string_view key) {
  for (const auto& page : NIGHT_PAGES)
    if (page.key == key) return content::text(page.text);
  return content::text(NIGHT_PAGES[0].text);
}

const std::vector<int>& StoryContent::chapter_map(std::string_view difficulty) {
  const auto& maps = map_table();
  for (const auto& [key, map] : maps)
    if (key == difficulty) return map;
  return maps[0].second;
}

const Chapter& StoryContent::chapter_for_day(std::string_view difficulty, int day) {
  const auto& map = chapter_map(difficulty);
  const int last = static_cast<int>(map.size()) - 1;
  return CHAPTERS[map[std::clamp(day - 1, 0, last)]];
}

}  // namespace greylamp
