#include "persistence/save_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "actions/locations.h"
#include "content/content.h"
#include "core/difficulty.h"
#include "core/run_id.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

namespace {

// "YYYYMMDD-HHMMSS" of a Unix time, in UTC (days to a civil date as in Howard Hinnant's
// algorithm, which needs no time zone database).
std::string utc_stamp(std::int64_t t) {
  std::int64_t days = t / 86400, secs = t % 86400;
  if (secs < 0) secs += 86400, --days;
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  return fmt::format("{:04d}{:02d}{:02d}-{:02d}{:02d}{:02d}", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

// Orders set-aside names by their time, then by the counter after it ("-10" after "-9").
std::pair<std::string, long> aside_key(const std::string& name, std::size_t prefix) {
  const std::string rest = name.substr(prefix);
  const std::size_t dash = rest.find('-', 9);  // past the one inside the stamp
  if (dash == std::string::npos) return {rest, 1};
  long n = 0;
  for (char c : rest.substr(dash + 1)) n = c >= '0' && c <= '9' && n < 1'000'000 ? n * 10 + (c - '0') : n;
  return {rest.substr(0, dash), n};
}

}  // namespace

std::string set_aside_damaged(Platform& platform, const std::string& name) {
  return set_aside_damaged(platform, platform, name);
}

std::string set_aside_damaged(Platform& platform, FileFolder& folder, const std::string& name) {
  // A copy that does not hold the folder leaves the files of the one that does as they are.
  if (!platform.holds_data_folder()) return name;
  const std::string prefix = name + ".damaged-";
  const std::string base = prefix + utc_stamp(platform.unix_seconds());
  std::string aside = base;
  for (int n = 2; folder.file_exists(aside); ++n) aside = base + "-" + std::to_string(n);
  if (!folder.rename_file(name, aside)) return {};
  std::vector<std::string> kept = folder.list_files(prefix);
  std::sort(kept.begin(), kept.end(), [&](const std::string& a, const std::string& b) {
    return aside_key(a, prefix.size()) > aside_key(b, prefix.size());
  });
  std::size_t count = 0;
  for (const std::string& f : kept)
    if (f != aside && ++count >= DAMAGED_FILES_KEPT) folder.remove_file(f);
  return aside;
}

void GameController::save_game(bool show_notice) {
  if (run_ended_) return;  // a run that has ended is never written
  if (show_notice && run_.difficulty == tx::difficulties::despair::key) {
    toast(std::string(content::text(tx::save::manual_refused)));
    return;
  }
  if (!platform_.holds_data_folder()) {
    if (show_notice) toast(std::string(content::text(tx::save::not_kept)));
    return;
  }
  if (platform_.keeps_saves()) set_aside_unreadable_saves();
  if (platform_.keeps_saves() && !platform_.write_text_keeping(SAVE_FILE, SAVE_BACKUP_FILE, run_to_text(run_))) {
    toast(std::string(content::text(tx::save::write_failed)));
    return;
  }
  if (!save_on_disk_) show_continue(true);
  if (show_notice) toast(std::string(content::text(tx::save::saved)));
}

RunState GameController::run_from_json(const json& file) const {
  return greylamp::run_from_json(file, {meta_, new_run_id(platform_, "legacy-")});
}

namespace {

enum class SaveState { Ok, Missing, Unreadable, Damaged };

struct SaveRead {
  SaveState state = SaveState::Missing;
  json value;
};

SaveRead read_save(Platform& platform, const char* name) {
  const ReadResult file = platform.read_text(name, SAVE_FILE_MAX_BYTES);
  if (file.status == ReadStatus::Missing) return {};
  if (file.status != ReadStatus::Ok) return {SaveState::Unreadable, {}};
  auto parsed = parse_untrusted(file.text);
  if (!parsed || !parsed->is_object()) return {SaveState::Damaged, {}};
  return {SaveState::Ok, std::move(*parsed)};
}

}  // namespace

void GameController::set_aside_unreadable_saves() {
  if (saves_checked_) return;
  saves_checked_ = true;
  // write_text_keeping moves the save onto the backup: a damaged save would take the place of
  // a good backup, and a damaged backup would be gone.
  for (const char* name : {SAVE_FILE, SAVE_BACKUP_FILE}) {
    const SaveState state = read_save(platform_, name).state;
    if (state == SaveState::Damaged || state == SaveState::Unreadable) set_aside_damaged(platform_, name);
  }
}

void GameController::load_game() {
  SaveRead latest = read_save(platform_, SAVE_FILE);
  // write_text_keeping leaves its complete temporary file behind only when a crash came
  // between its sync and its rename: it is then newer than the save it was to replace.
  const std::string temp = Platform::keeping_temp_name(SAVE_FILE);
  SaveRead interrupted = read_save(platform_, temp.c_str());
  if (interrupted.state == SaveState::Ok && !(latest.state == SaveState::Ok && latest.value == interrupted.value)) {
    const char* older_file = latest.state == SaveState::Ok ? SAVE_FILE : SAVE_BACKUP_FILE;
    // A damaged save beside it would otherwise be moved onto the backup by the next write.
    if (latest.state == SaveState::Damaged || latest.state == SaveState::Unreadable)
      set_aside_damaged(platform_, SAVE_FILE);
    const SaveRead older = latest.state == SaveState::Ok ? std::move(latest) : read_save(platform_, older_file);
    const RunState cut = run_from_json(interrupted.value);
    std::vector<EventChoice> choices{
        {std::string(content::text(tx::save::interrupted::resume)), false, {}, ContinueFromBackup{temp}}};
    std::string text = content::fill(tx::save::interrupted::text, {{"day", cut.day},
                                                                   {"hour", fmt::format("{:02d}", cut.hour)},
                                                                   {"difficulty", cut.difficulty}});
    if (older.state == SaveState::Ok) {
      const RunState before = run_from_json(older.value);
      text += "\n\n" + content::fill(tx::save::interrupted::older, {{"day", before.day},
                                                                   {"hour", fmt::format("{:02d}", before.hour)},
                                                                   {"difficulty", before.difficulty}});
      choices.push_back({std::string(content::text(tx::save::interrupted::keep_older)), false, {},
                         ContinueFromBackup{older_file}});
    }
    choices.push_back({std::string(content::text(tx::save::backup::back)), false, {}, CancelMenu{}});
    show_event(std::string(content::text(tx::save::interrupted::title)), text, std::move(choices));
    return;
  }
  if (latest.state == SaveState::Ok) return continue_run(latest.value);
  const SaveRead previous = read_save(platform_, SAVE_BACKUP_FILE);
  if (previous.state != SaveState::Ok) {
    if (latest.state != SaveState::Missing && previous.state != SaveState::Missing) {
      // Neither can be continued, and a new run would write over both: both go aside first.
      const std::string latest_aside = set_aside_damaged(platform_, SAVE_FILE);
      const std::string previous_aside = set_aside_damaged(platform_, SAVE_BACKUP_FILE);
      show_continue(platform_.file_exists(SAVE_FILE) || platform_.file_exists(SAVE_BACKUP_FILE));
      toast(content::fill(tx::save::both_set_aside, {{"file", latest_aside}, {"backup", previous_aside}}));
      return;
    }
    toast(std::string(content::text(latest.state == SaveState::Missing      ? tx::save::missing
                                    : latest.state == SaveState::Unreadable ? tx::save::unreadable
                                                                            : tx::save::damaged)));
    return;
  }
  // The file that failed is set aside, never overwritten; the one before it is offered.
  std::string why(content::text(tx::save::backup::unfinished));
  if (latest.state != SaveState::Missing && !platform_.holds_data_folder()) {
    // Another copy of the game holds the folder: its files are left as they are.
    why = content::fill(tx::save::backup::unusable,
                        {{"why", content::text(latest.state == SaveState::Damaged ? tx::save::backup::why_damaged
                                                                                  : tx::save::backup::why_unreadable)}});
  } else if (latest.state != SaveState::Missing) {
    const std::string aside = set_aside_damaged(platform_, SAVE_FILE);
    why = content::fill(tx::save::backup::set_aside,
                        {{"why", content::text(latest.state == SaveState::Damaged ? tx::save::backup::why_damaged
                                                                                  : tx::save::backup::why_unreadable)},
                         {"file", markup_literal(aside)}});
  }
  const RunState older = run_from_json(previous.value);
  show_event(std::string(content::text(tx::save::backup::title)),
             content::fill(tx::save::backup::text, {{"why", why},
                                                    {"day", older.day},
                                                    {"hour", fmt::format("{:02d}", older.hour)},
                                                    {"difficulty", older.difficulty}}),
             {{std::string(content::text(tx::save::backup::resume)), false, {}, ContinueFromBackup{SAVE_BACKUP_FILE}},
              {std::string(content::text(tx::save::backup::back)), false, {}, CancelMenu{}}});
}

void GameController::load_backup_save(const std::string& file) {
  const SaveRead chosen = read_save(platform_, file.c_str());
  if (chosen.state != SaveState::Ok) {
    toast(std::string(content::text(tx::save::damaged)));
    return;
  }
  close_modal();
  continue_run(chosen.value);
  // The chosen run is the latest save again; the save it replaces becomes the backup, so
  // the older of two is never lost by taking the newer.
  save_game();
}

void GameController::continue_run(const json& file) {
  set_music_level(MUSIC_DB);  // back from an ending's quieter music
  run_ = run_from_json(file);
  run_ended_ = false;
  clear_log();
  set_visible(LayerId::Menu, false);
  set_visible(LayerId::Ending, false);
  set_visible(LayerId::Game, true);
  run_on_table_ = true;
  // A place sealed or locked since the save refuses the move with its own message and the
  // stored location stands.
  change_location(run_.current_location);
  log(std::string(content::text(tx::save::loaded::log)));
  update_ui();
  toast(std::string(content::text(tx::save::loaded::toast)));
}

}  // namespace greylamp
