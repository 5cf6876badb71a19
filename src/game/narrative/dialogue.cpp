#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "companions/companions.h"
#include "game_controller.h"
#include "screens/markup.h"

namespace greylamp {

namespace {
constexpr double DIALOGUE_CHARS_PER_SECOND = 42.0;
constexpr std::size_t HISTORY_SHOWN = 40;

bool is_companion(const std::string& speaker) {
  return std::any_of(COMPANIONS.begin(), COMPANIONS.end(), [&](const CompanionInfo& c) { return c.key == speaker; });
}
}  // namespace

void GameController::show_dialogue(const std::string& id, std::vector<DialogueLine> lines,
                                   std::function<void()> finish) {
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
  screen_.dialogue.dialogue_id = id;
  screen_.dialogue.visible = true;
  dialogue_open_ = true;
  render_dialogue_line();
}

void GameController::render_dialogue_line() {
  DialogueLayer& d = screen_.dialogue;
  const DialogueLine& line = dialogue_lines_[dialogue_index_];
  const std::string speaker = line.speaker.empty() ? run_.current_npc : line.speaker;
  d.speaker = speaker;
  d.name_color = is_companion(speaker) ? std::string(companion_info(speaker).name_color)
                 : speaker == "你"     ? "#46566b"
                                       : "#9d3e43";
  d.portrait = is_companion(speaker) ? std::string(companion_info(speaker).portrait) : std::string();
  d.text = line.text;
  d.total_chars = visible_count(line.text);
  d.visible_chars = 0;
  dialogue_progress_ = 0.0;
  dialogue_auto_wait_ = 1.0 + 0.025 * double(d.total_chars);
  static constexpr const char* MOODS[] = {"calm", "uneasy", "alert", "abnormal", "warm"};
  d.mood = std::find(std::begin(MOODS), std::end(MOODS), line.mood) != std::end(MOODS) ? line.mood : "calm";
  const bool last = dialogue_index_ + 1 == dialogue_lines_.size();
  d.buttons = {
      {"对话回顾", true, {}, Command::DialogueHistory},
      {dialogue_auto_ ? "自动：开" : "自动：关", true, {}, Command::DialogueAuto},
      {"跳过已读", dialogue_was_read(d.dialogue_id), {}, Command::DialogueSkip},
      {last ? "结束交谈" : "继续  ›", true, {}, Command::DialogueContinue},
  };
  auto& history = run_.dialogue_history;
  const DialogueRecord record{run_.day, speaker, line.text};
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
  if (d.visible_chars < d.total_chars) {
    dialogue_progress_ += DIALOGUE_CHARS_PER_SECOND * seconds;
    const auto shown = std::min(d.total_chars, std::size_t(std::floor(dialogue_progress_ + 1e-9)));
    if (shown != d.visible_chars) {
      d.visible_chars = shown;
      bump(LayerId::Dialogue);
    }
    return;
  }
  if (!dialogue_auto_) return;
  dialogue_auto_wait_ -= seconds;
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
  if (!run_.flag_list_has(flag::read_dialogues, screen_.dialogue.dialogue_id)) {
    auto read = run_.flag_list(flag::read_dialogues);
    read.push_back(screen_.dialogue.dialogue_id);
    run_.set_flag(flag::read_dialogues, read);
  }
  auto finish = std::move(dialogue_finish_);
  dialogue_finish_ = nullptr;
  end_step({});
  if (finish) finish();
  else if (!notices_.empty()) defer([this] { show_next_item_notice(); });
}

void GameController::toggle_dialogue_auto() {
  dialogue_auto_ = !dialogue_auto_;
  for (auto& b : screen_.dialogue.buttons)
    if (std::holds_alternative<Command>(b.press) && std::get<Command>(b.press) == Command::DialogueAuto)
      b.text = dialogue_auto_ ? "自动：开" : "自动：关";
  bump(LayerId::Dialogue);
}

void GameController::skip_read_dialogue() {
  if (!screen_.dialogue.visible || !dialogue_was_read(screen_.dialogue.dialogue_id)) return;
  dialogue_index_ = dialogue_lines_.size() - 1;
  finish_dialogue();
}

bool GameController::dialogue_was_read(const std::string& id) const {
  return run_.flag_list_has(flag::read_dialogues, id);
}

void GameController::show_dialogue_history() {
  std::string body;
  const auto& history = run_.dialogue_history;
  const std::size_t from = history.size() > HISTORY_SHOWN ? history.size() - HISTORY_SHOWN : 0;
  // Both come from the save file: shown as the words they are, never as markup.
  for (std::size_t i = from; i < history.size(); ++i)
    body += fmt::format("[color=#796b70]第{}天[/color] [color=#9d3e43]{}[/color]\n{}\n\n", history[i].day,
                        markup_literal(history[i].speaker), markup_literal(plain_text(history[i].text)));
  show_long_text("对 话 回 顾", "关闭回顾", body.empty() ? "尚无对话记录。" : body);
}

void GameController::play_choice_response(const DialogueLine& line) {
  show_dialogue(fmt::format("choice_response_{}_{}", run_.day, now_ms()), {line});
}

}  // namespace greylamp
