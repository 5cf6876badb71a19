#pragma once
// The game's sound as the platform drives it: the music track and the ambience stream.
// Qt Multimedia plays it (QtAudio, in a module of its own on the desktop, loaded only
// once the window is on screen, so that start-up does not wait for it and the sound
// server's libraries); without the module every call is taken and nothing plays.

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform.h"

namespace greylamp::ui {

class AudioOut {
 public:
  virtual ~AudioOut() = default;

  virtual bool load_music(const QString& file) = 0;
  virtual void play_music() = 0;
  virtual void set_music_volume_db(double db) = 0;
  virtual void set_music_finished(std::function<void()> handler) = 0;
  virtual void stop_music() = 0;

  virtual void start_ambience(int frames_per_second, double buffer_seconds, double volume_db) = 0;
  virtual std::size_t ambience_frames_free() const = 0;
  virtual void push_ambience(const StereoFrame* frames, std::size_t count) = 0;
  virtual void stop_ambience() = 0;

  virtual void pause() = 0;
  virtual void resume() = 0;
};

// The name the module's maker goes by: extern "C" AudioOut* greylamp_audio_out().
inline constexpr const char* AUDIO_OUT_MAKER = "greylamp_audio_out";

}  // namespace greylamp::ui
