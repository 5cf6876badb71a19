/*
 * Keeps the cross-run list of archive records and turns it, and the table of endings, into
 * long-text screens. A record is one string, its category, title and text joined by bars:
 * archive_add writes that form and show_archive takes it apart again through archive_record. Both
 * screens build a single body and hand it to show_long_text.
 */
#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "screens/markup.h"

namespace greylamp {

void GameController::archive_add(const std::string& category, const std::string& title,
                                 const std::string& text) {
  // The joined string is also what the duplicate test compares: a record equal in all three parts
  // returns before the save and the toast, while the same title with another text is stored anew.
  const std::string entry = category + "|" + title + "|" + text;
  auto& entries = meta_.archive_entries;
  if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return;
  entries.push_back(entry);
  // One push needs at most one erase, and the oldest record goes first.
  if (entries.size() > MetaProgress::MAX_ARCHIVE_ENTRIES) entries.erase(entries.begin());
  save_meta();
  refresh_menu_counters();
  toast(content::fill(tx::archive::updated, {{"title", title}}));
}

void GameController::show_archive() {
  // A record of another form (from a damaged file) is left out, and so is not counted.
  std::string entries;
  int shown = 0;
  for (const auto& entry : meta_.archive_entries) {
    const auto r = archive_record(entry);
    if (!r) continue;
    entries += content::fill(tx::archive::entry, {{"category", markup_literal(r->category)},
                                                  {"title", markup_literal(r->title)},
                                                  {"text", markup_literal(r->text)}}) +
               "\n\n";
    ++shown;
  }
  std::string body = content::fill(tx::archive::count, {{"count", shown}}) + "\n\n";
  body += shown ? entries : std::string(content::text(tx::archive::empty));
  show_long_text(std::string(content::text(tx::archive::title)), std::string(content::text(tx::archive::close)), body);
}

void GameController::show_ending_book() {
  std::string body = content::fill(tx::archive::ending_book::count, {{"reached", int(meta_.unlocked_endings.size())},
                                                                     {"total", int(ALL_ENDINGS.size())}}) +
                     "\n\n";
  for (std::size_t i = 0; i < ALL_ENDINGS.size(); ++i) {
    const auto& e = ALL_ENDINGS[i];
    const bool reached = std::find(meta_.unlocked_endings.begin(), meta_.unlocked_endings.end(),
                                   e.title) != meta_.unlocked_endings.end();
    // Table index plus one, padded to two digits: index 0 shows as 01. An ending not reached gets
    // this number alone, without title or relic.
    const std::string number = fmt::format("{:02d}", i + 1);
    if (reached)
      body += content::fill(tx::archive::ending_book::reached,
                            {{"number", number}, {"ending", e.title}, {"relic", e.relic}});
    else
      body += content::fill(tx::archive::ending_book::unreached, {{"number", number}});
    body += "\n";
  }
  show_long_text(std::string(content::text(tx::archive::ending_book::title)),
                 std::string(content::text(tx::archive::ending_book::close)), body);
}

}  // namespace greylamp
