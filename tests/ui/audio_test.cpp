// The window's sound output: reading the music's wave file, and a machine without an
// audio device taking every call and playing nothing. Runs offscreen.

#include <QCoreApplication>
#include <QMediaDevices>
#include <QTest>
#include <QtEndian>

#include "qt_audio.h"

using namespace greylamp::ui;

namespace {

QByteArray u32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
QByteArray u16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

// A wave file with the given format fields around `frames` frames of silence.
QByteArray wave(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int frames, bool extra_chunk = false,
               int tail_bytes = 0) {
  const quint16 align = quint16(channels * bits / 8);
  QByteArray fmt = u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
  QByteArray body = "WAVE" + QByteArray("fmt ") + u32(quint32(fmt.size())) + fmt;
  if (extra_chunk) body += QByteArray("LIST") + u32(3) + QByteArray("abc") + QByteArray(1, '\0');
  const QByteArray data(frames * align + tail_bytes, '\0');
  body += QByteArray("data") + u32(quint32(data.size())) + data;
  return "RIFF" + u32(quint32(body.size())) + body;
}

}  // namespace

class AudioTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void a_wave_file_is_read_or_refused() {
    struct Case {
      const char* name;
      QByteArray bytes;
      bool ok;
      int channels, rate;
      qsizetype pcm_bytes;
    };
    QByteArray truncated = wave(1, 2, 44100, 16, 100);
    truncated.chop(50);
    QByteArray too_long = wave(1, 2, 44100, 16, 10);
    too_long[40] = char(44);  // the data chunk claims more than the file holds
    const Case cases[] = {
        {"stereo", wave(1, 2, 44100, 16, 100), true, 2, 44100, 400},
        {"mono, after a padded chunk", wave(1, 1, 22050, 16, 10, true), true, 1, 22050, 20},
        {"8-bit", wave(1, 2, 44100, 8, 100), false, 0, 0, 0},
        {"float", wave(3, 2, 44100, 32, 100), false, 0, 0, 0},
        {"six channels", wave(1, 6, 44100, 16, 100), false, 0, 0, 0},
        {"cut short", truncated, false, 0, 0, 0},
        {"claims too much", too_long, false, 0, 0, 0},
        // Trailing bytes that are not a whole frame are dropped, not played as noise.
        {"half a frame over", wave(1, 2, 44100, 16, 10, false, 2), true, 2, 44100, 40},
        {"not a wave", QByteArray("RIFF\x04\0\0\0AVI "), false, 0, 0, 0},
        {"empty", QByteArray(), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
      QAudioFormat format;
      QByteArray pcm;
      QCOMPARE(decode_wave(c.bytes, format, pcm), c.ok);
      if (!c.ok) continue;
      QCOMPARE(format.channelCount(), c.channels);
      QCOMPARE(format.sampleRate(), c.rate);
      QCOMPARE(format.sampleFormat(), QAudioFormat::Int16);
      QCOMPARE(pcm.size(), c.pcm_bytes);
    }
  }

  void without_a_device_every_call_is_taken_and_nothing_plays() {
    // Looking for a device says one thing at most, and only when there is none.
    static QStringList said;
    const QtMessageHandler outer = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) {
          if (!message.startsWith(QLatin1String("QStandardPaths:"))) said << message;  // the session's, not ours
        });
    QtAudio audio;
    qInstallMessageHandler(outer);
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
      QVERIFY(said.isEmpty());
      QSKIP("this machine has an audio device");
    }
    QCOMPARE(said, QStringList{QStringLiteral("greylamp: no audio output device; the game plays without sound")});
    QVERIFY(audio.load_music(QStringLiteral(GREYLAMP_MUSIC_TRACK)));  // the track is still read
    QVERIFY(!audio.load_music(QStringLiteral(GREYLAMP_MUSIC_TRACK ".missing")));
    QVERIFY(audio.load_music(QStringLiteral(GREYLAMP_MUSIC_TRACK)));
    audio.set_music_volume_db(-16);
    audio.play_music();
    audio.start_ambience(22050, 0.5, -20);
    QCOMPARE(audio.ambience_frames_free(), std::size_t(0));
    const greylamp::StereoFrame frames[4] = {};
    audio.push_ambience(frames, 4);
    audio.pause();
    audio.resume();
    audio.stop_music();
    audio.stop_ambience();
  }
};

QTEST_MAIN(AudioTest)
#include "audio_test.moc"
