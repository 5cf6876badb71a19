// The inventory showcase under any sequence of its commands: each byte of the input is one
// (a press of a listed button, a direct call, or time passing on its clock). Whatever the
// order, the screen must keep to what it promises: the selection is an item still held, the
// detail is there exactly while something is selected and names it, its slot is marked
// when shown, the grid has its minimum, and a button the screen lists takes its press
// exactly when it is enabled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "showcase/showcase.h"

using namespace greylamp;
using namespace greylamp::showcase;

namespace {

void check(const Showcase& s) {
  const Screen& screen = s.screen();
  if (screen.slots.size() < std::size_t(MIN_SLOTS)) std::abort();
  if (screen.detail.has_value() != s.selected_item().has_value()) std::abort();
  bool shown = false;  // a filter may hide the selected item; the detail still names it
  if (const auto& name = s.selected_item()) {
    bool held = false;
    for (const auto& item : s.inventory())
      if (item.name == *name) {
        held = true;
        shown = s.current_category() == ALL || item.category == s.current_category();
      }
    if (!held || screen.detail->name != *name) std::abort();
  }
  int selected = 0;
  for (const auto& slot : screen.slots) selected += slot.selected;
  if (selected != (shown ? 1 : 0)) std::abort();
  for (const auto& item : s.inventory())
    if (item.count <= 0) std::abort();  // a used-up item leaves the bag
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;  // longer only repeats the same few commands
  std::int64_t now = 0;
  Showcase s([&now] { return now; });
  check(s);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t op = data[i] & 0x0f, arg = data[i] >> 4;
    const std::uint64_t before = s.screen().revision;
    switch (op) {
      case 0: case 1: case 2: case 3: {
        const auto pressables = s.pressables();
        if (pressables.empty()) std::abort();  // at least the open button is always there
        const Pressable& p = pressables[arg % pressables.size()];
        if (s.press(p.press) != p.enabled) std::abort();
        break;
      }
      case 4: {
        const auto& inv = s.inventory();
        s.select(inv.empty() ? std::string() : inv[arg % inv.size()].name);
        break;
      }
      case 5: s.category(CATEGORIES[arg % CATEGORIES.size()].key); break;
      case 6: s.sort(); break;
      case 7: s.use(); break;
      case 8: s.close(); break;
      case 9: s.open(); break;
      case 10: s.escape(); break;
      case 11: s.press(Press{Press::Kind(arg % 6), std::string()}); break;
      default: now += std::int64_t(arg + 1) * 97; break;  // the toast and the panel's animation run
    }
    if (s.screen().revision < before) std::abort();
    check(s);
  }
  return 0;
}
