#include "game_controller.h"

#include <cmath>

#include "actions/locations.h"
#include "companions/companions.h"
#include "content/content.h"
#include "persistence/save_file.h"

namespace greylamp {

GameController::GameController(Platform& platform)
    : platform_(platform), mobile_(platform.is_mobile()) {}

GameController::~GameController() { teardown_audio(); }

void GameController::bump(LayerId id) { ++screen_.layer(id).revision; }

void GameController::set_visible(LayerId id, bool visible) {
  Layer& l = screen_.layer(id);
  if (l.visible != visible) {
    l.visible = visible;
    ++l.revision;
  }
}

void GameController::startup() {
  load_meta();
  load_settings();
  build_layers();
  // Sound the settings turned off stays off from the first frame.
  if (!sound_on_) {
    platform_.pause_audio();
    label_sound_button();
  }
  set_visible(LayerId::Background, true);
  set_visible(LayerId::Game, false);
  set_visible(LayerId::Menu, true);
  show_continue(platform_.file_exists(SAVE_FILE) || platform_.file_exists(SAVE_BACKUP_FILE) ||
                platform_.file_exists(Platform::keeping_temp_name(SAVE_FILE)));
  settle_focus();
}

void GameController::build_layers() {
  // Bottom to top, each built once and afterwards only shown, hidden and refilled.
  bump(LayerId::Background);
  build_game_screen();
  build_main_menu();
  bump(LayerId::Modal);
  bump(LayerId::StoryPages);
  bump(LayerId::Dialogue);
  bump(LayerId::Bag);
  bump(LayerId::Ending);
  // Until first opened the overlay carries the ending collection's title and close label.
  screen_.long_text.ending_book_title = content::text(tx::archive::ending_book::title);
  screen_.long_text.ending_book_close =
      Button{std::string(content::text(tx::archive::ending_book::close)), true, {}, Command::CloseLongText};
  bump(LayerId::LongText);
  bump(LayerId::Toast);
  bump(LayerId::ItemNotice);
  build_audio();
}

void GameController::refresh_after_setup() {
  refresh_meta_labels();
  refresh_menu_counters();
  // A run on screen shows what set-up made of it, as after any step.
  if (run_on_table_) {
    if (const Location* l = find_location(run_.current_location)) show_location(*l);
    update_ui();
  }
  bump(LayerId::Game);
  settle_focus();
}

void GameController::run_deferred() {
  // Calls may defer further calls; those run at the end of the next frame.
  auto calls = std::move(deferred_);
  deferred_.clear();
  for (auto& call : calls) call();
}

void GameController::tick(double seconds) {
  if (screen_.toast.visible && now_ms() - screen_.toast.shown_at_ms >= TOAST_MS)
    set_visible(LayerId::Toast, false);
  unlock_modal_buttons();
  tick_story(seconds);
  tick_dialogue(seconds);
  tick_settings(seconds);
  feed_ambience();
  run_deferred();
  settle_focus();
}

bool GameController::press(const Button& button) {
  // Input ends its frame: what it deferred runs before the next look at the screen. A
  // pointer's press puts the keyboard's ring away.
  hide_ring();
  const bool pressed = press_now(button);
  run_deferred();
  settle_focus();
  return pressed;
}

bool GameController::press_now(const Button& button) {
  // The button may be one of the screen's own, which the press refills: what the step needs
  // of it is taken first (resolve_event takes its own copy).
  if (!button.enabled) return false;
  if (std::holds_alternative<Command>(button.press)) {
    run_command(std::get<Command>(button.press), button);
    return true;
  }
  if (const auto* loc = std::get_if<LocationPress>(&button.press)) {
    change_location(std::string(loc->key));
    return true;
  }
  if (const auto* act = std::get_if<ActionPress>(&button.press)) {
    show_action_preview(std::string(act->id));
    return true;
  }
  if (const auto* item = std::get_if<ItemPress>(&button.press)) {
    if (!screen_.bag.visible) return false;
    const std::string name = item->name;
    show_item_detail(name, item_count(run_, name));
    return true;
  }
  if (std::holds_alternative<EventChoice>(button.press)) {
    if (!choice_open_ || modal_locked()) return false;
    resolve_event(std::get<EventChoice>(button.press));
    return true;
  }
  return false;
}

void GameController::run_command(Command command, const Button& button) {
  switch (command) {
    case Command::StartNewGame: show_difficulty_select(); break;
    case Command::ContinueGame: load_game(); break;
    case Command::ShowEndingBook: show_ending_book(); break;
    case Command::ShowArchive: show_archive(); break;
    case Command::ShowRelicCabinet: show_relic_cabinet(); break;
    case Command::ShowGrowthTree: show_growth_tree(); break;
    case Command::ShowTutorial: show_tutorial(); break;
    case Command::ShowPrivacyPolicy: show_privacy_policy(); break;
    case Command::ShowSettings: show_settings(false); break;
    case Command::CloseLongText: close_long_text(); break;
    case Command::DismissItemNotice: dismiss_item_notice(); break;
    case Command::UseSelectedItem: use_selected_item(); break;
    case Command::CloseBag: hide_bag(); break;
    case Command::ShowBag: show_bag(); break;
    case Command::SaveGame: save_game(true); break;
    case Command::ToggleAudio: toggle_audio(); break;
    case Command::EndDay: end_day(); break;
    case Command::SelectNpc: {
      // The tab reads the companion's name as shown; the run keeps the save file's name.
      std::string key = button.text;
      for (const auto& c : COMPANIONS)
        if (content::shown(c.key) == button.text) key = std::string(c.key);
      select_npc(key);
      break;
    }
    case Command::ShowTasks: show_task_panel("today"); break;
    case Command::PauseMenu: show_pause_menu(); break;
    case Command::StoryNext: story_next_page(); break;
    case Command::DialogueHistory: show_dialogue_history(); break;
    case Command::NavMap: show_map_shortcuts(); break;
    case Command::NavActions: show_mobile_actions(); break;
    case Command::NavPeople: show_task_panel("people"); break;
    case Command::DialogueAuto: toggle_dialogue_auto(); break;
    case Command::DialogueSkip: skip_read_dialogue(); break;
    case Command::DialogueContinue: advance_dialogue(); break;
    case Command::StoryPrevious: story_previous_page(); break;
    case Command::ShowRunSummary:
      show_run_summary(pending_summary_);
      break;
  }
}

void GameController::key(Key key) {
  if (focus_key(key)) {
    key_input_done();
    return;
  }
  if (key == Key::Escape) escape_key();
  else if (screen_.dialogue.visible && !screen_.long_text.visible && !screen_.item_notice.visible)
    advance_dialogue();  // Space, Enter and keypad Enter read on
  key_input_done();
}

void GameController::escape_key() {
  // Unlike the system back action, Esc only takes a way out the screen itself offers: a
  // modal without a cancelling choice stays, and what must be read through is not skipped.
  const auto top = screen_.top_input_layer();
  if (!top) return;
  switch (*top) {
    case LayerId::ItemNotice: dismiss_item_notice(); break;
    case LayerId::LongText: close_long_text(); break;
    case LayerId::Bag: hide_bag(); break;
    case LayerId::Game: show_pause_menu(); break;
    case LayerId::Modal:
      for (const Button& b : screen_.modal.modal_choices) {
        const auto* c = std::get_if<EventChoice>(&b.press);
        if (b.enabled && c && c->route && leads_back(*c->route)) {
          press_now(Button(b));  // a copy: resolving refills the choices
          break;
        }
      }
      break;
    default: break;  // story pages, dialogue, the ending, the main menu
  }
}

void GameController::back() {
  if (screen_.item_notice.visible) dismiss_item_notice();
  else if (screen_.bag.visible) hide_bag();
  else if (screen_.long_text.visible) close_long_text();
  else if (screen_.dialogue.visible) toast(std::string(content::text(tx::controls::dialogue_open)));
  else if (screen_.modal.visible && settings_open_) close_settings();
  else if (screen_.modal.visible) {
    pending_result_.reset();
    close_modal();
  } else if (screen_.story.visible) toast(std::string(content::text(tx::controls::story_open)));
  else if (run_in_play()) show_pause_menu();
  key_input_done();
}

void GameController::click_dialogue() {
  hide_ring();
  if (screen_.dialogue.visible && screen_.top_input_layer() == LayerId::Dialogue) advance_dialogue();
  key_input_done();
}

void GameController::app_pause() {
  if (run_in_play()) save_game();
  platform_.pause_audio();
}

void GameController::app_resume() {
  if (sound_on_) platform_.resume_audio();
}

void GameController::report_write_failure() {
  if (write_failure_reported_) return;
  write_failure_reported_ = true;
  toast(std::string(content::text(tx::save::memory_only)));
  platform_.warn("greylamp: the data directory cannot be written; progress stays in memory");
}

}  // namespace greylamp
