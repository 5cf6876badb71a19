// The game screen at the window sizes players use: the story log keeps five of its lines
// to read, and no panel covers another or cuts off the action buttons, on the desktop and
// on phones, at every place of the park. Runs offscreen; a screenshot of each size is
// written for review.

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <cmath>
#include <memory>

#include "actions/locations.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "game_layer_widget.h"
#include "main_window.h"
#include "window_test_support.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

QRect in_layer(QWidget* layer, QWidget* w) { return QRect(w->mapTo(layer, QPoint(0, 0)), w->size()); }

struct Game {
  std::unique_ptr<greylamp::FakePlatform> platform;
  std::unique_ptr<greylamp::GameController> game;
  std::unique_ptr<MainWindow> window;

  GameLayerWidget* screen() { return window->layer_as<GameLayerWidget>(LayerId::Game); }

  void settle() {
    window->sync();
    QCoreApplication::processEvents();
  }

  // A run on its first morning, its pages and the morning's windows read.
  bool open(const QString& dir, QSize size, bool mobile) {
    platform = std::make_unique<greylamp::FakePlatform>(dir.toStdString(), mobile);
    game = std::make_unique<greylamp::GameController>(*platform);
    game->startup();
    window = std::make_unique<MainWindow>(*game);
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    settle();
    if (!window->click_label(QStringLiteral("开始新游戏"))) return false;
    platform->advance_usec(400'000);  // the modal's opening lock
    window->frame();
    if (!window->click_label(QStringLiteral("生存 · 15天 / 2件遗物"))) return false;
    settle();
    for (int guard = 0; guard < 60 && game->screen().top_input_layer() != LayerId::Game; ++guard) {
      platform->advance_usec(3'000'000);  // every page typed out, every lock open
      window->frame();
      const auto top = game->screen().top_input_layer();
      if (!top) return false;
      const greylamp::ScreenModel& m = game->screen();
      QString label;
      if (*top == LayerId::StoryPages) label = q(m.story.story_page_next.text);
      else if (*top == LayerId::Modal && !m.modal.modal_choices.empty()) label = q(m.modal.modal_choices.back().text);
      else if (*top == LayerId::Dialogue && !m.dialogue.buttons.empty()) label = q(m.dialogue.buttons.back().text);
      if (label.isEmpty() || !window->click_label(label)) return false;
      settle();
    }
    return game->screen().top_input_layer() == LayerId::Game;
  }
};

}  // namespace

class GameLayoutTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void the_log_keeps_five_lines_and_nothing_overlaps_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mobile");
    // The sizes players' screens come in, the smallest window, and a tall and a wide one.
    for (QSize s : {QSize(960, 540), QSize(1024, 576), QSize(1100, 620), QSize(1280, 720), QSize(1366, 768),
                    QSize(1440, 900), QSize(1600, 900), QSize(1920, 1080), QSize(2560, 1440), QSize(3840, 2160),
                    QSize(1024, 768), QSize(2560, 1080)})
      QTest::addRow("desktop %dx%d", s.width(), s.height()) << s << false;
    for (QSize s : {QSize(1280, 720), QSize(960, 540), QSize(2400, 1080), QSize(1920, 1080)})
      QTest::addRow("phone %dx%d", s.width(), s.height()) << s << true;
  }

  void the_log_keeps_five_lines_and_nothing_overlaps() {
    QFETCH(QSize, size);
    QFETCH(bool, mobile);
    Game g;
    QVERIFY(g.open(dir_.path(), size, mobile));
    GameLayerWidget* screen = g.screen();
    QCOMPARE(screen->size(), size);
    // Every place of the park, the locked room opened; the log long enough to scroll.
    g.game->run().set_flag(greylamp::flag::old_guard_room, true);
    for (int i = 0; i < 12; ++i) g.game->log("你短暂休息，恢复了30点体力。今天还可休息1次。");
    double fewest = 1e9;
    for (const greylamp::Location& place : greylamp::locations()) {
      g.game->change_location(std::string(place.key), false);
      g.game->update_ui();
      g.settle();
      const QString where = q(std::string(place.key));
      QCOMPARE(screen->location_title()->text(), where);
      if (place.key == greylamp::locations().front().key)
        shoot(g.window.get(), QStringLiteral("layout_%1_%2x%3.png")
                                  .arg(mobile ? QStringLiteral("phone") : QStringLiteral("desktop"))
                                  .arg(size.width())
                                  .arg(size.height()));

      // The panels sit inside the window, side by side, none over another.
      QList<QWidget*> panels{screen->header(), screen->centre_panel()};
      if (!mobile) panels << screen->map_panel() << screen->companion_panel();
      else panels << screen->nav_bar();
      for (int i = 0; i < panels.size(); ++i) {
        QVERIFY2(panels[i]->isVisible(), qPrintable(panels[i]->objectName()));
        QVERIFY2(screen->rect().contains(in_layer(screen, panels[i])), qPrintable(panels[i]->objectName()));
        for (int j = i + 1; j < panels.size(); ++j)
          QVERIFY2(!in_layer(screen, panels[i]).intersects(in_layer(screen, panels[j])),
                   qPrintable(panels[i]->objectName() + QStringLiteral(" / ") + panels[j]->objectName()));
      }

      // Every action card whole inside the centre panel, at its full height, clear of the
      // picture and the log (or, on phones, the navigation bar).
      QVERIFY(!screen->action_buttons().empty());
      for (PaperButton* b : screen->action_buttons()) {
        const QRect r = in_layer(screen, b);
        const QString what = where + QStringLiteral(": ") + b->text();
        QVERIFY2(in_layer(screen, screen->centre_panel()).contains(r), qPrintable(what));
        QVERIFY2(!r.intersects(in_layer(screen, screen->location_picture())), qPrintable(what));
        QVERIFY2(b->height() >= b->minimumHeight(), qPrintable(what));
        if (mobile) QVERIFY2(!r.intersects(in_layer(screen, screen->nav_bar())), qPrintable(what));
        else QVERIFY2(!r.intersects(in_layer(screen, screen->story_log())), qPrintable(what));
      }
      if (mobile) {
        QVERIFY(!screen->story_log()->isVisible());  // phones read results in popups instead
        continue;
      }

      // The log: below the caption, with five of its lines to read below the fade that
      // covers its first one once it has scrolled.
      QTextBrowser* log = screen->story_log();
      QVERIFY(log->isVisible());
      QVERIFY(in_layer(screen, log).top() > in_layer(screen, screen->scene_caption()).bottom());
      QVERIFY(log->verticalScrollBar()->value() > 0);
      const QTextDocument* doc = log->document();
      const QTextBlock last = doc->lastBlock();
      // One line apart from the line before, less the blank line parting two entries.
      QCOMPARE(last.layout()->lineCount(), 1);
      QCOMPARE(last.previous().layout()->lineCount(), 1);
      const QAbstractTextDocumentLayout* lay = doc->documentLayout();
      const double line = lay->blockBoundingRect(last).top() - lay->blockBoundingRect(last.previous()).top() -
                          last.blockFormat().topMargin();
      const QWidget* fade = nullptr;
      for (QWidget* w : log->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != log->viewport() && w->isVisible() && w->geometry().topLeft() == log->viewport()->geometry().topLeft())
          fade = w;
      QVERIFY(fade);
      const int room = log->viewport()->height() - fade->height() - 2 * int(std::ceil(doc->documentMargin()));
      const double lines = room / line;
      fewest = std::min(fewest, lines);
      QVERIFY2(lines >= 5.0, qPrintable(where + QStringLiteral(": ") + QString::number(lines, 'f', 2)));
      // The picture gives way to the log no more than the log needs: short of its full
      // height only while a sixth line would not fit, and never below half of it.
      const double s = scale_for(size);
      const int picture = screen->location_picture()->height();
      QVERIFY2(picture == px(158, s) || lines < 6.0, qPrintable(where));
      QVERIFY2(picture >= px(158 * 0.5, s), qPrintable(where));
      if (place.key == greylamp::locations().front().key)
        qInfo("%dx%d: log %d px high under a fade of %d, font %d px, line %.1f px: %.2f lines to read "
              "(%.2f of the font's line spacing in the whole log); picture %d px high",
              size.width(), size.height(), log->viewport()->height(), fade->height(), log->font().pixelSize(), line,
              lines, log->viewport()->height() / QFontMetricsF(log->font()).lineSpacing(),
              screen->location_picture()->height());
    }
    if (!mobile) qInfo("%dx%d: fewest lines to read at any place %.2f", size.width(), size.height(), fewest);
  }
};

QTEST_MAIN(GameLayoutTest)
#include "game_layout_test.moc"
