#include "persistence/meta_file.h"

#include <algorithm>

#include "content/content.h"
#include "core/difficulty.h"
#include "core/lists.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "meta/growth.h"
#include "persistence/save_file.h"

namespace greylamp {

namespace {

json counts_to_json(const NamedCounts& counts) {
  json out = json::object();
  for (const auto& [k, v] : counts.entries) out[k] = v;
  return out;
}

// Names that are no relic of the game are kept, in case a later version knows them, but only
// a few: a file with thousands of them would otherwise be read and written back forever.
constexpr std::size_t MAX_FOREIGN_NAMES = 16;

NamedCounts counts_from_json(const json& value, std::int64_t lo, std::int64_t hi) {
  NamedCounts out;
  if (!value.is_object()) return out;
  std::size_t foreign = 0;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!ending_of_relic(it.key()) && ++foreign > MAX_FOREIGN_NAMES) continue;
    out.set(it.key(), whole_number(it.value(), lo, hi, lo));
  }
  return out;
}

}  // namespace

json meta_to_json(const MetaProgress& meta) {
  json growth = json::object();
  for (std::size_t i = 0; i < GROWTH_DATA.size(); ++i)
    growth[std::string(GROWTH_DATA[i].id)] = meta.growth_levels[i];
  json out = json::object();
  out["unlocked_endings"] = meta.unlocked_endings;
  out["equipped_relics"] = meta.equipped_relics;
  out["completed_difficulties"] = meta.completed_difficulties;
  out["residual_memories"] = meta.residual_memories;
  out["growth_levels"] = growth;
  out["relic_levels"] = counts_to_json(meta.relic_levels);
  out["relic_echoes"] = counts_to_json(meta.relic_echoes);
  out["settled_runs"] = meta.settled_runs;
  out["archive_entries"] = meta.archive_entries;
  return out;
}

std::string meta_to_text(const MetaProgress& meta) {
  return meta_to_json(meta).dump(-1, ' ', false, json::error_handler_t::replace);
}

MetaProgress meta_from_json(const json& file) {
  MetaProgress meta;
  if (!file.is_object()) return meta;

  meta.residual_memories = whole_number(member(file, "residual_memories"), 0, MAX_MEMORIES, 0);

  for (const auto& title : string_list(member(file, "unlocked_endings")))
    if (find_ending(title) && !contains(meta.unlocked_endings, title))
      meta.unlocked_endings.push_back(title);

  for (const auto& relic : string_list(member(file, "equipped_relics"))) {
    const EndingInfo* e = ending_of_relic(relic);
    if (e && contains(meta.unlocked_endings, std::string(e->title)) &&
        !contains(meta.equipped_relics, relic))
      meta.equipped_relics.push_back(relic);
  }

  for (const auto& key : string_list(member(file, "completed_difficulties")))
    if (is_difficulty(key) && !contains(meta.completed_difficulties, key))
      meta.completed_difficulties.push_back(key);

  const json& growth = member(file, "growth_levels");
  for (std::size_t i = 0; i < GROWTH_DATA.size(); ++i)
    meta.growth_levels[i] =
        whole_int(member(growth, std::string(GROWTH_DATA[i].id).c_str()), 0, GROWTH_MAX_LEVEL, 0);

  meta.relic_levels = counts_from_json(member(file, "relic_levels"), 1, 3);
  meta.relic_echoes = counts_from_json(member(file, "relic_echoes"), 0, MAX_MEMORIES);
  meta.settled_runs = text_entries(member(file, "settled_runs"), MetaProgress::MAX_SETTLED_RUNS);
  meta.archive_entries =
      text_entries(member(file, "archive_entries"), MetaProgress::MAX_ARCHIVE_ENTRIES);
  return meta;
}

MetaProgress meta_from_text(const std::string& text, bool* readable) {
  auto parsed = parse_untrusted(text);
  if (readable) *readable = parsed && parsed->is_object();
  if (!parsed) return {};
  return meta_from_json(*parsed);
}

namespace {

// The record in a file, or nullopt when the file is missing or cannot be read as one.
std::optional<MetaProgress> read_meta(Platform& platform, const char* name, bool* present) {
  const ReadResult file = platform.read_text(name, META_FILE_MAX_BYTES);
  if (present) *present = file.status != ReadStatus::Missing;
  if (file.status != ReadStatus::Ok) return std::nullopt;
  bool readable = false;
  MetaProgress meta = meta_from_text(file.text, &readable);
  if (!readable) return std::nullopt;
  return meta;
}

}  // namespace

void GameController::load_meta() {
  meta_ = MetaProgress{};
  bool present = false;
  if (auto meta = read_meta(platform_, META_FILE, &present)) {
    meta_ = std::move(*meta);
    return;
  }
  const auto previous = read_meta(platform_, META_BACKUP_FILE, nullptr);
  if (!present && !previous) return;  // a first start
  // The damaged file is moved aside rather than overwritten by the next save: whatever
  // it held can still be recovered by hand. A copy that does not hold the folder moves nothing.
  const std::string aside =
      present && platform_.holds_data_folder() ? set_aside_damaged(platform_, META_FILE) : std::string();
  if (previous) {
    meta_ = *previous;
    platform_.warn("greylamp: the meta file could not be read; the previous one was restored");
    defer([this] { toast(std::string(content::text(tx::save::meta_restored))); });
  } else {
    platform_.warn("greylamp: the meta file could not be read; starting with fresh progress" +
                   (aside.empty() ? std::string() : "; it was moved to " + aside));
    // Progress the player had is gone from the menu: they are told where the old file lies.
    const std::string where = aside.empty() ? std::string(META_FILE) : aside;
    defer([this, where] { toast(content::fill(tx::save::meta_set_aside, {{"file", where}})); });
  }
}

void GameController::save_meta() {
  if (!platform_.holds_data_folder()) return;  // the copy that holds the folder keeps the record
  if (platform_.keeps_saves() && !platform_.write_text_keeping(META_FILE, META_BACKUP_FILE, meta_to_text(meta_)))
    report_write_failure();
}

bool GameController::unlock_ending(const std::string& title) {
  bool is_new = false;
  if (find_ending(title) && !contains(meta_.unlocked_endings, title)) {
    meta_.unlocked_endings.push_back(title);
    const std::string relic(find_ending(title)->relic);
    meta_.relic_levels.set(relic, 1);
    meta_.relic_echoes.set(relic, 0);
    save_meta();
    is_new = true;
  }
  refresh_menu_counters();
  return is_new;
}

}  // namespace greylamp
