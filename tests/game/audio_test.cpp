// The ambience synthesiser, and what the game asks of the music and the ambience.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "audio/ambience.h"
#include "audio/sound.h"
#include "game_fixture.h"

namespace greylamp {
namespace {

using testing::Game;

// Asks the synthesiser for its frames in pieces, as the game does frame by frame, and joins them
// into one run of sound. The last piece is cut to what remains, so total need not be a multiple of
// batch. A batch of zero would never advance the loop.
std::vector<StereoFrame> play(AmbienceSynth& synth, std::size_t batch, std::size_t total) {
  std::vector<StereoFrame> out(total);
  for (std::size_t at = 0; at < total; at += batch)
    synth.fill(std::span(out.data() + at, std::min(batch, total - at)));
  return out;
}

// Plays 40 whole cycles and compares each frame with the one a cycle later. At 22050 frames a
// second, 525 frames last 1/42 of a second.
TEST(AmbienceSynth, TheHumComesRoundEvery525Frames) {
  AmbienceSynth synth(7);
  const auto s = play(synth, 368, 525 * 40);
  // std::remainder measures the distance to the nearest multiple of a full turn, so a phase just
  // under 2π passes as well as one just over 0.
  EXPECT_NEAR(std::remainder(synth.phase(), 2 * std::numbers::pi), 0.0, 1e-9);
  // A cycle apart only the air (and a crackle) can differ: at most twice its level.
  for (std::size_t i = 0; i + 525 < s.size(); ++i) {
    if (i % 368 == 0 || (i + 525) % 368 == 0) continue;  // a batch's first frame may crackle
    ASSERT_LE(std::abs(s[i].left - s[i + 525].left), 2 * AIR_LEVEL + 1e-6) << i;
  }
}

TEST(AmbienceSynth, SamplesStayWithinTheirLevelsAndCrackleOnlyWhereTried) {
  // Batch sizes as frames of different lengths ask for them, and one longer than the gap.
  for (const std::size_t batch : {std::size_t(1), std::size_t(368), std::size_t(3701), std::size_t(11025)}) {
    AmbienceSynth synth(batch);
    const auto s = play(synth, batch, 400'000);
    int crackles = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      ASSERT_EQ(s[i].left, s[i].right) << i;
      ASSERT_LE(std::abs(s[i].left), 0.047f) << "batch " << batch << " frame " << i;
      // Tries are counted from the start of each batch, not of the stream. With a batch of 1 every
      // frame is a try and the lower ceiling is never tested; the longer batches cover it.
      const bool tried = (i % batch) % PAPER_EVERY == 0;
      if (!tried) {
        ASSERT_LE(std::abs(s[i].left), 0.022f) << "batch " << batch << " frame " << i;
      }
      if (std::abs(s[i].left) > 0.022f) ++crackles;
    }
    EXPECT_GT(crackles, 0) << "batch " << batch;
  }
}

// The bytes are compared, so the same seed must give identical samples and not merely close ones.
// The third synthesiser shows that the seed really matters.
TEST(AmbienceSynth, ASeedAlwaysSoundsTheSame) {
  AmbienceSynth a(42), b(42), c(43);
  const auto sa = play(a, 368, 20'000), sb = play(b, 368, 20'000), sc = play(c, 368, 20'000);
  EXPECT_EQ(0, std::memcmp(sa.data(), sb.data(), sa.size() * sizeof(StereoFrame)));
  EXPECT_NE(0, std::memcmp(sa.data(), sc.data(), sa.size() * sizeof(StereoFrame)));
}

// The capacity of 11025 frames is half a second at 22050 a second.
TEST(Sound, StartUpPlaysTheMusicAndTheAmbience) {
  Game g;
  const auto& m = g.platform.music;
  const auto& a = g.platform.ambience;
  EXPECT_EQ(m.file, MUSIC_FILE);
  EXPECT_TRUE(m.loaded && m.playing && !m.paused);
  EXPECT_EQ(m.volume_db, -16.0);
  EXPECT_EQ(m.starts, 1);
  EXPECT_TRUE(a.running && !a.paused);
  EXPECT_EQ(a.rate, 22050);
  EXPECT_EQ(a.capacity, 11025u);
  EXPECT_EQ(a.volume_db, -20.0);
  EXPECT_TRUE(g.platform.warnings.empty());
}

// The first frame finds an empty buffer and fills all 11025 places. After that a sixtieth of a
// second frees 367 or 368 whole frames, and the game must top up exactly those.
TEST(Sound, EachFrameFillsExactlyWhatTheStreamTakes) {
  Game g;
  auto& a = g.platform.ambience;
  g.frames(1.0 / 60);
  EXPECT_EQ(a.frames_generated, 11025u);  // the empty buffer, whole
  for (int i = 0; i < 120; ++i) {
    const auto before = a.frames_generated;
    g.frames(1.0 / 60);
    EXPECT_EQ(g.platform.ambience_frames_free(), 0u);  // full again
    // Exactly what played since the last frame: 22050 / 60 is 367.5.
    EXPECT_GE(a.frames_generated - before, 367u);
    EXPECT_LE(a.frames_generated - before, 368u);
  }
}

struct MusicCase {
  const char* name;
  const char* bytes;  // nullptr: no file
  const char* warning;
};

// Both failures must end the same way: one warning, no music start, and the ambience still filling
// its buffer.
TEST(Sound, AMissingOrUnreadableTrackIsOneWarningAndTheAmbiencePlays) {
  const MusicCase cases[] = {
      {"missing", nullptr, "未找到背景音乐：audio/dark_fairy_tale_folk_loop.wav"},
      {"unreadable", "not a wave file at all", "背景音乐加载失败：audio/dark_fairy_tale_folk_loop.wav"},
  };
  for (const auto& c : cases) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string("greylamp-music-") + c.name);
    // Cleared first, because an earlier run that stopped midway may have left a track that the
    // "missing" row must not find.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "audio");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the controller looks for the track.
    if (c.bytes) std::ofstream(dir / MUSIC_FILE) << c.bytes;
    FakePlatform platform;
    platform.asset_dir = dir;
    {
      // The controller lives in an inner block, so it is destroyed before its asset folder is
      // deleted.
      GameController game(platform);
      game.startup();
      EXPECT_EQ(platform.warnings, std::vector<std::string>{c.warning}) << c.name;
      EXPECT_FALSE(platform.music.playing) << c.name;
      EXPECT_EQ(platform.music.starts, 0) << c.name;
      game.restart_bgm();  // the loop has nothing to play
      EXPECT_EQ(platform.music.starts, 0) << c.name;
      EXPECT_TRUE(platform.ambience.running) << c.name;
      platform.advance_usec(16667);
      game.tick(1.0 / 60);
      EXPECT_EQ(platform.ambience.frames_generated, 11025u) << c.name;
    }
    std::filesystem::remove_all(dir);
  }
}

// The platform outlives the controller here, which lets the test look at what the destructor left
// and then report the end of the music. The start count stays at the 1 from startup.
TEST(Sound, TeardownStopsBothAndLetsTheLoopGo) {
  FakePlatform platform;
  {
    GameController game(platform);
    game.startup();
  }
  EXPECT_FALSE(platform.music.loaded || platform.music.playing);
  EXPECT_FALSE(platform.ambience.running);
  EXPECT_EQ(platform.ambience_frames_free(), 0u);
  platform.music_ended();  // must not reach the controller that is gone
  EXPECT_EQ(platform.music.starts, 1);
}

TEST(Sound, TheSoundButtonIsDesktopOnly) {
  Game phone(true);
  phone.start("生存");
  for (const auto& b : phone.s().game.side_buttons) EXPECT_EQ(b.text.find("声音"), std::string::npos);
  for (const auto& b : phone.s().game.bottom_nav) EXPECT_EQ(b.text.find("声音"), std::string::npos);
}

}  // namespace
}  // namespace greylamp
