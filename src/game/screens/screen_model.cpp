/*
 * Maps layer ids to the model's members and finds the layer that input goes to.
 */
#include "screens/screen_model.h"

namespace greylamp {

const Layer& ScreenModel::layer(LayerId id) const {
  // The other overload only picks a member and writes nothing, so one switch serves both.
  return const_cast<ScreenModel*>(this)->layer(id);
}

Layer& ScreenModel::layer(LayerId id) {
  switch (id) {
    case LayerId::Background: return background;
    case LayerId::Game: return game;
    case LayerId::Menu: return menu;
    case LayerId::Modal: return modal;
    case LayerId::StoryPages: return story;
    case LayerId::Dialogue: return dialogue;
    case LayerId::Bag: return bag;
    case LayerId::Ending: return ending;
    case LayerId::LongText: return long_text;
    case LayerId::Toast: return toast;
    case LayerId::ItemNotice: return item_notice;
  }
  return background;
}

std::optional<LayerId> ScreenModel::top_input_layer() const {
  // Front to back: with the menu and a modal both visible, the modal is found first. The
  // background and the toast are absent and so never returned.
  static constexpr LayerId order[] = {LayerId::ItemNotice, LayerId::LongText, LayerId::Ending,
                                      LayerId::Bag,        LayerId::Dialogue, LayerId::StoryPages,
                                      LayerId::Modal,      LayerId::Menu,     LayerId::Game};
  for (LayerId id : order)
    if (layer(id).visible) return id;
  return std::nullopt;
}

}  // namespace greylamp
