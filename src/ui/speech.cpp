/*
 * Reads queued utterances aloud one at a time. follow() copies what is new in the queue to
 * waiting_, say_next() hands over the front text once the engine is ready and silent, and
 * finished(), reached from the engine's report or from a timer, makes room for the next. The Qt
 * engine posts its calls to a worker on a thread of its own, and the worker's signals come back
 * through the engine object's thread, so Speech's own state is not touched from the speech thread.
 */
#include "speech.h"

#include <QLocale>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <algorithm>

namespace greylamp::ui {

namespace {

// Lives on the speech thread: every call to the engine is made there.
class SpeechWorker : public QObject {
  Q_OBJECT

 public:
  explicit SpeechWorker(QString engine_name) : engine_name_(std::move(engine_name)) {}

  void open() {
    // Made here and not in the constructor, which runs on the caller's thread.
    tts_ = engine_name_.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(engine_name_, this);
    if (tts_->state() == QTextToSpeech::Error) {
      Q_EMIT opened(false);
      return;
    }
    // This comes before the check below because availableVoices() lists the voices of the current
    // locale, which this call may change.
    take_chinese_voice();
    if (tts_->availableVoices().isEmpty()) {
      Q_EMIT opened(false);
      return;
    }
    QObject::connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
      // A stop reports Ready too: only the end of an utterance that began counts as one said.
      if (state == QTextToSpeech::Speaking) {
        began_ = true;
      } else if (state == QTextToSpeech::Ready && began_) {
        began_ = false;
        Q_EMIT finished();
      } else if (state == QTextToSpeech::Error) {
        Q_EMIT failed();
      }
    });
    Q_EMIT opened(true);
  }

  void say(const QString& text) {
    if (!tts_) return;
    began_ = false;
    tts_->say(text);
  }

  void stop() {
    if (!tts_) return;
    began_ = false;
    tts_->stop(QTextToSpeech::BoundaryHint::Immediate);
  }

 Q_SIGNALS:
  void opened(bool usable);
  void finished();
  void failed();

 private:
  void take_chinese_voice() {
    const QList<QLocale> locales = tts_->availableLocales();
    // The first pass wants China's Chinese, the second takes any: given zh_TW then zh_CN the
    // result is zh_CN, given zh_TW alone it is zh_TW.
    for (bool exact : {true, false})
      for (const QLocale& l : locales)
        if (l.language() == QLocale::Chinese && (!exact || l.territory() == QLocale::China)) {
          tts_->setLocale(l);
          return;
        }
    // An engine may file its Mandarin voice under a code QLocale does not know (espeak-ng's
    // "cmn" comes under the C locale): look for it by name.
    const QLocale before = tts_->locale();
    // Voices are listed per locale, so each locale is set in turn, and a match returns with its
    // locale still set. All locales are searched for "Mandarin" before "Chinese" is tried.
    for (const char* word : {"Mandarin", "Chinese"})
      for (const QLocale& l : locales) {
        tts_->setLocale(l);
        for (const QVoice& v : tts_->availableVoices())
          if (v.name().contains(QLatin1String(word)) && !v.name().contains(QLatin1Char('+'))) {
            tts_->setVoice(v);
            return;
          }
      }
    // Nothing matched and the search left the last locale set, so the earlier one is put back.
    tts_->setLocale(before);
  }

  QString engine_name_;
  QTextToSpeech* tts_ = nullptr;
  bool began_ = false;
};

class QtSpeechEngine : public SpeechEngine {
 public:
  explicit QtSpeechEngine(const QString& engine_name)
      : thread_(new QThread), worker_(new SpeechWorker(engine_name)) {
    thread_->setObjectName(QStringLiteral("speech"));
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    QObject::connect(worker_, &SpeechWorker::opened, this, [this](bool usable) {
      answered_ = true;
      if (on_opened) on_opened(usable);
    });
    QObject::connect(worker_, &SpeechWorker::finished, this, [this] {
      if (on_finished) on_finished();
    });
    QObject::connect(worker_, &SpeechWorker::failed, this, [this] {
      if (on_failed) on_failed();
    });
  }

  ~QtSpeechEngine() override {
    thread_->quit();
    // A server that never answered holds the thread inside the engine's start-up: it is left
    // to end (or not) on its own rather than waited for.
    if (started_ && !(answered_ && thread_->wait(2000))) {
      // Destroying a QThread that is still running aborts the program, so the object is left to
      // delete itself when the thread finishes.
      QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
      return;
    }
    // A thread that never started emits no finished(), so the deleteLater connected in the
    // constructor would not run.
    if (!started_) delete worker_;
    delete thread_;
  }

  void open() override {
    started_ = true;
    thread_->start();
    // Posted calls run in order, so open() precedes any later say(), and a worker stuck in open()
    // does not block the caller.
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->open(); }, Qt::QueuedConnection);
  }
  void say(const QString& text) override {
    QMetaObject::invokeMethod(worker_, [w = worker_, text] { w->say(text); }, Qt::QueuedConnection);
  }
  void stop() override {
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->stop(); }, Qt::QueuedConnection);
  }

 private:
  QThread* thread_;
  SpeechWorker* worker_;
  bool started_ = false;
  bool answered_ = false;
};

}  // namespace

std::unique_ptr<SpeechEngine> make_qt_speech_engine(const QString& engine_name) {
  return std::make_unique<QtSpeechEngine>(engine_name);
}

Speech::Speech(SpeechEngineFactory factory, std::function<void(bool)> engine_present, SpeechPatience patience)
    : factory_(std::move(factory)), engine_present_(std::move(engine_present)), patience_(patience) {
  open_timeout_.setSingleShot(true);
  open_timeout_.setInterval(patience_.open_ms);
  QObject::connect(&open_timeout_, &QTimer::timeout, [this] { give_up(); });
  said_timeout_.setSingleShot(true);
  QObject::connect(&said_timeout_, &QTimer::timeout, [this] { finished(); });
}

Speech::~Speech() = default;

void Speech::follow(const greylamp::SpeechQueue& queue) {
  const std::uint64_t end = queue.next_serial();
  if (!queue.enabled) {
    if (enabled_ && ready_ && speaking_) engine_->stop();
    said_timeout_.stop();
    enabled_ = false;
    speaking_ = false;
    waiting_.clear();
    // Skips what was queued, so turning reading on later does not begin with old text.
    cursor_ = end;
    return;
  }
  if (!enabled_) {
    enabled_ = true;
    failed_ = false;  // turned on again: the engine is asked again
  }
  if (!failed_ && !engine_) {
    engine_ = factory_();
    SpeechEngine* e = engine_.get();
    e->on_opened = [this](bool usable) { opened(usable); };
    e->on_finished = [this] { finished(); };
    e->on_failed = [this] { give_up(); };
    // The callbacks and the timer are in place before open(), since an engine may answer inside
    // that call. The test of failed_ comes after it for the same reason.
    open_timeout_.start();
    e->open();
  }
  if (failed_) {
    cursor_ = end;
    return;
  }
  // Passes over utterances the queue no longer holds, and keeps the index below from wrapping
  // under zero. With cursor_ 3, first_serial 5 and end 8, it moves to 5 and reads indices 0, 1 and
  // 2.
  cursor_ = std::max(cursor_, queue.first_serial);
  for (; cursor_ < end; ++cursor_) {
    const greylamp::Utterance& u = queue.utterances[std::size_t(cursor_ - queue.first_serial)];
    if (u.interrupts) {
      waiting_.clear();
      if (ready_ && speaking_) engine_->stop();
      // The worker reports no finish for a stop, so the flag is cleared here, or say_next() would
      // wait for the timer.
      speaking_ = false;
    }
    if (!u.text.empty()) waiting_.push_back(QString::fromStdString(u.text));
  }
  say_next();
}

void Speech::opened(bool usable) {
  open_timeout_.stop();
  if (!usable) {
    give_up();
    return;
  }
  ready_ = true;
  if (engine_present_) engine_present_(true);
  say_next();
}

void Speech::finished() {
  said_timeout_.stop();
  speaking_ = false;
  say_next();
}

void Speech::give_up() {
  open_timeout_.stop();
  said_timeout_.stop();
  failed_ = true;
  ready_ = false;
  speaking_ = false;
  waiting_.clear();
  // Called from the engine's own report: it goes once that report has returned.
  if (engine_) engine_.release()->deleteLater();
  if (engine_present_) engine_present_(false);
}

void Speech::say_next() {
  if (!ready_ || speaking_ || waiting_.empty()) return;
  speaking_ = true;
  const QString text = waiting_.front();
  waiting_.pop_front();
  // With the default patience a text of 20 characters gets 3000 + 500 × 20 = 13000 ms. Started
  // before say(), so that a report made during the call can stop it.
  said_timeout_.start(patience_.said_ms + patience_.said_per_char_ms * int(text.size()));
  engine_->say(text);
}

}  // namespace greylamp::ui

#include "speech.moc"
