/*
 * Fills the main menu's layer, keeps its labels current, and opens the choice of difficulty and
 * the long text pages. build_main_menu replaces the whole button list and leaves four texts empty;
 * the two refresh functions then write them by index, so they need the list at its full size. The
 * difficulty choice goes through show_event as modal choices that carry StartGame, while the
 * tutorial and the privacy page share one long text layer. Changes made straight to a layer are
 * followed by bump.
 */
#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "core/difficulty.h"
#include "core/lists.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "meta/growth.h"
#include "screens/info_pages.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

// The window sets the buttons from the tutorial on side by side in one row under the column
// of the others: the tutorial, the settings beside it, the privacy page.
enum MenuButton : std::size_t {
  // The values are indices into the menu's button list. MENU_BUTTONS stands last and so equals
  // their number, which sizes the list; a new button has to go before it.
  START, CONTINUE, ENDINGS, ARCHIVE, RELICS, GROWTH, TUTORIAL, SETTINGS, PRIVACY, MENU_BUTTONS
};

}  // namespace

// Can be run again at any time: the texts, the list and the counters are all written anew from the
// present state.
void GameController::build_main_menu() {
  MenuLayer& m = screen_.menu;
  m.emblem = copy_text(tx::menu::emblem);
  m.title = copy_text(tx::menu::title);
  m.subtitle = copy_text(tx::menu::subtitle);
  m.tagline = copy_text(tx::menu::tagline);
  m.notice = platform_.holds_data_folder() ? std::string() : copy_text(tx::menu::another_copy);
  // Assigning drops the old buttons and makes room for each index at once, so the lines below may
  // write in any order.
  m.buttons.assign(MENU_BUTTONS, Button{});
  m.buttons[START] = {copy_text(tx::menu::buttons::start), true, {}, Command::StartNewGame};
  m.buttons[CONTINUE] = {copy_text(tx::menu::buttons::continue_run), save_on_disk_, {}, Command::ContinueGame};
  // The texts of this button and the next three stay empty here; the refresh calls at the end fill
  // them from meta_.
  m.buttons[ENDINGS] = {"", true, {}, Command::ShowEndingBook};
  m.buttons[ARCHIVE] = {"", true, {}, Command::ShowArchive};
  m.buttons[RELICS] = {"", true, copy_text(tx::menu::buttons::relics_tooltip), Command::ShowRelicCabinet};
  m.buttons[GROWTH] = {"", true, copy_text(tx::menu::buttons::growth_tooltip), Command::ShowGrowthTree};
  m.buttons[TUTORIAL] = {copy_text(tx::menu::buttons::tutorial), true, {}, Command::ShowTutorial};
  m.buttons[SETTINGS] = {copy_text(tx::settings::menu_button), true, {}, Command::ShowSettings};
  m.buttons[PRIVACY] = {copy_text(tx::menu::buttons::privacy), true, {}, Command::ShowPrivacyPolicy};
  refresh_menu_counters();
  refresh_meta_labels();
}

// Writes into the button list by index, so the menu has to be built first. Call it after the
// residual memories or the growth levels change, or the menu goes on showing the old numbers.
void GameController::refresh_meta_labels() {
  const int total = growth_total_level(meta_);
  // Every level of every route: the most the tree can hold.
  const int most = GROWTH_MAX_LEVEL * int(GROWTH_DATA.size());
  screen_.menu.memory_label = content::fill(tx::menu::buttons::memories, {{"count", meta_.residual_memories}});
  screen_.menu.buttons[GROWTH].text = content::fill(tx::menu::buttons::growth, {{"level", total}, {"max", most}});
  bump(LayerId::Menu);
}

// Like refresh_meta_labels, this needs the built list. The relic number counts the equipped
// relics, not those owned.
void GameController::refresh_menu_counters() {
  auto& b = screen_.menu.buttons;
  b[ENDINGS].text = content::fill(tx::menu::buttons::endings, {{"unlocked", int(meta_.unlocked_endings.size())},
                                                               {"total", int(ALL_ENDINGS.size())}});
  b[ARCHIVE].text = content::fill(tx::menu::buttons::archive, {{"count", shown_archive_count(meta_)}});
  b[RELICS].text = content::fill(tx::menu::buttons::relics, {{"count", int(meta_.equipped_relics.size())}});
  bump(LayerId::Menu);
}

// The answer is kept in save_on_disk_ as well as put on the button, so a later build_main_menu
// starts from it. Before the menu is built the loop finds nothing and only the stored value
// counts.
void GameController::show_continue(bool save_on_disk) {
  save_on_disk_ = save_on_disk;
  // Found by what it does, so that the menu's order is the menu's own business.
  for (Button& b : screen_.menu.buttons)
    if (const auto* c = std::get_if<Command>(&b.press); c && *c == Command::ContinueGame) b.enabled = save_on_disk_;
  bump(LayerId::Menu);
}

// Only swaps the two layers and marks that no run is on the table; the menu's texts stay as last
// written.
void GameController::show_main_menu() {
  run_on_table_ = false;
  set_visible(LayerId::Game, false);
  set_visible(LayerId::Menu, true);
}

void GameController::show_difficulty_select() {
  // One unlocked ending of any kind opens nightmare, even if survival was never completed. Despair
  // has a single way in, a completed nightmare, so an ending alone leaves it locked.
  const bool nightmare_open =
      !meta_.unlocked_endings.empty() || contains(meta_.completed_difficulties, tx::difficulties::survival::key);
  const bool despair_open = contains(meta_.completed_difficulties, tx::difficulties::nightmare::key);
  // An open difficulty names its days and relic slots from its own row.
  const auto open = [](std::string_view key) {
    // The key serves both to look up the row and as the name shown to the player.
    const Difficulty& d = difficulty_data(key);
    return content::fill(tx::menu::difficulty::open,
                         {{"difficulty", key}, {"days", d.max_day}, {"relics", d.relic_slots}});
  };
  std::vector<EventChoice> choices;
  // The second field of an EventChoice is true for a locked choice, the reverse of a Button's
  // `enabled`. Survival has no condition, so there is something to start on a first visit.
  choices.push_back({open(tx::difficulties::survival::key), false, {},
                     StartGame{std::string(tx::difficulties::survival::key)}});
  // While locked, the choice shows the locked line in place of days and relic slots. It still
  // carries its StartGame, so the locked flag alone sets it apart from an open one.
  choices.push_back({nightmare_open ? open(tx::difficulties::nightmare::key)
                                    : copy_text(tx::menu::difficulty::nightmare_locked),
                     !nightmare_open, {},
                     StartGame{std::string(tx::difficulties::nightmare::key)}});
  choices.push_back({despair_open ? open(tx::difficulties::despair::key)
                                  : copy_text(tx::menu::difficulty::despair_locked),
                     !despair_open, {},
                     StartGame{std::string(tx::difficulties::despair::key)}});
  choices.push_back({copy_text(tx::menu::difficulty::back), false, {}, CancelMenu{}});
  // The body quotes despair's relic slots whether or not despair is open.
  show_event(copy_text(tx::menu::difficulty::title),
             content::fill(tx::menu::difficulty::body,
                           {{"relics", difficulty_data(tx::difficulties::despair::key).relic_slots}}),
             std::move(choices));
}

// There is one long text layer, so a second call replaces the page on show instead of stacking on
// it.
void GameController::show_long_text(const std::string& title, const std::string& close_label,
                                    const std::string& body) {
  LongTextLayer& l = screen_.long_text;
  l.ending_book_title = title;
  l.ending_book_text = body;
  l.ending_book_close = Button{close_label, true, {}, Command::CloseLongText};
  l.visible = true;
  bump(LayerId::LongText);
}

// Hides the layer only; title and body stay in it until the next show_long_text overwrites them.
void GameController::close_long_text() { set_visible(LayerId::LongText, false); }

void GameController::show_tutorial() {
  show_long_text(copy_text(tx::tutorial::title), copy_text(tx::tutorial::close), tutorial_text());
}

void GameController::show_privacy_policy() {
  show_long_text(copy_text(tx::privacy::title), copy_text(tx::privacy::close), copy_text(tx::privacy::body));
}

}  // namespace greylamp
