/*
 * Gathers copies of one layer's buttons into a single list, so changing the list leaves the screen
 * model as it was. Disabled buttons are included, and a caller has to look at `enabled` itself.
 */
#include "screens/screen_buttons.h"

namespace greylamp {

std::vector<Button> layer_buttons(const ScreenModel& s, LayerId layer) {
  std::vector<Button> out;
  const auto add = [&](const std::vector<Button>& list) { out.insert(out.end(), list.begin(), list.end()); };
  switch (layer) {
    case LayerId::ItemNotice: out.push_back(s.item_notice.item_notice_button); break;
    case LayerId::LongText: out.push_back(s.long_text.ending_book_close); break;
    case LayerId::Ending: out.push_back(s.ending.button); break;
    case LayerId::Bag:
      // Slots hold no Button of their own, so one is made for each, enabled whatever its count.
      for (const auto& slot : s.bag.slots) out.push_back({slot.text, true, slot.tooltip, ItemPress{slot.name}});
      if (s.bag.bag_use_button) out.push_back(*s.bag.bag_use_button);
      out.push_back(s.bag.bag_close);
      break;
    case LayerId::Dialogue: add(s.dialogue.buttons); break;
    case LayerId::StoryPages:
      out.push_back(s.story.story_page_previous);
      out.push_back(s.story.story_page_next);
      break;
    case LayerId::Modal: add(s.modal.modal_choices); break;
    case LayerId::Menu: add(s.menu.buttons); break;
    case LayerId::Game:
      out.push_back(s.game.pause_button);
      add(s.game.map_buttons);
      add(s.game.action_buttons);
      add(s.game.side_buttons);
      add(s.game.bottom_nav);
      // Without a companion panel its tabs and task button are left out; the bottom bar above
      // simply adds nothing when empty.
      if (s.game.npc) {
        add(s.game.npc->tabs);
        out.push_back(s.game.npc->task_button);
      }
      break;
    // The background and the toast have no buttons and give an empty list.
    default: break;
  }
  return out;
}

}  // namespace greylamp
