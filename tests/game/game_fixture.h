#pragma once
// A controller on a fake platform, with frames and presses as a player makes them.

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "game_controller.h"
#include "persistence/meta_file.h"

namespace greylamp::testing {

// A key outside the flag registry fails the test that reads or writes it.
inline const bool strict_flags = (set_strict_flag_checks(true), true);

struct Game {
  FakePlatform platform;
  GameController game;

  explicit Game(bool mobile = false, const MetaProgress* meta = nullptr)
      : platform({}, mobile), game(platform) {
    if (meta) platform.write_text_atomic(META_FILE, meta_to_text(*meta));
    game.startup();
  }
  const ScreenModel& s() const { return game.screen(); }
  RunState& run() { return game.run(); }

  void frames(double seconds) {
    const int n = int(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      platform.advance_usec(16667);
      game.tick(1.0 / 60);
    }
  }
  // Presses the modal choice with this label after the input lock.
  void choose(const std::string& label) {
    frames(0.35);
    for (const auto& b : s().modal.modal_choices)
      if (b.text == label || b.text.substr(0, b.text.find('\n')) == label) {
        ASSERT_TRUE(game.press(b)) << label;
        return;
      }
    FAIL() << "no choice " << label << " in " << s().modal.modal_title;
  }
  // A new run on a difficulty, through the menu, with the briefing read to its end.
  void start(const std::string& difficulty, bool read_briefing = true) {
    game.press(s().menu.buttons[0]);
    for (const auto& b : s().modal.modal_choices)
      if (b.text.rfind(difficulty, 0) == 0) {
        frames(0.35);
        game.press(s().modal.modal_choices[std::size_t(&b - s().modal.modal_choices.data())]);
        break;
      }
    if (read_briefing) read_pages();
  }
  void read_pages() {
    while (s().story.visible) {
      const Button next = s().story.story_page_next;
      game.press(next);
    }
  }
};

}  // namespace greylamp::testing
