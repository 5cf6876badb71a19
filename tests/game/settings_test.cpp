// The settings file, the settings screen and each setting put into effect, through the
// controller on the fake platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "runner.h"
#include "content/content.h"
#include "game_fixture.h"
#include "persistence/save_file.h"
#include "settings/settings.h"

namespace greylamp {
namespace {

// Keeps a flag of its own, so a test that does not care whether the text was readable can leave
// the second argument out.
Settings read(const std::string& text, bool* readable = nullptr) {
  bool ok = false;
  Settings s = settings_from_text(text, &ok);
  if (readable) *readable = ok;
  return s;
}

TEST(SettingsFile, AnEmptyObjectIsTheGameAsItPlaysToday) {
  bool readable = false;
  const Settings s = read("{}", &readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(s, Settings{});
  EXPECT_EQ(s.text_speed, 42);
  EXPECT_EQ(s.auto_forward_s, 1.0);
  EXPECT_FALSE(s.window);
}

// Text speed keeps 0 as a value of its own: -5 becomes 0, but 3 is raised to 10 and 999 lowered to
// 200. Fractions are rounded, 63.6 to 64. Volumes snap to tens, 44 to 40 and 45 to 50. A text
// scale of 120 goes to 115, which is 5 away, and not to 130, which is 10 away. Each row names one
// or two keys, and the others must keep their defaults.
TEST(SettingsFile, BadValuesAreClamped) {
  struct Case {
    const char* text;
    int text_speed;
    double auto_forward_s;
    int music, ambience, scale;
  };
  const Case cases[] = {
      {R"({"text_speed": 0})", 0, 1.0, 100, 100, 100},
      {R"({"text_speed": 3})", 10, 1.0, 100, 100, 100},
      {R"({"text_speed": -5})", 0, 1.0, 100, 100, 100},
      {R"({"text_speed": 999})", 200, 1.0, 100, 100, 100},
      {R"({"text_speed": 63.6})", 64, 1.0, 100, 100, 100},
      {R"({"auto_forward_s": 0})", 42, 0.3, 100, 100, 100},
      {R"({"auto_forward_s": 60})", 42, 5.0, 100, 100, 100},
      {R"({"auto_forward_s": 2.5})", 42, 2.5, 100, 100, 100},
      {R"({"music_volume": 44, "ambience_volume": 45})", 42, 1.0, 40, 50, 100},
      {R"({"music_volume": -20, "ambience_volume": 1e300})", 42, 1.0, 0, 100, 100},
      {R"({"text_scale": 120})", 42, 1.0, 100, 100, 115},
      {R"({"text_scale": 10})", 42, 1.0, 100, 100, 100},
      {R"({"text_scale": 500})", 42, 1.0, 100, 100, 130},
  };
  for (const Case& c : cases) {
    bool readable = false;
    const Settings s = read(c.text, &readable);
    // A value out of range is no damage: the file still counts as readable, so it is not set aside
    // at start-up.
    EXPECT_TRUE(readable) << c.text;
    EXPECT_EQ(s.text_speed, c.text_speed) << c.text;
    EXPECT_DOUBLE_EQ(s.auto_forward_s, c.auto_forward_s) << c.text;
    EXPECT_EQ(s.music_volume, c.music) << c.text;
    EXPECT_EQ(s.ambience_volume, c.ambience) << c.text;
    EXPECT_EQ(s.text_scale, c.scale) << c.text;
  }
}

// Nothing is converted between types: 0 is not taken for false, nor 1 for true. A window with one
// bad field is dropped whole, not filled in with the three good ones.
TEST(SettingsFile, WrongTypesAndUnknownLanguagesTakeTheDefault) {
  const Settings s = read(R"({"text_speed": "fast", "auto_forward_s": null, "music_volume": [50],
      "sound_enabled": 0, "fullscreen": "yes", "reduced_motion": {}, "text_scale": true,
      "self_voicing": 1, "language": "tlh", "window": {"x": 1, "y": 2, "w": "wide", "h": 4}})");
  Settings expected;
  EXPECT_EQ(s, expected);
  EXPECT_EQ(read(R"({"language": 7})").language, "zh");
}

// Keys the game does not know are carried along in unknown and written out again, so saving a
// change does not strip what something else put in the file.
TEST(SettingsFile, UnknownKeysAndTheWindowSurviveARoundTrip) {
  const std::string text = R"({"text_speed": 80, "later_key": {"a": [1, 2]}, "fullscreen": true,
      "window": {"x": -10, "y": 20, "w": 1280, "h": 800}, "zz": "kept"})";
  const Settings first = read(text);
  EXPECT_EQ(first.unknown.size(), 2u);
  ASSERT_TRUE(first.window);
  // A negative position is kept as it is, with no clamping to 0.
  EXPECT_EQ(*first.window, (WindowPlace{-10, 20, 1280, 800}));
  bool readable = false;
  const Settings again = read(settings_to_text(first), &readable);
  EXPECT_TRUE(readable);
  // Equality covers the unknown keys and the window too, so a loss on either the way out or the
  // way in shows here.
  EXPECT_EQ(again, first);
  EXPECT_EQ(settings_to_json(again)["later_key"]["a"][1], 2);
}

// Valid JSON is not enough, the top level must be an object: an array, a number and a string are
// refused, and so are 200 nested arrays. The text cut off after a speed of 80 gives plain
// defaults, not the part that could be read.
TEST(SettingsFile, DamagedFilesAreUnreadableAndGiveDefaults) {
  for (const std::string& text : std::vector<std::string>{"", "not json", "[1, 2]", "42", "\"text\"", "{\"text_speed\": 80",
                                 std::string(200, '[') + std::string(200, ']')}) {
    // Starts as true, so the false expected below has to come from the call.
    bool readable = true;
    EXPECT_EQ(read(text, &readable), Settings{}) << text;
    EXPECT_FALSE(readable) << text;
  }
}

using testing::Game;

// Reads from the configuration folder, which is separate from the folder holding saves and the
// record.
std::string config_text(FakePlatform& p, std::string_view name = SETTINGS_FILE) {
  return p.config().read_text(std::string(name), SETTINGS_FILE_MAX_BYTES).text;
}

// A game whose configuration folder holds this settings text before it starts.
struct Configured {
  // Declared before the game, which is built on it, so it is also destroyed after the game.
  FakePlatform platform;
  // Optional so that the controller can be made in the constructor's body, once the settings file
  // is in place.
  std::optional<GameController> game;
  explicit Configured(const std::string& text, bool mobile = false) : platform({}, mobile) {
    platform.config().write_text_atomic(std::string(SETTINGS_FILE), text);
    game.emplace(platform);
    game->startup();
  }
};

// Rows are looked up by the start of their label because the rest changes with the current value.
// The result is null when no row matches, and otherwise points into the modal passed in.
const ChoiceGroup* row_starting(const ModalLayer& m, const std::string& prefix) {
  for (const ChoiceGroup& g : m.choice_groups)
    if (g.label.rfind(prefix, 0) == 0) return &g;
  return nullptr;
}

TEST(SettingsStartUp, NoFileIsAFirstStartThatSaysAndWritesNothing) {
  Game g;
  g.frames(0.5);
  EXPECT_EQ(g.game.settings(), Settings{});
  EXPECT_FALSE(g.s().toast.visible);
  // The empty prefix lists whatever is there, so this covers backups and files set aside as well
  // as the settings file.
  EXPECT_TRUE(g.platform.config().list_files("").empty());
  EXPECT_EQ(g.s().view.text_scale, 100);
  EXPECT_FALSE(g.s().speech.enabled);
}

TEST(SettingsStartUp, ADamagedFileGivesTheDefaultsIsSetAsideAndIsToldOnce) {
  FakePlatform platform;
  MetaProgress meta;
  meta.residual_memories = 77;
  platform.write_text_atomic(META_FILE, meta_to_text(meta));
  platform.config().write_text_atomic(std::string(SETTINGS_FILE), "{\"text_speed\": 8");
  {
    // The inner scope ends the first controller before the second one starts on the same platform,
    // as two launches in a row would.
    GameController game(platform);
    game.startup();
    game.tick(1.0 / 60);
    EXPECT_EQ(game.settings(), Settings{});
    // The record lies in the other folder and must load as usual although the settings are broken.
    EXPECT_EQ(game.meta().residual_memories, 77);
    const auto aside = platform.config().list_files(std::string(SETTINGS_FILE) + ".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged bytes are kept unaltered under the new name, and the toast gives that name so
    // the player can find them.
    EXPECT_EQ(config_text(platform, aside[0]), "{\"text_speed\": 8");
    EXPECT_EQ(game.screen().toast.text, content::fill(tx::settings::notices::damaged, {{"file", aside[0]}}));
  }
  // The record was not touched, and the next start has nothing to tell.
  EXPECT_EQ(platform.read_text(META_FILE, 1 << 20).text, meta_to_text(meta));
  GameController again(platform);
  again.startup();
  again.tick(1.0 / 60);
  EXPECT_FALSE(again.screen().toast.visible);
}

// The reverse of the test before: here the record is cut short, and the settings must neither be
// reset nor rewritten nor set aside.
TEST(SettingsStartUp, ADamagedRecordLeavesTheSettingsAsTheyWere) {
  FakePlatform platform;
  platform.write_text_atomic(META_FILE, "{\"residual_memories\": 1");
  const std::string kept = R"({"text_speed": 84, "fullscreen": true})";
  platform.config().write_text_atomic(std::string(SETTINGS_FILE), kept);
  GameController game(platform);
  game.startup();
  game.tick(1.0 / 60);
  EXPECT_EQ(game.settings().text_speed, 84);
  EXPECT_TRUE(game.screen().view.fullscreen);
  EXPECT_EQ(config_text(platform), kept);
  EXPECT_TRUE(platform.config().list_files(std::string(SETTINGS_FILE) + ".damaged-").empty());
}

TEST(SettingsStartUp, EachSettingIsInEffectFromTheFirstFrame) {
  Configured c(R"({"sound_enabled": false, "reduced_motion": true, "text_scale": 115, "self_voicing": true,
                   "music_volume": 50, "fullscreen": true})");
  // Looked at straight after startup with no tick in between, so a setting applied only on the
  // first frame would fail.
  const ScreenModel& s = c.game->screen();
  EXPECT_FALSE(c.game->sound_enabled());
  EXPECT_TRUE(c.platform.music.paused);
  EXPECT_TRUE(c.platform.ambience.paused);
  // Sound that is off pauses the players and leaves the volume worked out all the same. Half
  // volume adds 20 * log10(0.5), about -6.02 dB, to the base level.
  EXPECT_NEAR(c.platform.music.volume_db, MUSIC_DB + 20 * std::log10(0.5), 1e-9);
  EXPECT_TRUE(s.view.reduced_motion);
  EXPECT_TRUE(s.view.fullscreen);
  EXPECT_EQ(s.view.text_scale, 115);
  EXPECT_TRUE(s.speech.enabled);
  // Found by its command and not by its text, since the text is what changes with the setting and
  // is checked next.
  const auto sound_button = std::find_if(s.game.side_buttons.begin(), s.game.side_buttons.end(), [](const Button& b) {
    return std::get_if<Command>(&b.press) && std::get<Command>(b.press) == Command::ToggleAudio;
  });
  ASSERT_NE(sound_button, s.game.side_buttons.end());
  EXPECT_EQ(sound_button->text, content::text(tx::sound::off_button));
  // A phone has no window to fill the screen with.
  Configured phone(R"({"fullscreen": true})", true);
  EXPECT_FALSE(phone.game->screen().view.fullscreen);
}

TEST(SettingsApply, EachChangeTakesEffectAndIsWrittenKeepingThePreviousFile) {
  Game g;
  // Remembered so that the test can tell that the view was marked as changed, not merely given a
  // new scale.
  const std::uint64_t revision = g.s().view.revision;
  Settings s = g.game.settings();
  s.text_scale = 130;
  s.self_voicing = true;
  s.unknown["from_later"] = "kept";
  // Applying does both jobs in one call: the screen model changes and the file is written, with no
  // frame run in between.
  g.game.apply_settings(s);
  EXPECT_EQ(g.s().view.text_scale, 130);
  EXPECT_GT(g.s().view.revision, revision);
  EXPECT_TRUE(g.s().speech.enabled);
  const std::string first = config_text(g.platform);
  EXPECT_NE(first.find("\"from_later\": \"kept\""), std::string::npos);
  s.text_scale = 100;
  s.ambience_volume = 0;
  g.game.apply_settings(s);
  // The second write moved the file of the first into the backup, byte for byte.
  EXPECT_EQ(config_text(g.platform, SETTINGS_BACKUP), first);
  // Volume 0 is silence as the logarithm gives it: 20 * log10(0) is minus infinity. The player is
  // turned down but keeps running, unlike with the sound switched off.
  EXPECT_EQ(g.platform.ambience.volume_db, -INFINITY);
  EXPECT_TRUE(g.platform.ambience.running);
  bool readable = false;
  // What was written reads back as exactly what is in effect, the unknown key included.
  EXPECT_EQ(settings_from_text(config_text(g.platform), &readable), g.game.settings());
  EXPECT_TRUE(readable);
  // A value no file could hold is held to what one could.
  s.text_speed = 7;
  g.game.apply_settings(s);
  EXPECT_EQ(g.game.settings().text_speed, 10);
}

TEST(SettingsApply, AReadOnlyFolderKeepsThemForThisLaunchAndSaysSoOnce) {
  Game g;
  g.platform.read_only = true;
  Settings s = g.game.settings();
  s.text_speed = 84;
  g.game.apply_settings(s);
  EXPECT_EQ(g.s().toast.text, content::text(tx::settings::notices::write_failed));
  EXPECT_EQ(g.game.settings().text_speed, 84);
  // Three seconds let the first toast run out. Without them the check below could not tell an old
  // notice from a repeated one.
  g.frames(3);
  s.text_speed = 21;
  g.game.apply_settings(s);
  EXPECT_FALSE(g.s().toast.visible);
  EXPECT_EQ(g.game.settings().text_speed, 21);
}

TEST(SettingsApply, ACopyOnAFolderAnotherHoldsWritesNoSettings) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / "greylamp-settings-held-elsewhere";
  fs::remove_all(dir);
  // The holder lives to the end of the test, so the folder stays taken for the whole life of the
  // second platform.
  FakePlatform holder(dir);
  ASSERT_TRUE(holder.lock_data_folder());
  {
    FakePlatform second(dir);
    EXPECT_FALSE(second.lock_data_folder());
    GameController game(second);
    game.startup();
    Settings s;
    s.text_speed = 84;
    game.apply_settings(s);
    game.press(game.screen().menu.buttons[0]);  // nothing it does writes either
    // The change still holds in memory; being without the lock keeps it off the disk, not out of
    // the game.
    EXPECT_EQ(game.settings().text_speed, 84);
  }
  EXPECT_FALSE(fs::exists(dir / SETTINGS_FILE));
  fs::remove_all(dir);
}

// The settings screen, opened and pressed as a player does.
struct SettingsScreen : Game {
  explicit SettingsScreen(bool mobile = false) : Game(mobile) {}
  void open_from_menu() {
    for (const Button& b : s().menu.buttons)
      if (b.text == content::text(tx::settings::menu_button)) {
        // ASSERT_TRUE returns from this helper alone, so a test calling it goes on after a failure
        // and has to notice the wrong modal itself.
        ASSERT_TRUE(game.press(b));
        return;
      }
    FAIL() << "no settings button on the menu";
  }
  // Finds a choice by its exact label, which works because no two choices share one. The pointer
  // leads into the live modal, so it should be fetched again after a press.
  const Button* choice(const std::string& label) const {
    for (const Button& b : s().modal.modal_choices)
      if (b.text == label) return &b;
    return nullptr;
  }
};

TEST(SettingsScreenTest, OneRowASettingEveryChoiceItsOwnLabelTheCurrentOneMarked) {
  SettingsScreen g;
  g.open_from_menu();
  const ModalLayer& m = g.s().modal;
  EXPECT_EQ(m.modal_title, content::text(tx::settings::title));
  std::set<std::string> labels;
  // insert reports false for a label already in the set, so a duplicate is caught and named.
  for (const Button& b : m.modal_choices) EXPECT_TRUE(labels.insert(b.text).second) << b.text;
  std::size_t grouped = 0;
  for (const ChoiceGroup& row : m.choice_groups) {
    EXPECT_FALSE(row.label.empty());
    grouped += row.count;
  }
  EXPECT_EQ(m.choice_groups.size(), 9u);
  // The rows' counts must add up to all the choices but one; a choice left out of its row, or
  // counted twice, would break the sum.
  EXPECT_EQ(grouped + 1, m.modal_choices.size());  // the close choice stands alone
  for (content::TextId id : {tx::settings::text_speed::design, tx::settings::auto_forward::one,
                             tx::settings::sound::on, tx::settings::display::window, tx::settings::motion::full,
                             tx::settings::voicing::off}) {
    const Button* b = g.choice(std::string(content::text(id)));
    ASSERT_TRUE(b) << content::text(id);
    EXPECT_EQ(b->tone, Tone::Current) << content::text(id);
  }
  EXPECT_EQ(g.choice(content::fill(tx::settings::text_scale::choice, {{"scale", 100}}))->tone, Tone::Current);
  // The counterpart to the checks above: if every choice were marked as current, those would pass
  // and this one would fail.
  EXPECT_EQ(g.choice(std::string(content::text(tx::settings::text_speed::fast)))->tone, Tone::Plain);
  // No window on a phone, so no row for it.
  SettingsScreen phone(true);
  phone.open_from_menu();
  EXPECT_FALSE(row_starting(phone.s().modal, "显示"));
  EXPECT_EQ(phone.s().modal.choice_groups.size(), 8u);
}

TEST(SettingsScreenTest, APressChangesTheSettingAndTheRowAndTakesTheNextPressAtOnce) {
  SettingsScreen g;
  g.open_from_menu();
  g.choose(std::string(content::text(tx::settings::motion::reduced)));
  EXPECT_TRUE(g.game.settings().reduced_motion);
  EXPECT_TRUE(g.s().view.reduced_motion);
  EXPECT_EQ(row_starting(g.s().modal, "动态")->label, content::text(tx::settings::motion::row_reduced));
  EXPECT_EQ(g.choice(std::string(content::text(tx::settings::motion::reduced)))->tone, Tone::Current);
  const Button* down = g.choice(std::string(content::text(tx::settings::music::down)));
  ASSERT_TRUE(down && down->enabled);
  // Pressed with no frames in between, to show that the change just made did not lock the screen
  // again. The button is copied first because down points into the choices that the press acts on.
  ASSERT_TRUE(g.game.press(Button(*down)));
  // One step down is 10, from the default of 100.
  EXPECT_EQ(g.game.settings().music_volume, 90);
  EXPECT_EQ(row_starting(g.s().modal, "音乐音量")->label, content::fill(tx::settings::music::row, {{"volume", 90}}));
  EXPECT_NE(config_text(g.platform).find("\"music_volume\": 90"), std::string::npos);
}

TEST(SettingsScreenTest, TheSampleTypesAtTheChosenSpeedAndStartsOverWhenItChanges) {
  SettingsScreen g;
  g.open_from_menu();
  // A reference to the live modal, so the counts read below follow the game without being fetched
  // again.
  const ModalLayer& m = g.s().modal;
  EXPECT_EQ(m.sample_text, content::text(tx::settings::sample));
  EXPECT_EQ(m.sample_visible_chars, 0u);
  g.frames(0.35);
  const std::size_t at_design = m.sample_visible_chars;
  EXPECT_GT(at_design, 0u);
  // Still typing at this point: a sample already complete would make the comparison of speeds
  // worthless.
  EXPECT_LT(at_design, m.sample_total_chars);
  g.choose(std::string(content::text(tx::settings::text_speed::slow)));
  EXPECT_EQ(m.sample_visible_chars, 0u);
  g.frames(0.35);  // choose waited 0.35 s already: as long again at half the speed
  EXPECT_LT(m.sample_visible_chars, at_design);
  EXPECT_GT(m.sample_visible_chars, 0u);
  g.choose(std::string(content::text(tx::settings::text_speed::instant)));
  // The whole sample stands there at once, before another frame has run.
  EXPECT_EQ(m.sample_visible_chars, m.sample_total_chars);
}

TEST(SettingsScreenTest, EscAndBackCloseItToTheMenuItWasOpenedFrom) {
  SettingsScreen g;
  g.open_from_menu();
  g.frames(0.35);
  g.game.key(Key::Escape);
  EXPECT_FALSE(g.s().modal.visible);
  EXPECT_EQ(g.s().top_input_layer(), LayerId::Menu);

  g.start(std::string(tx::difficulties::survival::key));
  g.game.key(Key::Escape);  // the pause menu
  ASSERT_EQ(g.s().modal.modal_title, content::text(tx::menu::pause::title));
  g.choose(std::string(content::text(tx::settings::menu_button)));
  // The settings replace the pause menu in the same modal, so the game has to remember which
  // screen to return to.
  EXPECT_EQ(g.s().modal.modal_title, content::text(tx::settings::title));
  g.frames(0.35);
  g.game.key(Key::Escape);
  // Escape goes back one step, to the pause menu and not straight into the run. The back call
  // below must do the same.
  EXPECT_EQ(g.s().modal.modal_title, content::text(tx::menu::pause::title));
  g.choose(std::string(content::text(tx::settings::menu_button)));
  g.game.back();
  EXPECT_EQ(g.s().modal.modal_title, content::text(tx::menu::pause::title));
  // The pause menu uses the same modal, so a sample left behind would show up on it.
  EXPECT_TRUE(g.s().modal.sample_text.empty());
}

TEST(SettingsScreenTest, TheReadAloudRowSaysWhenNoSpeechEngineAnswered) {
  SettingsScreen g;
  g.game.set_speech_engine(false);
  g.open_from_menu();
  const ChoiceGroup* row = row_starting(g.s().modal, "朗读");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->label, content::text(tx::settings::voicing::row_no_engine));
  // It can still be turned on: an engine may answer later, and the game plays on silently.
  g.choose(std::string(content::text(tx::settings::voicing::on)));
  // The setting follows the player's choice and not the engine's state.
  EXPECT_TRUE(g.s().speech.enabled);
}

TEST(SettingsScreenTest, AnEngineThatAnswersLateIsToldOnTheOpenScreen) {
  SettingsScreen g;
  g.open_from_menu();
  g.game.set_speech_engine(false);  // the window's engine gave up while the screen was open
  // Looked up after the engine's answer: the open screen must have renewed its label by itself,
  // with no press or reopening.
  const ChoiceGroup* row = row_starting(g.s().modal, "朗读");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->label, content::text(tx::settings::voicing::row_no_engine));
}

TEST(SettingsDriver, TheSettingsCommandTakesTheSectionsKeysAndWritesToTheConfigFolder) {
  namespace fs = std::filesystem;
  const auto root = fs::temp_directory_path() / "greylamp-settings-driver";
  fs::remove_all(root);
  // Just the data folder is made here; the configuration folder must come into being when the
  // settings are first written.
  fs::create_directories(root / "data");
  RunnerOptions options;
  options.data_dir = root / "data";
  options.config_dir = root / "config";
  ScriptRunner runner(options);
  std::ostringstream out;
  std::string why;
  EXPECT_EQ(runner.run_line(R"({"settings": {"text_speed": 84, "self_voicing": true}})", out, why), 0) << why;
  EXPECT_EQ(runner.game().settings().text_speed, 84);
  EXPECT_TRUE(fs::exists(root / "config" / SETTINGS_FILE));
  EXPECT_FALSE(fs::exists(root / "data" / SETTINGS_FILE));
  // An unknown key, a window and a value that is no object are all refused with status 2. The
  // window is a key the settings file knows, but the command does not accept it.
  for (const char* line : {R"({"settings": {"volume": 5}})", R"({"settings": {"window": {"x": 1}}})",
                           R"({"settings": 3})"}) {
    // Emptied each time, so that a message from the line before cannot pass for this one's.
    why.clear();
    EXPECT_EQ(runner.run_line(line, out, why), 2) << line;
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(runner.run_line(R"({"restart": {}})", out, why), 0);
  // Asked of the runner again, since a restart makes a new controller; the 84 can only have come
  // back from the file.
  EXPECT_EQ(runner.game().settings().text_speed, 84);
  fs::remove_all(root);
}

}  // namespace
}  // namespace greylamp
