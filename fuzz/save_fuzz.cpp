// The run save as "继续上次进度" reads it: size cap, hostile-JSON parse, object check, then
// the field table. What the loader keeps must survive being written and read again. A save
// that parses is then continued as a player would, on both phone and desktop, and the
// screens it fills are opened (the day, the bag, the dialogue history, the task record, the
// plan board, the pause menu): no text the file carried (an item's name, a line of the
// history, a flag's word) may act as a tag on any of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "game_controller.h"
#include "persistence/json_read.h"
#include "persistence/run_fields.h"
#include "persistence/save_file.h"
#include "screen_texts.h"

using namespace greylamp;

namespace {

std::vector<std::string> open_screens(const std::string& file, bool mobile) {
  FakePlatform platform({}, mobile);
  platform.fixed_entropy = 1;
  if (!platform.write_text_atomic(SAVE_FILE, file)) std::abort();
  GameController game(platform);
  game.startup();
  std::vector<std::string> seen;
  fuzzing::add_screen_texts(seen, game.screen());
  game.load_game();
  game.tick(1.0);
  fuzzing::add_screen_texts(seen, game.screen());
  if (game.screen().top_input_layer() != LayerId::Game) return seen;  // an ending or a notice: seen as it is
  const std::vector<std::function<void()>> screens{
      [&] { game.show_bag(); }, [&] { game.show_dialogue_history(); }, [&] { game.show_task_panel(); },
      [&] { game.show_escape_board(); }, [&] { game.show_pause_menu(); }};
  for (const auto& open : screens) {
    open();
    game.tick(1.0);
    fuzzing::add_screen_texts(seen, game.screen());
    game.back();
    game.tick(1.0);
  }
  return seen;
}

void check_plain(const std::string& file, const json& tree) {
  const std::string tame_file = fuzzing::without_brackets(tree).dump(-1, ' ', false, json::error_handler_t::replace);
  for (const bool mobile : {false, true}) {
    const auto hostile = open_screens(file, mobile), tame = open_screens(tame_file, mobile);
    if (hostile.size() != tame.size()) std::abort();
    for (std::size_t i = 0; i < hostile.size(); ++i)
      if (fuzzing::tag_bytes(hostile[i]) != fuzzing::tag_bytes(tame[i])) {
        std::fprintf(stderr, "a tag from the save is read in: %s\n", hostile[i].c_str());
        std::abort();
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > SAVE_FILE_MAX_BYTES) return -1;  // the platform refuses such a file unread
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parse_untrusted(text);
  if (!parsed || !parsed->is_object()) return 0;

  static const MetaProgress meta;
  const RunFieldContext context{meta, "legacy-1767225600-0"};
  const RunState run = run_from_json(*parsed, context);

  // Written as save_game writes it, straight to text: byte for byte what the JSON tree would
  // print, and a save the game wrote must load back to itself.
  const std::string written = run_to_text(run);
  if (written != run_to_json(run).dump(-1, ' ', false, json::error_handler_t::replace)) std::abort();
  const auto again = parse_untrusted(written);
  if (!again || !again->is_object()) std::abort();
  const std::string rewritten = run_to_text(run_from_json(*again, context));
  if (rewritten != written) std::abort();
  check_plain(text, *parsed);
  return 0;
}
