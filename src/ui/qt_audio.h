#pragma once
// The game's two sound sources on Qt Multimedia: the music track, decoded from its wave
// file and played through an audio sink, and the ambience stream the game pushes frames
// into. Without an output device every call is taken and nothing plays.

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform.h"

namespace greylamp::ui {

// The samples of a 16-bit PCM wave file; false when the bytes are not one. `pcm` points
// into `file`'s bytes rather than copying them, so `file` must outlive it.
bool decode_wave(const QByteArray& file, QAudioFormat& format, QByteArray& pcm);

class QtAudio : public QObject {
 public:
  QtAudio();
  ~QtAudio() override;

  bool load_music(const QString& file);
  void play_music();
  void set_music_volume_db(double db);
  void set_music_finished(std::function<void()> handler) { music_finished_ = std::move(handler); }
  void stop_music();

  void start_ambience(int frames_per_second, double buffer_seconds, double volume_db);
  std::size_t ambience_frames_free() const;
  void push_ambience(const StereoFrame* frames, std::size_t count);
  void stop_ambience();

  void pause();
  void resume();

 private:
  void music_state(QAudio::State state);

  bool device_ = false;
  bool paused_ = false;
  double music_db_ = 0.0;
  QAudioFormat music_format_;
  QByteArray track_;  // the whole file; pcm_ is a view of its samples
  QByteArray pcm_;
  QBuffer music_data_;
  std::unique_ptr<QAudioSink> music_;
  std::function<void()> music_finished_;
  std::unique_ptr<QAudioSink> ambience_;
  QIODevice* ambience_io_ = nullptr;
};

}  // namespace greylamp::ui
