// Reading aloud: the core's speech queue as the engine hears it (each utterance once, in
// order, an interrupting one cutting off what is said and what waits), and an engine that
// does not answer: the core is told, nothing is said, the game plays on. Runs offscreen.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "session.h"
#include "speech.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

// What the engine was told, in order: "say:TEXT" and "stop".
struct Heard {
  QStringList calls;
  int opened = 0;
};

class RecordingEngine : public SpeechEngine {
 public:
  RecordingEngine(Heard& heard, bool usable, bool answers) : heard_(heard), usable_(usable), answers_(answers) {}
  void open() override {
    ++heard_.opened;
    if (answers_) on_opened(usable_);
  }
  void say(const QString& text) override { heard_.calls << QStringLiteral("say:") + text; }
  void stop() override { heard_.calls << QStringLiteral("stop"); }

 private:
  Heard& heard_;
  bool usable_, answers_;
};

struct Queue {
  greylamp::SpeechQueue q;
  Queue() { q.enabled = true; }
  Queue& add(const char* text, bool interrupts) {
    q.utterances.push_back({text, interrupts});
    return *this;
  }
  // The core keeps only the newest: the oldest `n` are gone.
  Queue& drop(std::size_t n) {
    q.utterances.erase(q.utterances.begin(), q.utterances.begin() + qsizetype(n));
    q.first_serial += n;
    return *this;
  }
};

}  // namespace

class SpeechTest : public QObject {
  Q_OBJECT

  Heard heard_;
  QList<bool> present_;
  RecordingEngine* engine_ = nullptr;  // the last one made
  // Far longer than a test takes, but for the test that waits it out.
  SpeechPatience patience_{50, 60'000, 0};

  std::unique_ptr<Speech> make(bool usable = true, bool answers = true) {
    heard_ = {};
    present_.clear();
    return std::make_unique<Speech>(
        [this, usable, answers] {
          auto e = std::make_unique<RecordingEngine>(heard_, usable, answers);
          engine_ = e.get();
          return e;
        },
        [this](bool present) { present_ << present; }, patience_);
  }

 private Q_SLOTS:
  void utterances_are_said_once_in_order_each_waiting_for_the_one_before() {
    auto speech = make();
    Queue queue;
    queue.add("小满", true).add("别回头。", false);
    speech->follow(queue.q);
    QCOMPARE(heard_.calls, QStringList{QStringLiteral("say:小满")});
    speech->follow(queue.q);  // a sync with nothing new says nothing again
    QCOMPARE(heard_.calls.size(), 1);
    engine_->on_finished();
    QCOMPARE(heard_.calls.back(), QStringLiteral("say:别回头。"));
    engine_->on_finished();
    // The core let the first two go; the third is the only one new.
    queue.drop(2).add("纸灰落了一地。", false);
    speech->follow(queue.q);
    QCOMPARE(heard_.calls, (QStringList{QStringLiteral("say:小满"), QStringLiteral("say:别回头。"),
                                        QStringLiteral("say:纸灰落了一地。")}));
    QCOMPARE(present_, QList<bool>{true});
    QCOMPARE(heard_.opened, 1);
  }

  void an_interrupting_utterance_cuts_off_what_is_said_and_drops_what_waits() {
    auto speech = make();
    Queue queue;
    queue.add("第一页", true).add("第一页的下半", false).add("第二段", false);
    speech->follow(queue.q);
    // The player turns the page before the first is read out.
    queue.add("第二页", true).add("第二页的下半", false);
    speech->follow(queue.q);
    QCOMPARE(heard_.calls, (QStringList{QStringLiteral("say:第一页"), QStringLiteral("stop"),
                                        QStringLiteral("say:第二页")}));
    engine_->on_finished();
    QCOMPARE(heard_.calls.back(), QStringLiteral("say:第二页的下半"));
    // Nothing is being said: an interrupting one needs no stop.
    engine_->on_finished();
    queue.add("开始新游戏", true);
    speech->follow(queue.q);
    QCOMPARE(heard_.calls.back(), QStringLiteral("say:开始新游戏"));
    QCOMPARE(heard_.calls.count(QStringLiteral("stop")), 1);
  }

  void nothing_is_said_while_off_and_turning_off_stops_the_voice() {
    auto speech = make();
    Queue queue;
    queue.q.enabled = false;
    queue.add("关着的时候", false);
    speech->follow(queue.q);
    QCOMPARE(heard_.opened, 0);  // no engine started for a player who never turns it on
    queue.q.enabled = true;
    queue.add("朗读已开启", true).add("还在等", false);
    speech->follow(queue.q);
    QCOMPARE(heard_.calls, QStringList{QStringLiteral("say:朗读已开启")});  // not what came before
    queue.q.enabled = false;
    speech->follow(queue.q);
    QCOMPARE(heard_.calls.back(), QStringLiteral("stop"));
    engine_->on_finished();
    QCOMPARE(heard_.calls.size(), 2);  // what waited went with it
  }

  void an_engine_without_a_voice_is_reported_and_asked_again_when_turned_on_again() {
    auto speech = make(false);
    Queue queue;
    queue.add("没有声音", true);
    speech->follow(queue.q);
    QCOMPARE(present_, QList<bool>{false});
    queue.add("还是没有", false);
    speech->follow(queue.q);
    QVERIFY(heard_.calls.isEmpty());
    QCOMPARE(heard_.opened, 1);  // not asked again at every sync
    queue.q.enabled = false;
    speech->follow(queue.q);
    queue.q.enabled = true;
    speech->follow(queue.q);
    QCOMPARE(heard_.opened, 2);
    QCOMPARE(present_, (QList<bool>{false, false}));
  }

  void an_engine_that_never_answers_counts_as_absent() {
    auto speech = make(true, false);
    Queue queue;
    queue.add("有人吗", true);
    speech->follow(queue.q);
    QVERIFY(present_.isEmpty());
    QTRY_COMPARE(present_, QList<bool>{false});
    QVERIFY(heard_.calls.isEmpty());
  }

  void an_utterance_whose_end_never_comes_counts_as_said_in_time() {
    patience_.said_ms = 50;
    auto speech = make();
    patience_ = {50, 60'000, 0};
    Queue queue;
    queue.add("声音卡住了", true).add("下一句", false);
    speech->follow(queue.q);
    QCOMPARE(heard_.calls, QStringList{QStringLiteral("say:声音卡住了")});
    QTRY_COMPARE(heard_.calls.size(), 2);
    QCOMPARE(heard_.calls.back(), QStringLiteral("say:下一句"));
  }

  void qt_without_such_an_engine_answers_that_it_has_none() {
    QList<bool> present;
    Speech speech([] { return make_qt_speech_engine(QStringLiteral("greylamp-no-such-engine")); },
                  [&present](bool p) { present << p; });
    Queue queue;
    queue.add("听得见吗", true);
    speech.follow(queue.q);
    QTRY_COMPARE(present, QList<bool>{false});
  }

  void in_the_window_no_engine_tells_the_core_and_the_game_plays_on() {
    QVERIFY2(fresh_data_root(), "the test runs with GREYLAMP_DATA_DIR set");
    QTemporaryDir dir(qEnvironmentVariable("GREYLAMP_DATA_DIR") + QStringLiteral("/speech-XXXXXX"));
    Session s;
    QVERIFY(s.open(dir.path()));
    s.window->set_speech_engine([] { return make_qt_speech_engine(QStringLiteral("greylamp-no-such-engine")); });
    QVERIFY(s.game->speech_engine());
    greylamp::Settings on = s.game->settings();
    on.self_voicing = true;
    s.game->apply_settings(on);
    s.settle();
    QTRY_VERIFY(!s.game->speech_engine());
    // Reading aloud stays on as the player set it; the game goes on without a voice.
    QVERIFY(s.game->settings().self_voicing);
    QVERIFY(s.reach_game_screen());
    s.key(Qt::Key_Escape);
    QCOMPARE(s.model().top_input_layer(), LayerId::Modal);
  }
};

QTEST_MAIN(SpeechTest)
#include "speech_test.moc"
