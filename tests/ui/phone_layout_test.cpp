// A landscape phone's screen, used whole: the game screen gives the picture the room the
// hidden log leaves, the day's record shows the day's situation without scrolling, and the
// map list has every place in sight. At the phone sizes players have, on a guided first run
// (three tabs in the record) and on 绝望 (every tab, and the day's ban above the situation).
// Runs offscreen; a screenshot of each screen is written for review.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "actions/locations.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "game_layer_widget.h"
#include "main_window.h"
#include "modal_layer_widget.h"
#include "paper_button.h"
#include "window_test_support.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

// Thumb-sized: the least height of anything pressed on a phone, in base units.
constexpr int PHONE_TARGET = 52;

QRect in_window(QWidget* window, QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

struct Phone {
  std::unique_ptr<greylamp::FakePlatform> platform;
  std::unique_ptr<greylamp::GameController> game;
  std::unique_ptr<MainWindow> window;

  GameLayerWidget* screen() { return window->layer_as<GameLayerWidget>(LayerId::Game); }
  ModalLayerWidget* modal() { return window->layer_as<ModalLayerWidget>(LayerId::Modal); }

  void settle() {
    window->sync();
    QCoreApplication::processEvents();
  }

  // Past the opening lock and every fade: the window as the player sees it a moment later.
  void open_window() {
    platform->advance_usec(3'000'000);
    window->frame();
    settle();
    window->finish_motion();
    settle();
  }

  // A run's first morning, its pages and the morning's windows read.
  bool open(const QString& dir, QSize size, const QString& difficulty, bool veteran) {
    platform = std::make_unique<greylamp::FakePlatform>(dir.toStdString(), true);
    game = std::make_unique<greylamp::GameController>(*platform);
    game->startup();
    if (veteran) {
      game->meta().completed_difficulties = {"生存", "梦魇"};
      game->refresh_after_setup();
    }
    window = std::make_unique<MainWindow>(*game);
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    settle();
    if (!window->click_label(QStringLiteral("开始新游戏"))) return false;
    platform->advance_usec(400'000);  // the modal's opening lock
    window->frame();
    if (!window->click_label(difficulty)) return false;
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

QString size_name(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

}  // namespace

class PhoneLayoutTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Every choice of the open window whole in sight without scrolling, inside the window,
  // and thumb-sized.
  static void every_choice_in_sight(Phone& p, const QString& what) {
    ModalLayerWidget* modal = p.modal();
    QVERIFY2(modal->isVisible(), qPrintable(what));
    const double s = scale_for(p.window->size());
    auto* scroll = modal->findChild<QScrollArea*>(QStringLiteral("modal_choices"));
    QVERIFY(scroll);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    const QRect view = in_window(p.window.get(), scroll->viewport());
    QVERIFY(!modal->choices().empty());
    for (PaperButton* b : modal->choices()) {
      const QRect r = in_window(p.window.get(), b);
      const QString which = what + QStringLiteral(": ") + b->text();
      QVERIFY2(b->isVisible(), qPrintable(which));
      QVERIFY2(view.contains(r), qPrintable(which + QStringLiteral(" lies past the list's edge")));
      QVERIFY2(p.window->rect().contains(r), qPrintable(which));
      QVERIFY2(b->height() >= px(PHONE_TARGET, s), qPrintable(which + QStringLiteral(" is too small a target")));
    }
  }

 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void the_phone_screen_is_used_whole_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<bool>("veteran");
    QTest::addColumn<int>("text");
    for (int text : greylamp::TEXT_SCALES)
      for (QSize s : {QSize(2400, 1080), QSize(1920, 1080), QSize(1280, 720)}) {
        QTest::addRow("first run %dx%d text %d%%", s.width(), s.height(), text)
            << s << QStringLiteral("生存 · 15天 / 2件遗物") << false << text;
        QTest::addRow("despair %dx%d text %d%%", s.width(), s.height(), text)
            << s << QStringLiteral("绝望 · 11天 / 1件遗物") << true << text;
      }
  }

  void the_phone_screen_is_used_whole() {
    QFETCH(QSize, size);
    QFETCH(QString, difficulty);
    QFETCH(bool, veteran);
    QFETCH(int, text);
    Phone p;
    QVERIFY(p.open(dir_.path(), size, difficulty, veteran));
    show_text_size(*p.window, text);
    const QString tag = (veteran ? QStringLiteral("despair_") : QStringLiteral("first_")) + size_name(size) +
                        (text == 100 ? QString() : QStringLiteral("_text%1").arg(text));
    const double s = scale_for(size);
    GameLayerWidget* screen = p.screen();

    // The game screen at every place of the park: below the caption the actions follow at
    // once, and the picture has the rest of the panel, never less than its least height.
    p.game->run().set_flag(greylamp::flag::old_guard_room, true);
    auto* heading = screen->centre_panel()->findChild<QLabel*>(QStringLiteral("actions_heading"));
    QVERIFY(heading);
    for (const greylamp::Location& place : greylamp::locations()) {
      p.game->change_location(std::string(place.key), false);
      p.game->update_ui();
      p.settle();
      const QString where = q(std::string(place.key));
      QCOMPARE(screen->location_title()->text(), where);
      if (place.key == greylamp::locations().front().key)
        shoot(p.window.get(), QStringLiteral("phone_game_%1.png").arg(tag));
      QVERIFY(!screen->story_log()->isVisible());
      QLabel* caption = screen->scene_caption();
      const QRect picture = in_window(p.window.get(), screen->location_picture());
      const QRect below = in_window(p.window.get(), caption);
      const QRect actions = in_window(p.window.get(), heading);
      const int band = actions.top() - below.bottom() - 1;
      const int line = caption->fontMetrics().lineSpacing();
      QVERIFY2(band <= line,
               qPrintable(QStringLiteral("%1: %2 px blank between the caption and the actions, a line is %3")
                              .arg(where)
                              .arg(band)
                              .arg(line)));
      QVERIFY2(picture.height() >= px(84, s), qPrintable(where));
      QVERIFY(picture.bottom() < below.top());
      for (PaperButton* b : screen->action_buttons()) {
        const QRect r = in_window(p.window.get(), b);
        QVERIFY2(r.top() > actions.bottom(), qPrintable(where));
        QVERIFY2(b->height() >= px(PHONE_TARGET, s), qPrintable(where + QStringLiteral(": ") + b->text()));
        QVERIFY2(!r.intersects(in_window(p.window.get(), screen->nav_bar())), qPrintable(where));
        QVERIFY2(in_window(p.window.get(), screen->centre_panel()).contains(r), qPrintable(where));
      }
    }
    p.game->change_location(std::string(greylamp::locations().front().key), false);
    p.game->update_ui();
    p.settle();

    // The day's record: the situation of the day in sight as it opens, with everything above
    // it; what follows scrolls, and the scroll bar says so.
    QVERIFY(p.window->click_label(QStringLiteral("任务")));
    p.open_window();
    ModalLayerWidget* modal = p.modal();
    QVERIFY(modal->isVisible());
    shoot(p.window.get(), QStringLiteral("phone_tasks_%1.png").arg(tag));
    QTextBrowser* body = modal->body();
    QCOMPARE(body->verticalScrollBar()->value(), 0);
    const QTextCursor found = body->document()->find(QStringLiteral("今日局势"));
    QVERIFY2(!found.isNull(), "the day has a situation to show");
    const QRect at = body->cursorRect(found);
    // At a larger text size it may lie further down, where the shown scroll bar reaches it.
    const int reach = body->viewport()->height() + (text > 100 && body->verticalScrollBar()->isVisible()
                                                        ? body->verticalScrollBar()->maximum()
                                                        : 0);
    QVERIFY2(at.top() >= 0 && at.bottom() < reach,
             qPrintable(QStringLiteral("今日局势 at %1..%2 of a box %3 high")
                            .arg(at.top())
                            .arg(at.bottom())
                            .arg(body->viewport()->height())));
    if (body->verticalScrollBar()->maximum() > 0) QVERIFY(body->verticalScrollBar()->isVisible());
    every_choice_in_sight(p, QStringLiteral("record"));
    QCOMPARE(modal->choices().size(), veteran ? std::size_t(8) : std::size_t(4));  // the tabs and the way back
    QVERIFY(p.window->click_label(QStringLiteral("返回游戏")));
    p.settle();
    QVERIFY(!modal->isVisible());

    // The map list: every place of the park and the way back, in sight whole.
    QVERIFY(p.window->click_label(QStringLiteral("地图")));
    p.open_window();
    QVERIFY(modal->isVisible());
    shoot(p.window.get(), QStringLiteral("phone_map_%1.png").arg(tag));
    QCOMPARE(modal->choices().size(), greylamp::locations().size() + 1);
    every_choice_in_sight(p, QStringLiteral("map"));
  }
};

QTEST_MAIN(PhoneLayoutTest)
#include "phone_layout_test.moc"
