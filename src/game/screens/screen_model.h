#pragma once
// What every layer of the window shows right now. The view draws it; greylamp-script
// prints it. Layers are in stack order, bottom to top.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/content.h"
#include "events/event_choice.h"

namespace greylamp {

// Buttons that are not event choices, actions or map moves.
enum class Command {
  StartNewGame,
  ContinueGame,
  ShowEndingBook,
  ShowArchive,
  ShowRelicCabinet,
  ShowGrowthTree,
  ShowTutorial,
  ShowPrivacyPolicy,
  CloseLongText,
  DismissItemNotice,
  UseSelectedItem,
  CloseBag,
  ShowBag,
  SaveGame,
  ToggleAudio,
  EndDay,
  SelectNpc,  // the tab's label names the companion
  ShowTasks,
  PauseMenu,
  StoryNext,
  StoryPrevious,
  ShowRunSummary,
  DialogueHistory,
  DialogueAuto,
  DialogueSkip,
  DialogueContinue,
  NavMap,
  NavActions,
  NavPeople,
  ShowSettings,
};

struct ActionPress {
  std::string id;
};
struct LocationPress {
  std::string key;
};
struct ItemPress {
  std::string name;
};

using Press =
    std::variant<std::monostate, Command, EventChoice, ActionPress, LocationPress, ItemPress>;

struct Button {
  std::string text;
  bool enabled = true;
  std::string tooltip;
  Press press;
  bool locked = false;  // modal choices shown disabled with their reason
  Tone tone = Tone::Plain;
};

enum class LayerId {
  Background,
  Game,
  Menu,
  Modal,
  StoryPages,
  Dialogue,
  Bag,
  Ending,
  LongText,
  Toast,
  ItemNotice,
};
inline constexpr std::size_t LAYER_COUNT = 11;
inline constexpr std::array<std::string_view, LAYER_COUNT> LAYER_NAMES{
    "background",    "game_layer",  "menu_layer",   "modal_layer",
    "story_page_layer", "dialogue_layer", "bag_layer", "ending_layer",
    "ending_book_layer", "toast",  "item_notice_layer"};

struct Layer {
  bool visible = false;
  std::uint64_t revision = 0;
};

struct BackgroundLayer : Layer {};

// The sheets the game cuts its pictures from: large, and slow to read, so a window may read
// them ahead of the first screen that shows one.
inline constexpr std::string_view LOCATION_SHEET = "environments/location_atlas.png";
inline constexpr std::string_view SUPPLY_SHEET = "items/supply_atlas.png";
inline constexpr std::string_view PICTURE_SHEETS[] = {LOCATION_SHEET, SUPPLY_SHEET};

struct PictureRegion {
  std::string file;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRegion&) const = default;
};

struct NpcPanel {
  std::vector<Button> tabs;
  std::string portrait;
  std::string portrait_tooltip;
  std::string npc_name_label;
  std::string relation_label;
  std::string npc_quote_label;
  Button task_button;
  std::string quest_label;
  std::string deadline_label;
};

struct GameLayer : Layer {
  std::string day_label, time_label, survival_overview_label;
  std::vector<std::pair<std::string, std::string>> stat_labels;  // stat key → label
  std::string coin_label;
  std::string location_title, location_hint, location_scene_caption;
  std::optional<PictureRegion> location_picture;
  std::vector<Button> map_buttons;     // press: LocationPress
  std::vector<Button> action_buttons;  // press: ActionPress
  std::vector<Button> side_buttons;
  Button pause_button;
  std::optional<NpcPanel> npc;         // desktop only
  std::vector<Button> bottom_nav;      // phones only
};

struct MenuLayer : Layer {
  std::string emblem, title, subtitle, tagline;
  // start, continue, ending collection, archive, relic cabinet, growth, tutorial, privacy, settings
  std::vector<Button> buttons;
  std::string memory_label;
  // Said under the buttons while it is not empty: this copy of the game plays without saving.
  std::string notice;
};

// `count` consecutive modal choices set side by side, `per_row` to a row.
struct ChoiceGroup {
  std::size_t count = 0;
  int per_row = 1;
  std::string label;  // a settings row's name and value, said above its choices
};

struct ModalLayer : Layer {
  std::string modal_title, modal_text;
  std::vector<Button> modal_choices;
  // Groups from the first choice on; choices past the groups stand one to a row.
  std::vector<ChoiceGroup> choice_groups;
  std::int64_t unlock_at_ms = 0;  // choices take no input before this
  // A line that types at the chosen speed, under the settings screen's text speed row.
  std::string sample_text;
  std::size_t sample_visible_chars = 0, sample_total_chars = 0;
};

struct StoryPageLayer : Layer {
  std::string story_page_title, story_page_text;
  std::size_t visible_chars = 0, total_chars = 0;
  std::string story_page_indicator;
  Button story_page_previous, story_page_next;
  std::string finish_action;
};

struct DialogueLayer : Layer {
  std::string dialogue_id, speaker, name_color, portrait, mood, text;
  std::size_t visible_chars = 0, total_chars = 0;
  std::vector<Button> buttons;
};

struct BagSlot {
  std::string name, text;
  int count = 0;
  PictureRegion icon;
  std::string tooltip;
};

struct BagLayer : Layer {
  std::vector<BagSlot> slots;
  std::string bag_text;
  std::optional<Button> bag_use_button;
  std::string bag_selected_item;
  Button bag_close{std::string(content::text(tx::bag::close)), true, {}, Command::CloseBag};
};

struct EndingLayer : Layer {
  std::string heading, picture, text;
  Button button;
};

struct LongTextLayer : Layer {
  std::string ending_book_title, ending_book_text;
  Button ending_book_close;
};

struct ToastLayer : Layer {
  std::string text;
  std::int64_t shown_at_ms = 0;
};

struct ItemNoticeLayer : Layer {
  std::string item_notice_name, item_notice_count;
  PictureRegion item_notice_icon;
  Button item_notice_button;
};

// The keyboard's and the pad's one focus ring: the layer it stands on and the button, as an
// index into that layer's focus order (see focus_order), NO_FOCUS while it rests on the layer
// itself (a dialogue, where Enter reads on). Hidden until the first move by key or pad; a
// pointer press hides it again.
struct FocusRing {
  std::optional<LayerId> layer;
  std::size_t index = 0;
  bool shown = false;
  std::uint64_t revision = 0;
};

// What is to be read aloud, in order. An utterance that interrupts cuts off whatever is
// still being said; the others wait their turn. Consumers keep their own place by serial:
// `first_serial` is the serial of utterances.front(), and the list keeps only the newest.
struct Utterance {
  std::string text;  // plain text, markup removed
  bool interrupts = true;
};
struct SpeechQueue {
  bool enabled = false;
  std::uint64_t first_serial = 0;
  std::vector<Utterance> utterances;
  std::uint64_t next_serial() const { return first_serial + utterances.size(); }
};

// What the window draws every layer with: the player's text size and motion.
struct ViewSettings {
  int text_scale = 100;
  bool reduced_motion = false;
  bool fullscreen = false;
  std::uint64_t revision = 0;
};

// Append-only; the generation changes when the log is cleared so the view can append.
struct StoryLog {
  std::uint64_t generation = 0;
  std::vector<std::string> entries;
};

struct ScreenModel {
  BackgroundLayer background;
  GameLayer game;
  MenuLayer menu;
  ModalLayer modal;
  StoryPageLayer story;
  DialogueLayer dialogue;
  BagLayer bag;
  EndingLayer ending;
  LongTextLayer long_text;
  ToastLayer toast;
  ItemNoticeLayer item_notice;

  StoryLog story_log;
  std::string latest_feedback_text;
  // Every text passed to the log since the program started, oldest first.
  std::vector<std::string> feedback_messages;
  std::size_t item_notice_queue = 0;

  FocusRing focus;
  SpeechQueue speech;
  ViewSettings view;

  const Layer& layer(LayerId id) const;
  Layer& layer(LayerId id);
  // The topmost visible layer that takes input (the toast never does), if any.
  std::optional<LayerId> top_input_layer() const;
};

inline constexpr std::int64_t TOAST_MS = 1610;

}  // namespace greylamp
