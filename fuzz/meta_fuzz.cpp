// The meta file as start-up reads it, under the same size cap. Whatever it gives must be
// written and read back unchanged, or the next meta save would drift. A file that loads is
// then shown the way a player would see it: each screen built from it is opened from the
// menu, each relic and growth route in detail, and no text the file carried may act as a
// tag on any of them, or a hostile file could restyle or hide the game's own words.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "meta/growth.h"
#include "persistence/meta_file.h"
#include "screen_texts.h"

using namespace greylamp;

namespace {

// The same file with every '[' of its free texts (archive records, settled runs) turned to
// '(': the screens it opens say the same in the same places, but no tag can come from it.
// The names the file keeps are the game's own or are dropped, and none of the game's own
// has a bracket, so a name with a tag is dropped from both alike.
MetaProgress without_brackets(MetaProgress meta) {
  for (auto* list : {&meta.archive_entries, &meta.settled_runs})
    for (auto& s : *list) std::replace(s.begin(), s.end(), '[', '(');
  return meta;
}

using fuzzing::tag_bytes;

struct Seen {
  std::vector<std::string> texts;
  void add(const GameController& game) { fuzzing::add_screen_texts(texts, game.screen()); }
};

const Button* menu_button(const GameController& game, Command command) {
  for (const auto& b : game.screen().menu.buttons)
    if (const auto* c = std::get_if<Command>(&b.press); c && *c == command) return &b;
  return nullptr;
}

// Start-up on the file, then each screen built from it opened from the menu as its button
// does, each relic and growth route in detail, and back to the menu.
Seen open_screens(const std::string& file, const MetaProgress& meta) {
  FakePlatform platform;
  platform.fixed_entropy = 1;
  if (!platform.write_text_atomic(META_FILE, file)) std::abort();
  GameController game(platform);
  game.startup();
  if (game.meta() != meta) std::abort();  // start-up reads the file as the loader does
  Seen seen;
  seen.add(game);
  for (const Command c : {Command::ShowRelicCabinet, Command::ShowGrowthTree, Command::ShowArchive,
                          Command::ShowEndingBook}) {
    const Button* b = menu_button(game, c);
    if (!b) std::abort();  // the menu always offers the four
    const Button pressed = *b;
    game.press(pressed);
    seen.add(game);
    if (c == Command::ShowRelicCabinet) {
      for (const auto& e : ALL_ENDINGS) {
        game.show_relic_detail(std::string(e.title));
        seen.add(game);
      }
    } else if (c == Command::ShowGrowthTree) {
      for (const auto& r : GROWTH_DATA) {
        game.show_growth_detail(std::string(r.id));
        seen.add(game);
      }
    }
    game.back();
    game.tick(1.0);
    seen.add(game);
  }
  return seen;
}

// Every text on every screen has as many tag bytes from the file as from its bracketless
// copy: the file's brackets opened no tag anywhere.
void check_plain(const std::string& file, const MetaProgress& meta) {
  const MetaProgress bracketless = without_brackets(meta);
  const Seen hostile = open_screens(file, meta), tame = open_screens(meta_to_text(bracketless), bracketless);
  if (hostile.texts.size() != tame.texts.size()) std::abort();
  for (std::size_t i = 0; i < hostile.texts.size(); ++i)
    if (tag_bytes(hostile.texts[i]) != tag_bytes(tame.texts[i])) {
      std::fprintf(stderr, "a tag from the meta file is read in: %s\n", hostile.texts[i].c_str());
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > META_FILE_MAX_BYTES) return -1;  // the platform refuses such a file unread
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool readable = false;
  const MetaProgress meta = meta_from_text(text, &readable);

  const std::string written = meta_to_text(meta);
  bool again_readable = false;
  if (meta_from_text(written, &again_readable) != meta || !again_readable) std::abort();
  if (readable) check_plain(text, meta);
  return 0;
}
