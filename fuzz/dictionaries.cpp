// Writes the fuzzers' dictionaries from the game's own tables, so a key added to the save,
// the meta file or the flag registry reaches the fuzzers without anyone listing it again.
// usage: greylamp-fuzz-dictionaries OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "core/flags.h"
#include "persistence/meta_file.h"
#include "persistence/run_fields.h"
#include "persistence/save_file.h"

using namespace greylamp;

namespace {

using Words = std::set<std::string>;

// libFuzzer's dictionary format: one quoted entry a line, bytes outside printable ASCII
// escaped.
bool write_dict(const std::filesystem::path& path, const Words& words) {
  // Binary mode keeps each line ending a single newline byte on every platform. A failed open
  // isn't caught here: the writes then do nothing and the stream's state reports it at the end.
  std::ofstream out(path, std::ios::binary);
  // The set drops duplicates and iterates in sorted order, so the same tables give the same file.
  for (const std::string& w : words) {
    out << '"';
    // Read as unsigned: a negative char would pass to snprintf as a negative int and print eight
    // hex digits, too many for the buffer.
    for (const unsigned char c : w) {
      if (c == '"' || c == '\\') out << '\\' << c;
      else if (c >= 0x20 && c < 0x7f) out << c;
      else {
        // Room for a backslash, an x, two digits and the closing null: byte 0xE7 becomes \xE7.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out << hex;
      }
    }
    out << "\"\n";
  }
  return bool(out);
}

// Keys as they appear in a file: quoted, and quoted with the colon after them.
void add_key(Words& words, std::string_view key) {
  // The bare form goes in too, so a key day gives day, "day" and "day":.
  words.insert(std::string(key));
  words.insert("\"" + std::string(key) + "\"");
  words.insert("\"" + std::string(key) + "\":");
}

Words json_syntax() { return {"{", "}", "[", "]", ":", ",", "\"", "true", "false", "null", "-1", "1e308", "0.5"}; }

Words save_words() {
  Words w = json_syntax();
  for (const RunField& f : run_fields()) add_key(w, f.key);
  for (const FlagInfo& f : FLAG_REGISTRY) add_key(w, f.key.name());
  for (const FlagPattern& p : FLAG_PATTERNS) {
    // Only the opening quote is added, and only the closing one after a suffix, which leaves the
    // fuzzer free to fill in the rest of the name.
    if (!p.prefix.empty()) w.insert("\"" + std::string(p.prefix));
    if (!p.suffix.empty()) w.insert(std::string(p.suffix) + "\"");
  }
  for (const char* d : {"生存", "梦魇", "绝望"}) w.insert("\"" + std::string(d) + "\"");
  return w;
}

Words meta_words() {
  Words w = json_syntax();
  // The keys come from writing out a default MetaProgress, so a key that is written only when it
  // has data would not be found.
  const json empty = meta_to_json(MetaProgress{});
  for (auto it = empty.begin(); it != empty.end(); ++it) {
    add_key(w, it.key());
    // Goes one level down only; keys inside arrays or deeper objects are not collected.
    if (it.value().is_object())
      for (auto inner = it.value().begin(); inner != it.value().end(); ++inner) add_key(w, inner.key());
  }
  return w;
}

Words markup_words() {
  return {"[b]", "[/b]", "[center]", "[/center]", "[color=#", "[color=#796b70]", "[/color]",
          "[font_size=", "[font_size=18]", "[font_size=999]", "[font_size=0]", "[/font_size]",
          "[", "]", "\n", "\xE2\x81\xA0" /* word joiner */, "\xE4\xBD\xA0", "\xF0\x9F\x8C\x99"};
}

Words driver_words() {
  Words w = json_syntax();
  for (const char* c : {"press", "wait", "tick", "key", "back", "click", "app", "set", "meta", "write_file",
                        "delete_file", "music_ended", "restart", "dump", "expect", "expect_contains",
                        "expect_absent", "name", "text", "mobile"})
    add_key(w, c);
  for (const char* v : {"space", "enter", "keypad_enter", "escape", "dialogue", "pause", "resume",
                        SAVE_FILE, SAVE_BACKUP_FILE, META_FILE, META_BACKUP_FILE,
                        "开始新游戏", "继续上次进度", "返回", "生存 · 15天 / 2件遗物"})
    w.insert("\"" + std::string(v) + "\"");
  for (const RunField& f : run_fields()) add_key(w, f.key);
  // These entries already carry their quotes, so they go in as they are.
  for (const std::string& m : meta_words()) w.insert(m);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: greylamp-fuzz-dictionaries OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // An existing directory is fine here; the output streams would not create a missing one.
  std::filesystem::create_directories(dir);
  // The first failed write skips the dictionaries after it, while those already written stay.
  const bool ok = write_dict(dir / "save.dict", save_words()) && write_dict(dir / "meta.dict", meta_words()) &&
                  write_dict(dir / "markup.dict", markup_words()) && write_dict(dir / "driver.dict", driver_words());
  return ok ? 0 : 1;
}
