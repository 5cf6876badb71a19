#include <fmt/format.h>

#include <algorithm>

#include "game_controller.h"
#include "meta/endings.h"
#include "screens/markup.h"

namespace greylamp {

void GameController::archive_add(const std::string& category, const std::string& title,
                                 const std::string& text) {
  const std::string entry = category + "|" + title + "|" + text;
  auto& entries = meta_.archive_entries;
  if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return;
  entries.push_back(entry);
  if (entries.size() > MetaProgress::MAX_ARCHIVE_ENTRIES) entries.erase(entries.begin());
  save_meta();
  refresh_menu_counters();
  toast(fmt::format("档案更新：{}", title));
}

void GameController::show_archive() {
  std::string body = fmt::format("[center][color=#6c252c]已收录 {} 条档案[/color][/center]\n\n",
                                 meta_.archive_entries.size());
  if (meta_.archive_entries.empty()) {
    body += "尚未收录档案。发现规则、锁定路线、建立人物承诺或达成结局都会留下记录。";
  } else {
    for (const auto& entry : meta_.archive_entries) {
      const auto a = entry.find('|');
      if (a == std::string::npos) continue;
      const auto b = entry.find('|', a + 1);
      if (b == std::string::npos) continue;
      const std::string category = entry.substr(0, a);
      const std::string title = entry.substr(a + 1, b - a - 1);
      const std::string text = entry.substr(b + 1);
      if (category.empty() || title.empty() || text.empty()) continue;
      body += fmt::format("[color=#765f72][\u2060{}][/color] [b]{}[/b]\n{}\n\n", markup_literal(category),
                          markup_literal(title), markup_literal(text));
    }
  }
  show_long_text("园 区 档 案", "合上档案", body);
}

void GameController::show_ending_book() {
  std::string body = fmt::format("[center][color=#6c252c]已收集 {} / {}[/color][/center]\n\n",
                                 meta_.unlocked_endings.size(), ALL_ENDINGS.size());
  for (std::size_t i = 0; i < ALL_ENDINGS.size(); ++i) {
    const auto& e = ALL_ENDINGS[i];
    const bool reached = std::find(meta_.unlocked_endings.begin(), meta_.unlocked_endings.end(),
                                   e.title) != meta_.unlocked_endings.end();
    if (reached)
      body += fmt::format("[color=#9d3e43]◆ {:02d}  {}[/color]  →  {}\n", i + 1, e.title, e.relic);
    else
      body += fmt::format("◇ {:02d}  ？？？？\n", i + 1);
  }
  show_long_text("结 局 图 鉴", "合上图鉴", body);
}

}  // namespace greylamp
