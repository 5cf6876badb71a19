/*
 * Plays a looping-capable music track and a pushed stream of stereo float frames through two
 * separate audio sinks. Loading parses the wave file in place, so a chain of views runs from the
 * mapped file to the buffer the music sink pulls from, and teardown has to follow that chain
 * backwards. The stream works the other way: the caller asks how many frames fit, then writes
 * them. Both share one paused flag, which also holds for a sink started later.
 */
#include "qt_audio.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>
#include <cmath>

namespace greylamp::ui {

namespace {

// The track is about a minute; anything far larger is not it.
constexpr qint64 MAX_MUSIC_BYTES = 64 << 20;

static_assert(sizeof(StereoFrame) == 2 * sizeof(float), "frames go to the sink as they are");

// Amplitude decibels to a linear factor: 0 dB gives 1.0, -20 dB gives 0.1.
float linear_volume(double db) { return float(std::pow(10.0, db / 20.0)); }

}  // namespace

// Walks the chunks after the 12-byte header, skipping unknown ones, and stops at the first data
// chunk. The format chunk must come before it: until then tag is 0 and the data is refused. On
// false, format and pcm are left untouched.
bool decode_wave(const QByteArray& file, QAudioFormat& format, QByteArray& pcm) {
  const auto* d = reinterpret_cast<const uchar*>(file.constData());
  const qsizetype size = file.size();
  if (size < 12 || file.mid(0, 4) != "RIFF" || file.mid(8, 4) != "WAVE") return false;
  int channels = 0, rate = 0, bits = 0, tag = 0;
  qsizetype at = 12;
  while (at + 8 <= size) {
    const QByteArray id = file.mid(at, 4);
    const qint64 length = qFromLittleEndian<quint32>(d + at + 4);
    const qsizetype body = at + 8;
    // Compared by subtraction, with a 64-bit length, so a huge declared length cannot wrap round
    // and pass.
    if (length > size - body) return false;
    if (id == "fmt ") {
      if (length < 16) return false;
      tag = qFromLittleEndian<quint16>(d + body);
      channels = qFromLittleEndian<quint16>(d + body + 2);
      rate = int(qFromLittleEndian<quint32>(d + body + 4));
      bits = qFromLittleEndian<quint16>(d + body + 14);
    } else if (id == "data") {
      if (tag != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 8000 || rate > 192000) return false;
      const qsizetype frame = qsizetype(channels) * 2;
      if (length < frame) return false;
      format.setSampleRate(rate);
      format.setChannelCount(channels);
      format.setSampleFormat(QAudioFormat::Int16);
      // A partial last frame is cut off: 10 bytes of 16-bit stereo, at 4 bytes a frame, leave 8.
      pcm = QByteArray::fromRawData(file.constData() + body, qsizetype(length) / frame * frame);
      return true;
    }
    at = body + qsizetype(length) + (length & 1);  // chunks are padded to even lengths
  }
  return false;
}

namespace {

QtMessageHandler outer_handler = nullptr;

// Qt's own line about a sound server it cannot reach says what our one warning says.
void quiet_probe(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("PulseAudioService:"))) return;
  outer_handler(type, context, message);
}

}  // namespace

QtAudio::QtAudio() {
  // The quiet handler is in place only while the device is looked up; other messages are passed on
  // to the handler it replaced.
  outer_handler = qInstallMessageHandler(quiet_probe);
  device_ = !QMediaDevices::defaultAudioOutput().isNull();
  qInstallMessageHandler(outer_handler);
  if (!device_) qWarning("greylamp: no audio output device; the game plays without sound");
}

QtAudio::~QtAudio() {
  stop_music();
  stop_ambience();
}

// The old track goes first, so a failed load leaves no music. True means the file was decoded, not
// that it can be heard: without a usable device no sink is made, and play_music then does nothing.
bool QtAudio::load_music(const QString& path) {
  stop_music();
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly) || file->size() > MAX_MUSIC_BYTES) return false;
  QByteArray track;
  if (const uchar* mapped = file->map(0, file->size()))
    track = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file->size()));
  else
    track = file->readAll();  // a file that cannot be mapped is read whole
  QAudioFormat format;
  QByteArray pcm;
  if (!decode_wave(track, format, pcm)) return false;
  music_format_ = format;
  if (!device_) return true;  // a good track, with nowhere to play it: nothing is kept
  track_ = std::move(track);  // moving keeps the bytes where pcm points
  track_file_ = std::move(file);
  pcm_ = std::move(pcm);
  const QAudioDevice out = QMediaDevices::defaultAudioOutput();
  if (!out.isFormatSupported(music_format_)) {
    qWarning("greylamp: the audio device cannot play the music's format");
    return true;
  }
  music_data_.setData(pcm_);
  music_data_.open(QIODevice::ReadOnly);
  music_ = std::make_unique<QAudioSink>(out, music_format_);
  music_->setVolume(linear_volume(music_db_));
  QObject::connect(music_.get(), &QAudioSink::stateChanged, this,
                   [this](QAudio::State s) { music_state(s); });
  return true;
}

void QtAudio::music_state(QAudio::State state) {
  // A sink also goes idle when it runs short of data, so the track counts as finished only once
  // its buffer is read to the end.
  if (state != QAudio::IdleState || !music_data_.atEnd() || !music_finished_) return;
  // Not from inside the sink's own signal: the handler restarts that sink.
  QMetaObject::invokeMethod(this, [this] {
    if (music_finished_) music_finished_();
  }, Qt::QueuedConnection);
}

void QtAudio::play_music() {
  if (!music_) return;
  music_->stop();
  music_data_.seek(0);
  music_->start(&music_data_);
  if (paused_) music_->suspend();
}

void QtAudio::set_music_volume_db(double db) {
  music_db_ = db;
  if (music_) music_->setVolume(linear_volume(db));
}

void QtAudio::stop_music() {
  if (music_) {
    // Disconnected before stopping, so that tearing the sink down sends no state change to
    // music_state.
    music_->disconnect(this);
    music_->stop();
    music_.reset();
  }
  music_data_.close();
  music_data_.setData(QByteArray());
  pcm_.clear();
  track_.clear();
  track_file_.reset();  // the views go first, then the mapping
}

void QtAudio::start_ambience(int frames_per_second, double buffer_seconds, double volume_db) {
  stop_ambience();
  if (!device_) return;
  QAudioFormat format;
  format.setSampleRate(frames_per_second);
  format.setChannelCount(2);
  format.setSampleFormat(QAudioFormat::Float);
  const QAudioDevice out = QMediaDevices::defaultAudioOutput();
  if (!out.isFormatSupported(format)) {
    qWarning("greylamp: the audio device cannot play the ambience's format");
    return;
  }
  ambience_ = std::make_unique<QAudioSink>(out, format);
  // Whole frames first, then bytes: 48000 frames a second for 0.1 s is 4800 frames, or 38400
  // bytes. It must be set before start to take effect.
  ambience_->setBufferSize(qsizetype(std::lround(frames_per_second * buffer_seconds)) * qsizetype(sizeof(StereoFrame)));
  ambience_->setVolume(linear_volume(volume_db));
  // The device returned belongs to the sink, so stop_ambience clears this pointer before the sink
  // is destroyed.
  ambience_io_ = ambience_->start();
  if (paused_) ambience_->suspend();
}

std::size_t QtAudio::ambience_frames_free() const {
  if (!ambience_ || !ambience_io_) return 0;
  // Rounded down to whole frames: 20 free bytes hold 2 frames of 8. A negative count is raised to
  // 0 before the unsigned cast.
  return std::size_t(std::max<qsizetype>(ambience_->bytesFree(), 0)) / sizeof(StereoFrame);
}

void QtAudio::push_ambience(const StereoFrame* frames, std::size_t count) {
  if (!ambience_io_ || count == 0) return;
  ambience_io_->write(reinterpret_cast<const char*>(frames), qint64(count * sizeof(StereoFrame)));
}

void QtAudio::stop_ambience() {
  ambience_io_ = nullptr;
  if (ambience_) {
    ambience_->stop();
    ambience_.reset();
  }
}

void QtAudio::pause() {
  paused_ = true;
  if (music_) music_->suspend();
  if (ambience_) ambience_->suspend();
}

void QtAudio::resume() {
  paused_ = false;
  if (music_) music_->resume();
  if (ambience_) ambience_->resume();
}

}  // namespace greylamp::ui
