#pragma once
// The one object that owns the game for the life of the program: the run, the cross-run
// progress, the screen model and the platform. Operations are grouped by subsystem and
// defined in that subsystem's folder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/result.h"
#include "audio/ambience.h"
#include "audio/sound.h"
#include "companions/routes.h"
#include "companions/standing.h"
#include "core/difficulty.h"
#include "core/items.h"
#include "core/run_state.h"
#include "core/traits.h"
#include "days/daily_rolls.h"
#include "days/daily_situations.h"
#include "escape/plans.h"
#include "events/park_rules.h"
#include "events/random_events.h"
#include "meta/endings.h"
#include "meta/growth.h"
#include "meta/relics.h"
#include "meta/meta_progress.h"
#include "platform.h"
#include "screens/focus.h"
#include "screens/screen_memo.h"
#include "screens/screen_model.h"
#include "settings/settings.h"

namespace greylamp {

enum class Key { Space, Enter, KeypadEnter, Escape, V, Tab, ShiftTab, Up, Down, Left, Right };
// A game controller's buttons as the window's pad layer and the driver name them: the D-pad
// and the left stick give the four directions.
enum class PadButton { Up, Down, Left, Right, A, B, X, Y, Start, LB, RB };

struct ActionInfo;
struct ItemInfo;
struct Location;
struct DailySituation;
struct DailyOpportunity;

// What turning the last story page leads to.
enum class StoryFinish { StartDay, NightEnd, EndingSummary };
// The name the screen model shows for it ("day_start", "night_end", "ending_summary").
std::string_view story_finish_name(StoryFinish finish);

// How a step ends its feedback once it has been saved.
enum class Feedback { None, Action, Choice };

struct StepEnd {
  std::optional<ResultSnapshot> before;  // the run as the step found it
  Feedback feedback = Feedback::None;
  std::string action;                    // with Feedback::Action
  const EventChoice* choice = nullptr;   // with Feedback::Choice
  bool hold_for_choice = false;          // an event it opened reports for both
};

class GameController {
 public:
  explicit GameController(Platform& platform);
  ~GameController();  // the sound's teardown
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // Start-up, input and frames (game_controller.cpp).
  void startup();
  void tick(double seconds);
  bool press(const Button& button);  // false when the button takes no input now
  void key(Key key);
  void back();
  // A pad button, as the keyboard's matching key (screens/focus.cpp).
  void pad(PadButton button);
  // The window moved the ring by the buttons' places on screen: it stands on this button of
  // the layer's focus order now (screens/focus.cpp).
  void set_focus(LayerId layer, std::size_t index);
  // Settings as the settings screen or the driver sets them: applied at once and written
  // (settings/apply.cpp).
  void apply_settings(Settings settings);
  // The settings file at start-up, before the menu is built: missing gives the defaults,
  // damaged the defaults too, the file set aside and the player told once.
  void load_settings();
  // The settings screen in the modal's frame (settings/screen.cpp), from the main menu or
  // the pause menu, which its close choice returns to.
  void show_settings(bool from_pause);
  void set_setting(const std::string& key, const json& value);
  void close_settings();
  // The window says whether a speech engine answered; without one the settings row says so.
  void set_speech_engine(bool present);
  bool speech_engine() const { return speech_engine_; }
  void click_dialogue();
  void app_pause();
  void app_resume();
  void defer(std::function<void()> call) { deferred_.push_back(std::move(call)); }
  // Test set-up changed the run or the meta record behind the controller's back.
  void refresh_after_setup();

  const ScreenModel& screen() const { return screen_; }
  const Settings& settings() const { return settings_; }
  RunState& run() { return run_; }
  const RunState& run() const { return run_; }
  MetaProgress& meta() { return meta_; }
  const MetaProgress& meta() const { return meta_; }
  Platform& platform() { return platform_; }
  const Platform& platform() const { return platform_; }
  bool is_mobile() const { return mobile_; }
  std::int64_t now_ms() { return platform_.monotonic_msec(); }

  // Run start and trait (core/new_run.cpp, core/traits.cpp).
  void start_game();

  // Stats, time, money and failure (core/effects.cpp, core/failure.cpp).
  void effect(const StatChanges& changes);
  void time(int hours);
  void apply_attribute_links(int hours);
  void gain_coins(int amount);
  // A failure ends the run; `day_survived` counts the day it is recorded on (0: today).
  void check_fail(int day_survived = 0);

  // Items (core/items.cpp).
  void add_item(const std::string& name, int amount = 1, bool show_notice = true);
  bool remove_item(const std::string& name);  // one unit, the first held
  void use_selected_item();

  // Locations and the action buttons (actions/locations.cpp).
  void change_location(const std::string& key, bool announce = true);
  // The place's view and its action buttons, each labelled as refresh_action_buttons does.
  void show_location(const Location& location);
  void refresh_map_buttons();
  void refresh_action_buttons();
  void show_action_preview(const std::string& id);
  void show_action_blocked(const std::string& message);

  // The action dispatcher, the end of every step, and result feedback (actions/dispatch.cpp).
  void act(const std::string& id);
  std::string action_refusal(const ActionInfo& action) const;  // empty when it may go ahead
  bool may_act(const ActionInfo& action) const;                 // action_refusal would be empty
  // The run as a step finds it, for the result a phone shows after the step; none on a
  // desktop, which shows none.
  std::optional<ResultSnapshot> snapshot() const;
  std::string result_feedback_text(const ResultSnapshot& before, const std::string& fallback) const;
  void show_mobile_action_result(const std::string& id, const ResultSnapshot& before);
  void show_mobile_choice_result(const EventChoice& choice, const ResultSnapshot& before);

  // Work, upkeep and shops (actions/work.cpp, actions/upkeep.cpp, actions/shops.cpp).
  void rest();
  void practice();
  void kitchen();
  void listen();
  void heal();
  void watch();
  void work();
  void perform_work_mode(const std::string& mode);
  void food_shop();
  void medicine_shop();

  // Investigations (actions/investigations.cpp).
  void bed();
  void pipe();
  void roster();
  void swap_material();
  void warehouse();
  void locker();
  void archive();
  void diagnose();
  void hill();
  void worship();
  void gather();
  void bribe();
  void guard_log();
  void monitors();
  void radio();
  void guard_locker();

  // Random events (events/random_events.cpp) and identity checks (companions/standing.cpp).
  void maybe_random_event(const std::string& action);
  void show_identity_check(const std::string& action);
  void resolve_identity_check(const std::string& method);

  // Event modal (events/event_modal.cpp) and park rules (events/park_rules.cpp).
  void show_event(const std::string& title, const std::string& text, std::vector<EventChoice> choices);
  void resolve_event(const EventChoice& choice);
  void close_modal();
  void unlock_modal_buttons();
  void maybe_rule_clue(const std::string& action);
  void show_rule_clue(const std::string& id);
  void discover_rule(const std::string& id);
  void verify_rule(const std::string& id);

  // Daily situation, order, opportunity, ban and shift broadcast (days/).
  // The day's order, ban, situation and opportunity, in that order.
  void roll_daily_cards();
  void roll_daily_order();
  void roll_daily_ban();
  void roll_daily_situation();
  void roll_daily_opportunity();
  void check_daily_opportunity(const std::string& action);
  void trigger_shift_broadcast();
  void resolve_shift_broadcast(const std::string& value);

  // End of day and the next morning (days/day_end.cpp), the night patrol (days/night_patrol.cpp).
  void end_day();
  void begin_night_sequence();
  void show_night_patrol();
  void resolve_night_patrol(const std::string& method);
  void apply_night_patrol_consequence();
  void show_night_summary();
  void advance_to_next_day();
  void evaluate_daily_order();

  // Morning briefing and story days (days/briefing.cpp).
  void show_daily_intro();
  void finish_daily_intro();
  void trigger_story_day();

  // Companion talks, their route choices and the morning visit (companions/talks.cpp).
  void talk();
  void talk_laochen();
  void talk_ayu();
  void talk_with(Companion who);
  void show_route_choice(RouteChoiceId id);
  void finish_dialogue_item(const std::string& item);
  void trigger_active_npc_dialogue();

  // Companion support and secret trades (companions/support.cpp).
  void show_npc_support_menu();
  void resolve_npc_support(const std::string& companion);
  void show_secret_trade_menu();
  void resolve_secret_trade(const std::string& trade);

  // Escape plans, the plan board and the drill (escape/board.cpp).
  void show_escape_board();
  void show_escape_plan_detail(const std::string& plan);
  void confirm_escape_plan(const std::string& plan);
  void confirm_backup_plan(const std::string& plan);
  void select_escape_plan(const std::string& plan);
  void select_backup_plan(const std::string& plan);
  void start_escape_drill(const std::string& plan);

  // Route events (escape/route_events.cpp) and the final escape (escape/final_escape.cpp).
  void trigger_route_event();
  void escape();
  void begin_escape_with_plan(const std::string& plan);
  void start_final_escape(const std::string& plan);
  void resolve_final_escape(const std::string& choice);
  void finish_escape_route(const std::string& plan);
  void show_final_stage();

  // The task record (days/task_panel.cpp).
  void show_task_panel(const std::string& section = "today");

  // Identity and district standing (companions/standing.cpp).
  void change_district_value(FlagKey key, int amount);
  void change_identity(int amount, const std::string& reason = {});


  // Endings and run summary (meta/ending.cpp), archive (meta/archive.cpp).
  void ending(const std::string& title, const std::string& description);
  void ending(const std::string& title, int day_survived, const std::string& description);
  struct RunSummary {
    std::string title;
    int gain = 0;
    std::string note;
    int echoes = 0;
    int days = 1;  // days survived
  };
  void show_run_summary(const RunSummary& summary);
  void close_game_overlays();
  void archive_add(const std::string& category, const std::string& title, const std::string& text);
  void show_archive();
  void show_ending_book();


  // The relic cabinet (meta/relic_cabinet.cpp) and the growth tree (meta/growth_tree.cpp),
  // between runs, in the modal's frame over the main menu.
  void show_relic_cabinet();
  void show_relic_detail(const std::string& ending);
  void toggle_relic(const std::string& relic);
  void upgrade_relic(const std::string& ending);
  void show_growth_tree();
  void show_growth_detail(const std::string& route);
  void upgrade_growth(const std::string& route);
  void confirm_growth_reset();
  void reset_growth();

  // Persistence (persistence/save_file.cpp, persistence/meta_file.cpp).
  void save_game(bool show_notice = false);
  void load_game();
  // The save before a damaged one, or the one a crash interrupted, when the player asks for it.
  void load_backup_save(const std::string& file);
  // Before the first write of the program: a run save or backup that cannot be read is set
  // aside rather than replaced.
  void set_aside_unreadable_saves();
  RunState run_from_json(const json& file) const;
  void load_meta();
  void save_meta();
  bool unlock_ending(const std::string& title);

  // Story pages (narrative/story_reader.cpp) and dialogue (narrative/dialogue.cpp).
  void show_story_pages(const std::string& title, std::vector<std::string> pages, StoryFinish finish);
  void story_next_page();
  // The open window's input lock, from now (event_modal.cpp).
  void lock_modal_for(std::int64_t ms);
  bool modal_locked();
  // Whether a save is on disk, shown on the menu's continue button (menus.cpp).
  void show_continue(bool save_on_disk);
  void story_previous_page();
  void play_choice_response(const DialogueLine& line);
  void show_dialogue(const std::string& id, std::vector<DialogueLine> lines,
                     std::function<void()> finish = nullptr);
  void advance_dialogue();
  void finish_dialogue();
  void toggle_dialogue_auto();
  void skip_read_dialogue();
  bool dialogue_was_read(const std::string& id) const;
  void show_dialogue_history();

  // Main game screen (screens/game_screen.cpp) and story log (screens/story_log.cpp).
  void build_game_screen();
  void update_ui();
  void update_npc_panel();
  void select_npc(const std::string& name);
  void log(const std::string& text);
  void log(std::string&& text);  // a text made for the log is kept, not copied
  void clear_log();

  // Phone navigation (screens/mobile.cpp).
  void build_bottom_nav();
  void refresh_bottom_nav();
  void show_mobile_actions();
  void show_map_shortcuts();

  // Main menu, pause menu and long texts (screens/menus.cpp).
  void build_main_menu();
  void refresh_meta_labels();
  void refresh_menu_counters();
  void show_main_menu();
  void show_difficulty_select();
  void show_pause_menu();
  void show_tutorial();
  void show_privacy_policy();
  void show_long_text(const std::string& title, const std::string& close_label, const std::string& body);
  void close_long_text();

  // Music and ambience (audio/sound.cpp).
  void build_audio();
  void restart_bgm();
  void feed_ambience();  // every frame
  void toggle_audio();
  void teardown_audio();
  // The music at this design level (dB), as the player's music volume scales it.
  void set_music_level(double design_db);
  // Both sources' volumes as the settings now ask (the ambience stream restarts for it).
  void apply_volumes();
  // The sound on or off, with its toast and the side button's label; nothing written.
  void switch_sound(bool on);
  void label_sound_button();
  bool sound_enabled() const { return sound_on_; }

  // Bag, item notices and toast (screens/bag.cpp, screens/item_notices.cpp, screens/toast.cpp).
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
  void toast(const std::string& text);

  // Every action, choice, item use and day change ends here: refresh, failure test,
  // ending check, save, then the step's feedback.
  void end_step(const StepEnd& step);
  bool waiting_for_choice() const { return choice_open_ && !dialogue_open_; }
  bool has_run_ended() const { return run_ended_; }

  // Every refresh rewrites all it shows, none skipping what it finds unchanged: for tests
  // that hold the two ways to the same screen.
  void set_full_refresh(bool on) { full_refresh_ = on; }

 private:
  void continue_run(const json& file);
  void bump(LayerId id);
  void set_visible(LayerId id, bool visible);
  void escape_key();
  void run_deferred();
  bool press_now(const Button& button);
  void build_layers();
  void run_command(Command command, const Button& button);
  void resolve_route(const EventRoute& route);
  void apply_effect_choice(const EventChoice& choice);
  void render_story_page();
  void tick_story(double seconds);
  void render_dialogue_line();
  void tick_dialogue(double seconds);
  void tick_settings(double seconds);  // the settings screen's sample line (settings/screen.cpp)
  void write_settings();                // settings/apply.cpp
  std::string final_plan_name(std::string_view none) const;
  // One toast for the first failed write to the data directory in this program's life.
  void report_write_failure();
  void fill_action_buttons(const Location& location);
  // The focus ring and reading aloud (screens/focus.cpp). settle_focus runs after every input
  // and frame: it reads aloud what is new on screen and puts the ring where the screen wants it.
  // While the ring is hidden and nothing is read aloud, nobody can tell where the ring stands,
  // so the work waits until something `needs` it (a key that shows the ring, reading aloud
  // turned on): a mouse player's steps, and a simulated player's, cost nothing.
  void settle_focus(bool needed = false);
  void speak_new_screens(std::optional<LayerId> top, bool& first);
  bool say(std::string_view text, bool interrupts);  // false while reading aloud is off
  void say_stop(const FocusStop& stop, bool interrupts);  // its group's label when new, then its text
  bool focus_key(Key key);  // true when the ring or the reading took the key
  void key_input_done();
  bool reveal_ring();  // shows a hidden ring where it stands; false when it was shown or on no button
  void hide_ring();
  void show_ring_at(const std::vector<FocusStop>& order, std::optional<std::size_t> index, bool interrupts);
  void step_ring(bool next);
  void move_ring(int dx, int dy);
  void step_tabs(int direction);

  Platform& platform_;
  bool mobile_ = false;
  RunState run_;
  MetaProgress meta_;
  ScreenModel screen_;
  Settings settings_;
  bool speech_engine_ = true;
  std::vector<std::function<void()>> deferred_;
  bool write_failure_reported_ = false;
  bool modal_buttons_pending_ = false;
  bool sound_on_ = true;  // as the settings say at launch; the switch writes them
  double music_level_db_ = MUSIC_DB;  // the design's level for what plays now
  // The settings screen is open (from the pause menu when `from_pause`), its sample line
  // typing at the chosen speed.
  bool settings_open_ = false;
  bool settings_from_pause_ = false;
  double sample_progress_ = 0.0;
  bool settings_write_reported_ = false;  // one toast for a settings file that cannot be written
  bool music_loaded_ = false;
  bool ambience_fed_ = false;  // the ambience's fill handle
  AmbienceSynth ambience_{AMBIENCE_SEED};
  std::vector<StereoFrame> ambience_frames_;  // one batch, reused every frame
  std::vector<Notice> notices_;
  std::optional<ResultSnapshot> pending_result_;
  // What the game flow is waiting on; kept here, never read back from the screens.
  bool choice_open_ = false;
  bool dialogue_open_ = false;
  bool story_open_ = false;
  bool run_ended_ = false;
  // A run is on the table (started or continued, not yet left for the menu); it is in play
  // while it has not ended.
  bool run_on_table_ = false;
  bool run_in_play() const { return run_on_table_ && !run_ended_; }
  // The open window takes no choice before this moment (platform milliseconds).
  std::int64_t modal_unlock_at_ms_ = 0;
  // A save or its backup is on disk, so the menu's continue button takes a press.
  bool save_on_disk_ = false;
  bool saves_checked_ = false;  // set_aside_unreadable_saves has run
  StoryFinish story_finish_ = StoryFinish::StartDay;
  std::string dialogue_id_;   // the open dialogue, marked read when it closes
  std::string bag_selected_;  // the item the bag's use button uses

  std::vector<std::string> story_pages_;
  std::size_t story_page_index_ = 0;
  double story_progress_ = 0.0;

  std::vector<DialogueLine> dialogue_lines_;
  std::size_t dialogue_index_ = 0;
  double dialogue_progress_ = 0.0;
  bool dialogue_auto_ = false;  // lasts for the life of the program, never saved
  double dialogue_auto_wait_ = 0.0;
  std::function<void()> dialogue_finish_;

  RunSummary pending_summary_;

  ScreenMemo memo_;
  bool full_refresh_ = false;
  FocusMemory focus_memory_;
};

// The screen a new run opens on (the first morning, its chapter's first page up), played
// on a platform of its own that keeps nothing: for a window to draw once while nobody
// looks, so that the press that starts a real run finds its words and pictures ready.
ScreenModel first_morning_screen(bool mobile);

}  // namespace greylamp
