/*
 * Plays a conversation one line at a time in the dialogue layer. show_dialogue stores the lines,
 * their id and a completion callback, and render_dialogue_line fills the layer for the current
 * index and adds the line to the run's history. tick_dialogue types the text on and, in auto mode,
 * counts down to the next line. advance_dialogue completes a half-typed line before moving on, and
 * after the last one calls finish_dialogue, which records the id as read and runs the callback.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "companions/companions.h"
#include "content/content.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

namespace {
constexpr double DIALOGUE_CHARS_PER_SECOND = DESIGN_TEXT_SPEED;  // at the default speed
constexpr std::size_t HISTORY_SHOWN = 40;

std::string auto_label(bool on) {
  return std::string(content::text(on ? tx::dialogue_ui::auto_on : tx::dialogue_ui::auto_off));
}

// Asked before companion_info, so that lookup only gets keys that are in COMPANIONS.
bool is_companion(const std::string& speaker) {
  return std::any_of(COMPANIONS.begin(), COMPANIONS.end(), [&](const CompanionInfo& c) { return c.key == speaker; });
}
}  // namespace

void GameController::show_dialogue(const std::string& id, std::vector<DialogueLine> lines,
                                   std::function<void()> finish) {
  // With nothing to show, the callback still runs at once, so whatever waits on the conversation
  // goes on; the id is not marked as read.
  if (lines.empty()) {
    if (finish) finish();
    return;
  }
  close_modal();
  hide_bag();
  // The item is already in the bag; its card is not shown again.
  set_visible(LayerId::ItemNotice, false);
  dialogue_lines_ = std::move(lines);
  dialogue_index_ = 0;
  dialogue_finish_ = std::move(finish);
  dialogue_id_ = id;
  screen_.dialogue.dialogue_id = id;
  screen_.dialogue.visible = true;
  dialogue_open_ = true;
  render_dialogue_line();
}

void GameController::render_dialogue_line() {
  DialogueLayer& d = screen_.dialogue;
  const DialogueLine& line = dialogue_lines_[dialogue_index_];
  // A line without a speaker belongs to the run's current NPC. The resolved name goes into the
  // history, so a later change of NPC does not alter old records.
  const std::string speaker = line.speaker.empty() ? run_.current_npc : line.speaker;
  d.speaker = speaker;
  d.name_color = is_companion(speaker)                  ? std::string(companion_info(speaker).name_color)
                 : speaker == tx::speakers::player::key ? "#46566b"
                                                        : "#9d3e43";
  d.portrait = is_companion(speaker) ? std::string(companion_info(speaker).portrait) : std::string();
  d.text = line.text;
  d.total_chars = visible_count(line.text);
  // At the instant speed a line is there whole as it opens.
  d.visible_chars = settings_.text_speed == 0 ? d.total_chars : 0;
  dialogue_progress_ = double(d.visible_chars);
  // Counted down only once the whole line is visible. Longer lines wait longer: 40 characters add
  // one second to the player's setting.
  dialogue_auto_wait_ = settings_.auto_forward_s + 0.025 * double(d.total_chars);
  static constexpr const char* MOODS[] = {"calm", "uneasy", "alert", "abnormal", "warm"};
  d.mood = std::find(std::begin(MOODS), std::end(MOODS), line.mood) != std::end(MOODS) ? line.mood : "calm";
  const bool last = dialogue_index_ + 1 == dialogue_lines_.size();
  d.buttons = {
      {std::string(content::text(tx::dialogue_ui::history)), true, {}, Command::DialogueHistory},
      {auto_label(dialogue_auto_), true, {}, Command::DialogueAuto},
      {std::string(content::text(tx::dialogue_ui::skip_read)), dialogue_was_read(d.dialogue_id), {},
       Command::DialogueSkip},
      {std::string(content::text(last ? tx::dialogue_ui::last : tx::dialogue_ui::next)), true, {},
       Command::DialogueContinue},
  };
  auto& history = run_.dialogue_history;
  const DialogueRecord record{run_.day, speaker, line.text};
  // Only the newest record is compared, so a line rendered twice in a row on one day is stored
  // once, while a repeat after other lines is stored again.
  if (history.empty() || history.back().day != record.day || history.back().speaker != record.speaker ||
      history.back().text != record.text) {
    history.push_back(record);
    if (history.size() > DIALOGUE_HISTORY_LIMIT) history.erase(history.begin());
  }
  bump(LayerId::Dialogue);
}

void GameController::tick_dialogue(double seconds) {
  DialogueLayer& d = screen_.dialogue;
  if (!d.visible) return;
  // While text is still being typed the auto countdown stands still; it starts on a later tick.
  if (d.visible_chars < d.total_chars) {
    if (type_on(dialogue_progress_, d.visible_chars, d.total_chars,
                typing_speed(settings_.text_speed, DIALOGUE_CHARS_PER_SECOND), seconds))
      bump(LayerId::Dialogue);
    return;
  }
  if (!dialogue_auto_) return;
  dialogue_auto_wait_ -= seconds;
  // The tolerance lets a wait that rounding left a hair above zero count as over.
  if (dialogue_auto_wait_ <= 1e-9) advance_dialogue();
}

void GameController::advance_dialogue() {
  DialogueLayer& d = screen_.dialogue;
  if (!d.visible) return;
  if (d.visible_chars < d.total_chars) {
    d.visible_chars = d.total_chars;
    dialogue_progress_ = double(d.total_chars);
    bump(LayerId::Dialogue);
    return;
  }
  if (dialogue_index_ + 1 < dialogue_lines_.size()) {
    ++dialogue_index_;
    render_dialogue_line();
    return;
  }
  finish_dialogue();
}

void GameController::finish_dialogue() {
  set_visible(LayerId::Dialogue, false);
  dialogue_open_ = false;
  if (!run_.flag_list_has(flag::read_dialogues, dialogue_id_)) {
    auto read = run_.flag_list(flag::read_dialogues);
    read.push_back(dialogue_id_);
    run_.set_flag(flag::read_dialogues, read);
  }
  // The callback is moved out and the member cleared before the call, because the callback may
  // open another dialogue that stores its own there.
  auto finish = std::move(dialogue_finish_);
  dialogue_finish_ = nullptr;
  end_step({});
  if (finish) finish();
  else if (!notices_.empty()) defer([this] { show_next_item_notice(); });
}

void GameController::toggle_dialogue_auto() {
  dialogue_auto_ = !dialogue_auto_;
  // Only the label is changed, on the button found by its command; rendering the line again would
  // restart its typing.
  for (auto& b : screen_.dialogue.buttons)
    if (std::holds_alternative<Command>(b.press) && std::get<Command>(b.press) == Command::DialogueAuto)
      b.text = auto_label(dialogue_auto_);
  bump(LayerId::Dialogue);
}

void GameController::skip_read_dialogue() {
  if (!dialogue_open_ || !dialogue_was_read(dialogue_id_)) return;
  // Lines jumped over are never rendered, so they do not enter the history.
  dialogue_index_ = dialogue_lines_.size() - 1;
  finish_dialogue();
}

bool GameController::dialogue_was_read(const std::string& id) const {
  return run_.flag_list_has(flag::read_dialogues, id);
}

void GameController::show_dialogue_history() {
  std::string body;
  const auto& history = run_.dialogue_history;
  // The newest records, oldest of them first: with 100 stored, indexes 60 to 99 are shown.
  const std::size_t from = history.size() > HISTORY_SHOWN ? history.size() - HISTORY_SHOWN : 0;
  // Both come from the save file: shown as the words they are, never as markup.
  for (std::size_t i = from; i < history.size(); ++i) {
    body += content::fill(tx::dialogue_ui::history_page::record,
                          {{"day", history[i].day},
                           {"speaker", markup_literal(history[i].speaker)},
                           {"text", markup_literal(plain_text(history[i].text))}});
    body += "\n\n";
  }
  show_long_text(std::string(content::text(tx::dialogue_ui::history_page::title)),
                 std::string(content::text(tx::dialogue_ui::history_page::close)),
                 body.empty() ? std::string(content::text(tx::dialogue_ui::history_page::empty)) : body);
}

void GameController::play_choice_response(const DialogueLine& line) {
  // The day and the clock make up the id, so a later response does not count as already read.
  show_dialogue(fmt::format("choice_response_{}_{}", run_.day, now_ms()), {line});
}

}  // namespace greylamp
