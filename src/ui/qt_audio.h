#pragma once
// The game's two sound sources on Qt Multimedia: the music track, decoded from its wave
// file and played through an audio sink, and the ambience stream the game pushes frames
// into. Without an output device every call is taken and nothing plays.

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "audio_out.h"
#include "platform.h"

namespace greylamp::ui {

// The samples of a 16-bit PCM wave file; false when the bytes are not one. `pcm` points
// into `file`'s bytes rather than copying them, so `file` must outlive it.
bool decode_wave(const QByteArray& file, QAudioFormat& format, QByteArray& pcm);

class QtAudio : public QObject, public AudioOut {
 public:
  QtAudio();
  ~QtAudio() override;

  bool load_music(const QString& file) override;
  void play_music() override;
  void set_music_volume_db(double db) override;
  void set_music_finished(std::function<void()> handler) override { music_finished_ = std::move(handler); }
  void stop_music() override;

  void start_ambience(int frames_per_second, double buffer_seconds, double volume_db) override;
  std::size_t ambience_frames_free() const override;
  void push_ambience(const StereoFrame* frames, std::size_t count) override;
  void stop_ambience() override;

  void pause() override;
  void resume() override;

 private:
  void music_state(QAudio::State state);

  bool device_ = false;
  bool paused_ = false;
  double music_db_ = 0.0;
  QAudioFormat music_format_;
  // The file, mapped rather than read: start-up does not wait for megabytes of samples,
  // which are paged in as they play. track_ is a view of the mapping, pcm_ of its samples.
  std::unique_ptr<QFile> track_file_;
  QByteArray track_;
  QByteArray pcm_;
  QBuffer music_data_;
  std::unique_ptr<QAudioSink> music_;
  std::function<void()> music_finished_;
  std::unique_ptr<QAudioSink> ambience_;
  QIODevice* ambience_io_ = nullptr;
};

}  // namespace greylamp::ui
