// The settings file, the settings screen and each setting put into effect, through the
// controller on the fake platform.
#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.h"
#include "settings/settings.h"

namespace greylamp {
namespace {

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
    EXPECT_TRUE(readable) << c.text;
    EXPECT_EQ(s.text_speed, c.text_speed) << c.text;
    EXPECT_DOUBLE_EQ(s.auto_forward_s, c.auto_forward_s) << c.text;
    EXPECT_EQ(s.music_volume, c.music) << c.text;
    EXPECT_EQ(s.ambience_volume, c.ambience) << c.text;
    EXPECT_EQ(s.text_scale, c.scale) << c.text;
  }
}

TEST(SettingsFile, WrongTypesAndUnknownLanguagesTakeTheDefault) {
  const Settings s = read(R"({"text_speed": "fast", "auto_forward_s": null, "music_volume": [50],
      "sound_enabled": 0, "fullscreen": "yes", "reduced_motion": {}, "text_scale": true,
      "self_voicing": 1, "language": "tlh", "window": {"x": 1, "y": 2, "w": "wide", "h": 4}})");
  Settings expected;
  EXPECT_EQ(s, expected);
  EXPECT_EQ(read(R"({"language": 7})").language, "zh");
}

TEST(SettingsFile, UnknownKeysAndTheWindowSurviveARoundTrip) {
  const std::string text = R"({"text_speed": 80, "later_key": {"a": [1, 2]}, "fullscreen": true,
      "window": {"x": -10, "y": 20, "w": 1280, "h": 800}, "zz": "kept"})";
  const Settings first = read(text);
  EXPECT_EQ(first.unknown.size(), 2u);
  ASSERT_TRUE(first.window);
  EXPECT_EQ(*first.window, (WindowPlace{-10, 20, 1280, 800}));
  bool readable = false;
  const Settings again = read(settings_to_text(first), &readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(again, first);
  EXPECT_EQ(settings_to_json(again)["later_key"]["a"][1], 2);
}

TEST(SettingsFile, DamagedFilesAreUnreadableAndGiveDefaults) {
  for (const std::string& text : std::vector<std::string>{"", "not json", "[1, 2]", "42", "\"text\"", "{\"text_speed\": 80",
                                 std::string(200, '[') + std::string(200, ']')}) {
    bool readable = true;
    EXPECT_EQ(read(text, &readable), Settings{}) << text;
    EXPECT_FALSE(readable) << text;
  }
}

}  // namespace
}  // namespace greylamp
