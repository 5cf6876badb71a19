#pragma once
// Reading aloud: the core's speech queue handed to a text-to-speech engine. The window
// follows the queue after every sync by serial, so each utterance is said once; one that
// interrupts cuts off what is being said and drops what waits, the others wait their turn.
// An engine that does not answer, or answers without a voice, is reported once and the
// game plays on silently.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "screens/screen_model.h"

namespace greylamp::ui {

// What the queue needs of an engine. open() answers through on_opened, at once or later;
// on_finished follows the end of each utterance said; on_failed an engine that broke
// after it opened.
class SpeechEngine : public QObject {
 public:
  virtual void open() = 0;
  virtual void say(const QString& text) = 0;
  virtual void stop() = 0;

  std::function<void(bool usable)> on_opened;
  std::function<void()> on_finished;
  std::function<void()> on_failed;
};
using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

// Qt's text-to-speech on a thread of its own: opening an engine starts the speech server,
// which takes a second or more, and a server that hangs must never hold up the window.
// A Chinese voice is taken where the engine has one. An empty name is the default engine.
std::unique_ptr<SpeechEngine> make_qt_speech_engine(const QString& engine_name = {});

// How long an engine may take to answer before it counts as absent, and to say a text
// before it counts as said: a speech server that hangs or has no sound device may never
// report the end, and what waits must not wait for ever.
struct SpeechPatience {
  int open_ms = 8000;
  int said_ms = 3000;
  int said_per_char_ms = 500;  // about half the speed Mandarin is read at
};

class Speech {
 public:
  // `engine_present` hears whether the engine answered, each time one is opened.
  Speech(SpeechEngineFactory factory, std::function<void(bool)> engine_present, SpeechPatience patience = {});
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // The queue as the model has it now; an engine is opened the first time it is enabled.
  void follow(const greylamp::SpeechQueue& queue);

 private:
  void opened(bool usable);
  void finished();
  void give_up();
  void say_next();

  SpeechEngineFactory factory_;
  std::function<void(bool)> engine_present_;
  std::unique_ptr<SpeechEngine> engine_;
  SpeechPatience patience_;
  QTimer open_timeout_;
  QTimer said_timeout_;
  bool enabled_ = false;
  bool ready_ = false;     // the engine answered with a voice
  bool failed_ = false;    // it did not; tried again when reading aloud is next turned on
  bool speaking_ = false;  // an utterance handed over has not finished
  std::uint64_t cursor_ = 0;
  std::deque<QString> waiting_;
};

}  // namespace greylamp::ui
