// What a screen reader finds in the window. Scenarios of tests/script play in the window as
// greylamp --replay plays them; after every line the visible layers are walked through
// Qt's accessibility tree, and every button, label, text and picture on show must have a
// name. The long texts give a reader their words, and the names of what the window paints
// itself follow the screen: set when it changes, never on the frames of a typing line.

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "accessible.h"
#include "dialogue_layer_widget.h"
#include "game_layer_widget.h"
#include "long_text_layer_widget.h"
#include "main_window.h"
#include "replay.h"
#include "screens/markup.h"
#include "story_page_layer_widget.h"
#include "style.h"
#include "typewriter_text.h"
#include "window_test_support.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

QString class_of(const QObject* o) {
  // The widgets of this window carry no meta-object of their own: the C++ type tells them apart.
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
  QString out = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(o->metaObject()->className());
  std::free(name);
  return out.section(QStringLiteral("::"), -1);
}

QString describe(const QObject* o) {
  if (!o) return QStringLiteral("?");
  return o->objectName().isEmpty() ? class_of(o) : class_of(o) + QLatin1Char('#') + o->objectName();
}

// What a reader announces as something to read or to press.
bool is_control(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::StaticText:
    case QAccessible::EditableText:
    case QAccessible::Graphic:
    case QAccessible::Notification:
      return true;
    default:
      return false;
  }
}

struct Walk {
  QStringList unnamed;  // the path of each control on show without a name
  int controls = 0;
};

void walk(QAccessibleInterface* iface, const QString& path, Walk& w) {
  if (!iface || !iface->isValid() || iface->state().invisible) return;
  QObject* o = iface->object();
  const QString here = path + QLatin1Char('/') + describe(o);
  const bool unnamed = iface->text(QAccessible::Name).trimmed().isEmpty();
  if (is_control(iface->role())) {
    ++w.controls;
    if (unnamed) w.unnamed << here;
  }
  // A widget with nothing inside it that a reader knows only as a generic area: something
  // painted by hand and told neither what it is nor what it shows. (Qt's own scroll areas
  // keep a viewport of that kind behind their content.)
  const bool viewport = o && o->objectName() == QLatin1String("qt_scrollarea_viewport");
  if (iface->childCount() == 0 && iface->role() == QAccessible::Client && unnamed && !viewport)
    w.unnamed << here + QStringLiteral(" (painted, no role)");
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), here, w);
}

QString text_of(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  if (!iface || !iface->textInterface()) return {};
  return iface->textInterface()->text(0, iface->textInterface()->characterCount());
}

QString name_of(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
QString description_of(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

QString plain(const std::string& markup) { return QString::fromStdString(greylamp::plain_text(markup)); }

// The last line of text of a marked-up entry, as a reader finds it in the log.
QString last_line(const std::string& markup) {
  const QStringList lines = plain(markup).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines.isEmpty() ? QString() : lines.back().trimmed();
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

  // Every check a visible layer passes after a line of a scenario; the layers walked.
  void check_layers(Replay& replay, const QString& where, QSet<LayerId>& walked) {
    MainWindow* window = replay.window();
    const greylamp::ScreenModel& m = replay.runner().game().screen();
    for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) {
      const LayerId id = LayerId(i);
      if (id == LayerId::Background || !m.layer(id).visible) continue;
      LayerWidget* layer = window->layer(id);
      QVERIFY2(layer->isVisible(), qPrintable(where));
      Walk w;
      walk(QAccessible::queryAccessibleInterface(layer), QString(), w);
      QVERIFY2(w.controls > 0, qPrintable(where));
      QVERIFY2(w.unnamed.isEmpty(), qPrintable(where + QStringLiteral(": no name for ") + w.unnamed.join(QStringLiteral(", "))));
      walked.insert(id);
    }

    if (m.toast.visible) {
      LayerWidget* toast = window->layer(LayerId::Toast);
      QCOMPARE(QAccessible::queryAccessibleInterface(toast)->role(), QAccessible::Notification);
      QCOMPARE(name_of(toast), q(m.toast.text));
    }
    if (m.game.visible) {
      auto* game = window->layer_as<GameLayerWidget>(LayerId::Game);
      for (StatCard* card : game->stat_cards()) QCOMPARE(name_of(card), spoken(card->text()));
      QCOMPARE(name_of(game->coin_card()), spoken(q(m.game.coin_label)));
      QCOMPARE(QAccessible::queryAccessibleInterface(game->location_picture())->role(), QAccessible::Graphic);
      QCOMPARE(name_of(game->location_picture()), q(m.game.location_title) + QStringLiteral("的画面"));
      if (m.game.npc)
        QCOMPARE(name_of(game->portrait()), unspaced(q(m.game.npc->npc_name_label)) + QStringLiteral("的画像"));
      // The log's words reach a reader through its text, the newest entry last.
      if (!replay.runner().game().is_mobile() && !m.story_log.entries.empty())
        QVERIFY2(text_of(game->story_log()).trimmed().endsWith(last_line(m.story_log.entries.back())),
                 qPrintable(where));
    }
    if (m.long_text.visible) {
      auto* long_text = window->layer_as<LongTextLayerWidget>(LayerId::LongText);
      const QStringList lines = plain(m.long_text.ending_book_text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      QVERIFY(!lines.isEmpty());
      QVERIFY2(text_of(long_text->body()).contains(lines.front().trimmed()), qPrintable(where));
      QCOMPARE(name_of(long_text), unspaced(q(m.long_text.ending_book_title)));
    }
    if (m.dialogue.visible) {
      auto* dialogue = window->layer_as<DialogueLayerWidget>(LayerId::Dialogue);
      // The whole line, however much of it has typed out.
      QCOMPARE(name_of(dialogue->text()), plain(m.dialogue.text));
    }
    if (m.story.visible) {
      auto* story = window->layer_as<StoryPageLayerWidget>(LayerId::StoryPages);
      auto* text = story->findChild<QTextBrowser*>(QStringLiteral("story_page_text"));
      QVERIFY(text);
      QCOMPARE(description_of(text), plain(m.story.story_page_text));
    }
  }

  // Plays a scenario line by line in a window, checking the layers after each line.
  void play(const QString& scenario, bool mobile, QSet<LayerId>& walked) {
    QFile file(QStringLiteral(GREYLAMP_SCRIPT_DIR "/") + scenario);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(scenario));
    const std::string script = file.readAll().toStdString();
    QTemporaryDir data;
    QVERIFY(data.isValid());
    ReplayOptions options;
    options.runner.data_dir = data.path().toStdString();
    options.runner.mobile = mobile;
    if (const auto seed = Replay::seed_named_in(script)) options.runner.seed = *seed;
    Replay replay(options);
    std::istringstream lines(script);
    std::string line;
    long number = 0;
    while (std::getline(lines, line)) {
      ++number;
      const QString trimmed = QString::fromStdString(line).trimmed();
      if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
      std::ostringstream out;
      std::string why;
      const int status = replay.runner().run_line(line, out, why);
      const QString where = QStringLiteral("%1 line %2").arg(scenario).arg(number);
      QVERIFY2(status == 0, qPrintable(where + QStringLiteral(": ") + QString::fromStdString(why)));
      replay.window()->sync();
      QCoreApplication::processEvents();
      check_layers(replay, where, walked);
      if (QTest::currentTestFailed()) return;
    }
  }

 private Q_SLOTS:
  void initTestCase() {
    // Offscreen, Qt 6.4 has no reader to switch on: QAccessible::isActive() stays false
    // whatever a test asks, and the window's change events go nowhere. The tree and what its
    // interfaces answer need neither, and they are what is walked here. Where a platform
    // does switch on, the events land in a sink of ours rather than a reader's bridge.
    QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    QAccessible::setActive(true);
  }

  void every_control_on_every_layer_has_a_name() {
    // Together these scenarios show every layer: the menu's pages and windows, the first
    // morning and a whole day, the bag, a dialogue, an ending, toasts; and a day on a phone.
    const struct {
      const char* scenario;
      bool mobile;
    } plays[] = {
        {"main_menu.jsonl", false},
        {"item_use_refreshes_the_screen.jsonl", false},
        {"full_day_survival.jsonl", false},
        {"success_tunnel_alone.jsonl", false},
        {"xiaoman_route_to_the_letter.jsonl", false},
        {"phone_day.jsonl", true},
    };
    QSet<LayerId> walked;
    for (const auto& p : plays) {
      play(QString::fromLatin1(p.scenario), p.mobile, walked);
      if (QTest::currentTestFailed()) return;
    }
    for (LayerId id : {LayerId::Menu, LayerId::Game, LayerId::StoryPages, LayerId::Dialogue, LayerId::Modal,
                       LayerId::LongText, LayerId::Bag, LayerId::ItemNotice, LayerId::Toast, LayerId::Ending})
      QVERIFY2(walked.contains(id), greylamp::LAYER_NAMES[std::size_t(id)].data());
  }

  void a_typing_line_is_read_whole_from_its_first_frame_data() {
    QTest::addColumn<bool>("dialogue");
    QTest::newRow("the morning's first page") << false;
    QTest::newRow("a talk with 小满") << true;
  }

  void a_typing_line_is_read_whole_from_its_first_frame() {
    // Each types out over many frames; a reader has all of it from the first, named once.
    QFETCH(bool, dialogue);
    QFile file(QStringLiteral(GREYLAMP_SCRIPT_DIR "/xiaoman_route_to_the_letter.jsonl"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string script = file.readAll().toStdString();
    QTemporaryDir data;
    QVERIFY(data.isValid());
    ReplayOptions options;
    options.runner.data_dir = data.path().toStdString();
    if (const auto seed = Replay::seed_named_in(script)) options.runner.seed = *seed;
    Replay replay(options);
    const greylamp::ScreenModel& m = replay.runner().game().screen();
    const auto run = [&](const std::string& line) {
      std::ostringstream out;
      std::string why;
      const int status = replay.runner().run_line(line, out, why);
      replay.window()->sync();
      QCoreApplication::processEvents();
      return status == 0;
    };
    const auto typing = [&] {
      return dialogue ? m.dialogue.visible && m.dialogue.visible_chars < m.dialogue.total_chars
                      : m.story.visible && m.story.visible_chars < m.story.total_chars;
    };

    // The scenario up to the first line that types out.
    std::istringstream lines(script);
    std::string line;
    while (!typing() && std::getline(lines, line)) {
      const QString trimmed = QString::fromStdString(line).trimmed();
      if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#'))) QVERIFY2(run(line), line.c_str());
    }
    QVERIFY(typing());

    int frames = 0;
    if (!dialogue) {
      auto* text = replay.window()->findChild<TypewriterText*>(QStringLiteral("story_page_text"));
      QVERIFY(text);
      const QString whole = plain(m.story.story_page_text);
      for (; typing() && frames < 600; ++frames) {
        QVERIFY(text->shown_text().size() < whole.size());
        QCOMPARE(text->accessibleDescription(), whole);
        QCOMPARE(description_of(text), whole);
        QVERIFY(run(R"({"tick": 0.016})"));
      }
    } else {
      auto* layer = replay.window()->layer_as<DialogueLayerWidget>(LayerId::Dialogue);
      const QString whole = plain(m.dialogue.text);
      for (; typing() && frames < 600; ++frames) {
        // Named outright, so the label's own text, cut anew on every frame, is never what a
        // reader is sent.
        QCOMPARE(layer->text()->accessibleName(), whole);
        QCOMPARE(name_of(layer->text()), whole);
        QCOMPARE(description_of(layer->text()), q(m.dialogue.speaker));
        QCOMPARE(name_of(layer->portrait()), unspaced(q(m.dialogue.speaker)) + QStringLiteral("的画像"));
        QVERIFY(run(R"({"tick": 0.016})"));
      }
    }
    QVERIFY(!typing());
    QVERIFY(frames > 2);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
