#pragma once
// The one object that owns the game for the life of the program: the run, the cross-run
// progress, the screen model and the platform. Operations are grouped by subsystem and
// defined in that subsystem's folder.

#include <functional>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "meta/meta_progress.h"
#include "platform.h"
#include "screens/screen_model.h"

namespace greylamp {

enum class Key { Space, Enter, KeypadEnter, Escape };

struct ItemInfo;
// Stat key → delta, applied in this order.
using StatChanges = std::vector<std::pair<std::string, int>>;

class GameController {
 public:
  explicit GameController(Platform& platform);

  // Start-up (game_controller.cpp): meta file, every layer built, the main menu on top.
  void startup();

  // Input and frames (game_controller.cpp).
  void tick(double seconds);
  // Presses a button of the screen model; false when it takes no input now.
  bool press(const Button& button);
  void key(Key key);
  void back();
  void click_dialogue();
  void app_pause();
  void app_resume();

  const ScreenModel& screen() const { return screen_; }
  RunState& run() { return run_; }
  const RunState& run() const { return run_; }
  MetaProgress& meta() { return meta_; }
  const MetaProgress& meta() const { return meta_; }
  Platform& platform() { return platform_; }
  bool is_mobile() const { return mobile_; }
  std::int64_t now_ms() { return platform_.monotonic_msec(); }

  // Test set-up changed the run or the meta record behind the controller's back.
  void refresh_after_setup();

  // Persistence: the meta file (persistence/meta_file.cpp).
  void load_meta();
  void save_meta();
  bool unlock_ending(const std::string& title);

  // Archive and ending collection (meta/archive.cpp).
  void archive_add(const std::string& category, const std::string& title,
                   const std::string& text);
  void show_archive();
  void show_ending_book();

  // Main menu and its pages (screens/menus.cpp).
  void build_main_menu();
  void refresh_meta_labels();
  void refresh_menu_counters();
  void show_main_menu();
  void show_difficulty_select();
  void show_tutorial();
  void show_privacy_policy();
  void show_long_text(const std::string& title, const std::string& close_label,
                      const std::string& body);
  void close_long_text();

  // Event modal (events/event_modal.cpp).
  void show_event(const std::string& title, const std::string& text,
                  std::vector<EventChoice> choices);
  void resolve_event(const EventChoice& choice);
  void close_modal();
  void unlock_modal_buttons();

  // Run start (core/new_run.cpp) and the run's trait (core/traits.cpp).
  void start_game();
  std::string run_trait_id() const;
  std::string run_trait_text() const;

  // Growth tree levels and their scale (meta/growth.cpp).
  int growth_level(std::string_view route) const;
  int growth_total_level() const;
  double growth_numeric_scale() const;
  int scaled_growth_value(int v) const;

  // Relics (meta/relics.cpp).
  bool is_relic_unlocked(std::string_view relic) const;
  bool has_relic(std::string_view relic) const;
  int relic_level(std::string_view relic) const;

  // Story log (screens/story_log.cpp).
  void log(const std::string& text);
  void clear_log();

  // Stats, time and money (core/effects.cpp).
  void effect(const StatChanges& changes);
  void time(int hours);
  void apply_attribute_links(int hours);
  bool is_lockdown_phase() const;
  void gain_coins(int amount);

  // The day's situation card (days/daily_situations.cpp).
  double situation_modifier(std::string_view key, double fallback) const;

  // Items (core/items.cpp).
  int item_count(const std::string& name) const;
  bool has_item(const std::string& name) const;
  void add_item(const std::string& name, int amount = 1, bool show_notice = true);
  bool remove_item(const std::string& name);  // one unit, the first held
  void use_selected_item();
  PictureRegion item_icon(const ItemInfo& info) const;

  // Bag and item notices (screens/bag.cpp, screens/item_notices.cpp).
  void show_bag();
  void show_item_detail(const std::string& name, int count = 1);
  void hide_bag();
  struct Notice {
    std::string name;  // empty for coins
    int amount = 0;
    int total = 0;
    bool coins = false;
  };
  void queue_notice(Notice notice);
  void show_next_item_notice();
  void dismiss_item_notice();
  void clear_item_notices();

  // The run save file (persistence/save_file.cpp).
  void save_game(bool show_notice = false);

  // Toast (screens/toast.cpp).
  void toast(const std::string& text);

  // Calls deferred to the end of the current frame.
  void defer(std::function<void()> call) { deferred_.push_back(std::move(call)); }

 private:
  void bump(LayerId id);
  void set_visible(LayerId id, bool visible);
  void run_deferred();
  void build_layers();
  void run_command(Command command);
  // One toast for the first failed write to the data directory in this program's life.
  void report_write_failure();

  Platform& platform_;
  bool mobile_ = false;
  RunState run_;
  MetaProgress meta_;
  ScreenModel screen_;
  std::vector<std::function<void()>> deferred_;
  bool write_failure_reported_ = false;
  bool modal_buttons_pending_ = false;
  std::vector<Notice> notices_;
  bool notice_showing_ = false;

  friend struct ControllerAccess;
};

}  // namespace greylamp
