// The desktop keys as a player uses them, sent through the window system to whatever has
// the focus: Esc closes what offers a way out and nothing that must be read; Tab and the
// arrows walk the gold ring over the top layer's buttons; Enter, Space and the digits
// press; the wheel and the page keys scroll; F11 fills the screen. Runs offscreen.

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTextBrowser>
#include <QWheelEvent>

#include "game_layer_widget.h"
#include "long_text_layer_widget.h"
#include "meta/endings.h"
#include "modal_layer_widget.h"
#include "paper_button.h"
#include "session.h"
#include "story_page_layer_widget.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

// A turn of the wheel, delivered where the pointer is and passed up from there.
void wheel_at(QWidget* window, QPoint pos, int notches) {
  QWidget* target = window->childAt(pos);
  if (!target) target = window;
  QWheelEvent e(target->mapFrom(window, pos), window->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);  // as from the window system: it passes up if ignored
  qApp->notify(target, &e);
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  Session s_;

  GameLayerWidget* game() { return s_.layer<GameLayerWidget>(LayerId::Game); }
  ModalLayerWidget* modal() { return s_.layer<ModalLayerWidget>(LayerId::Modal); }
  std::optional<LayerId> top() { return s_.model().top_input_layer(); }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(fresh_data_root(), "the test runs with GREYLAMP_DATA_DIR set");
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>(qEnvironmentVariable("GREYLAMP_DATA_DIR") + QStringLiteral("/keys-XXXXXX"));
    QVERIFY(dir_->isValid());
    QVERIFY(s_.open(dir_->path()));
  }

  void cleanup() {
    s_.window.reset();
    s_.game.reset();
    s_.platform.reset();
    dir_.reset();
  }

  void escape_closes_what_offers_a_way_out_and_nothing_that_must_be_read() {
    // The first pages of a run must be read: Esc neither closes them nor complains.
    s_.start_run();
    QCOMPARE(top(), LayerId::StoryPages);
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::StoryPages);
    QVERIFY(!s_.model().toast.visible);
    QVERIFY(s_.read_to_game_screen());

    // Nothing open: Esc pauses; in the pause menu it takes the way back to the game.
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Modal);
    QCOMPARE(modal()->title()->text(), QStringLiteral("暂停菜单"));
    s_.key(Qt::Key_Escape);  // inside the opening lock: the choice takes no press yet
    QVERIFY(s_.model().modal.visible);
    s_.wait_ms(400);
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Game);

    // The bag and an action's preview close.
    s_.click(button_labelled(game(), QStringLiteral("背包与线索")));
    QCOMPARE(top(), LayerId::Bag);
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Game);
    s_.click(game()->action_buttons()[0]);
    s_.wait_ms(400);
    QCOMPARE(modal()->title()->text(), QStringLiteral("行动预览"));
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Game);

    // A modal with no way out (a patrol at the door) stays until a choice is made.
    s_.game->show_event("夜巡", "脚步声停在门外。", {greylamp::EventChoice("屏住呼吸"), greylamp::EventChoice("装睡")});
    s_.settle();
    s_.wait_ms(400);
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Modal);
    QCOMPARE(modal()->title()->text(), QStringLiteral("夜巡"));
    s_.key(Qt::Key_2);
    QVERIFY(!s_.model().modal.visible);

    // A dialogue must be read through too.
    s_.game->show_dialogue("keys", {{"小满", "别回头。", "uneasy"}, {"你", "……", "calm"}});
    s_.settle();
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Dialogue);
    QVERIFY(!s_.model().toast.visible);
    s_.game->finish_dialogue();
    s_.settle();

    // An item notice is dismissed.
    s_.game->add_item("粗粮饼");
    s_.wait_ms(16);
    QCOMPARE(top(), LayerId::ItemNotice);
    s_.key(Qt::Key_Escape);
    s_.wait_ms(16);
    QCOMPARE(top(), LayerId::Game);
  }

  void tab_and_arrows_walk_the_top_layer_and_enter_presses_what_the_ring_is_on() {
    QVERIFY(s_.reach_game_screen());
    // No ring until the player reaches for the keyboard.
    QVERIFY(!s_.focused());
    QVERIFY(!s_.window->keyboard_mode());

    // Tab goes round every enabled button of the game screen and nothing beneath or beyond.
    const QList<QPushButton*> chain = game()->focus_chain();
    QVERIFY(chain.size() > 10);
    s_.key(Qt::Key_Tab);
    QCOMPARE(s_.focused(), game()->pause_button());  // the header is read first
    QSet<QPushButton*> visited;
    for (int i = 0; i < chain.size(); ++i) {
      QPushButton* f = s_.focused();
      QVERIFY(f && game()->isAncestorOf(f) && f->isEnabled());
      visited << f;
      s_.key(Qt::Key_Tab);
    }
    QCOMPARE(visited.size(), chain.size());
    QCOMPARE(s_.focused(), game()->pause_button());
    s_.key(Qt::Key_Backtab);
    QCOMPARE(s_.focused(), chain.back());

    // The ring is drawn gold, and only on the button that has the focus.
    const auto& actions = game()->action_buttons();
    QVERIFY(actions.size() >= 4);
    actions[0]->setFocus(Qt::TabFocusReason);
    s_.settle();
    QVERIFY(gold_edge(s_.window.get(), actions[0]) > 0.9);
    QVERIFY(gold_edge(s_.window.get(), actions[1]) < 0.1);
    shoot(s_.window.get(), QStringLiteral("focus-ring-game.png"));

    // The arrows move through the grid as it is drawn.
    s_.key(Qt::Key_Right);
    QCOMPARE(s_.focused(), actions[1]);
    s_.key(Qt::Key_Down);
    QCOMPARE(s_.focused(), actions[3]);
    s_.key(Qt::Key_Left);
    QCOMPARE(s_.focused(), actions[2]);
    s_.key(Qt::Key_Up);
    QCOMPARE(s_.focused(), actions[0]);

    // Enter presses it: the preview opens with the ring on its first choice; the digit of
    // the second choice declines it, and the ring is back where it was.
    const QString pressed = actions[0]->text();
    s_.key(Qt::Key_Return);
    QCOMPARE(top(), LayerId::Modal);
    QCOMPARE(s_.focused(), modal()->choices()[0]);
    s_.wait_ms(400);
    QVERIFY(gold_edge(s_.window.get(), modal()->choices()[0]) > 0.9);
    shoot(s_.window.get(), QStringLiteral("focus-ring-modal.png"));
    for (int i = 0; i < 5; ++i) {
      s_.key(Qt::Key_Tab);  // round and round inside the modal
      QVERIFY(modal()->isAncestorOf(s_.focused()));
    }
    s_.key(Qt::Key_2);
    QCOMPARE(top(), LayerId::Game);
    QCOMPARE(s_.focused()->text(), pressed);

    // Space presses too: the map button moves the player.
    QPushButton* workshop = nullptr;
    for (QPushButton* b : game()->map_buttons())
      if (b->text().contains(QStringLiteral("纸人工坊"))) workshop = b;
    QVERIFY(workshop);
    workshop->setFocus(Qt::TabFocusReason);
    s_.key(Qt::Key_Space);
    QCOMPARE(s_.model().game.location_title, std::string("纸人工坊"));

    // The pointer takes over: the ring goes.
    click_at(s_.window.get(), game()->story_log()->mapTo(s_.window.get(), QPoint(10, 10)));
    s_.settle();
    QVERIFY(!s_.window->keyboard_mode());
    QVERIFY(!s_.focused());
  }

  void digits_count_only_the_choices_that_can_be_pressed() {
    // The difficulty choice: 生存, two locked modes, 返回. "2" is 返回, the second that can
    // be pressed; "9" is nothing.
    s_.click(button_labelled(s_.window->layer(LayerId::Menu), QStringLiteral("开始新游戏")));
    s_.wait_ms(400);
    QCOMPARE(modal()->title()->text(), QStringLiteral("选择难度"));
    s_.key(Qt::Key_9);
    QCOMPARE(top(), LayerId::Modal);
    s_.key(Qt::Key_2);
    QCOMPARE(top(), LayerId::Menu);
    QVERIFY(!s_.model().game.visible);
    // "1" is the open mode.
    s_.click(button_labelled(s_.window->layer(LayerId::Menu), QStringLiteral("开始新游戏")));
    s_.wait_ms(400);
    s_.key(Qt::Key_1);
    QCOMPARE(top(), LayerId::StoryPages);
  }

  void a_long_list_of_choices_scrolls_to_where_the_ring_goes() {
    // Every ending reached: the relic cabinet lists ten relics and its way out, more than a
    // 720-pixel window holds. The list scrolls under the text, and the ring brings it along.
    s_.game->meta().unlocked_endings.clear();
    for (const auto& e : greylamp::ALL_ENDINGS) s_.game->meta().unlocked_endings.emplace_back(e.title);
    s_.game->refresh_after_setup();
    s_.settle();
    s_.click(button_labelled(s_.window->layer(LayerId::Menu), QStringLiteral("遗物柜  已装备 0")));
    s_.wait_ms(400);
    QCOMPARE(modal()->title()->text(), QStringLiteral("遗 物 柜"));
    QCOMPARE(modal()->choices().size(), std::size_t(11));
    QVERIFY(modal()->panel()->geometry().bottom() <= s_.window->height());
    PaperButton* last = modal()->choices().back();
    QVERIFY(last->visibleRegion().isEmpty());  // below the fold at first
    s_.key(Qt::Key_Tab);  // the ring appears on the first choice
    QCOMPARE(s_.focused(), modal()->choices().front());
    s_.key(Qt::Key_Backtab);  // and goes round to the last
    QCOMPARE(s_.focused(), last);
    s_.settle();
    QVERIFY(!last->visibleRegion().isEmpty());
    shoot(s_.window.get(), QStringLiteral("relic-cabinet-scrolled.png"));
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Menu);
  }

  void space_and_enter_read_on_where_nothing_has_the_ring() {
    s_.start_run();
    auto* story = s_.layer<StoryPageLayerWidget>(LayerId::StoryPages);
    QVERIFY(!s_.focused());
    s_.key(Qt::Key_Space);  // completes the page
    QCOMPARE(s_.model().story.visible_chars, s_.model().story.total_chars);
    s_.key(Qt::Key_Return);  // turns it
    QCOMPARE(story->indicator()->text(), QStringLiteral("2 / 5"));
    QVERIFY(!s_.focused());
    QVERIFY(s_.read_to_game_screen());

    s_.game->show_dialogue("keys", {{"小满", "饭趁热吃。纸灰我已经替你挑干净了。", "warm"}, {"你", "……谢谢。", "calm"}});
    s_.settle();
    QVERIFY(!s_.focused());  // reading on needs no ring
    s_.key(Qt::Key_Space);
    QCOMPARE(s_.model().dialogue.visible_chars, s_.model().dialogue.total_chars);
    s_.key(Qt::Key_Enter);
    QCOMPARE(s_.model().dialogue.speaker, std::string("你"));
    // With the ring on the history button, Enter presses that button, not the dialogue.
    s_.key(Qt::Key_Tab);
    QCOMPARE(s_.focused()->text(), QStringLiteral("对话回顾"));
    s_.wait_ms(400);
    QVERIFY(gold_edge(s_.window.get(), s_.focused()) > 0.9);
    shoot(s_.window.get(), QStringLiteral("focus-ring-dialogue.png"));
    s_.key(Qt::Key_Return);
    QCOMPARE(top(), LayerId::LongText);
    s_.key(Qt::Key_Escape);
    QCOMPARE(top(), LayerId::Dialogue);
    QCOMPARE(s_.model().dialogue.speaker, std::string("你"));
  }

  void the_wheel_and_the_page_keys_scroll_the_log_and_the_long_texts() {
    QVERIFY(s_.reach_game_screen());
    for (int i = 0; i < 30; ++i) s_.game->log("夜里有人在走廊尽头数数。");
    s_.settle();
    QScrollBar* log = game()->story_log()->verticalScrollBar();
    QVERIFY(log->maximum() > 0);
    QCOMPARE(log->value(), log->maximum());
    const QPoint on_log = game()->story_log()->mapTo(s_.window.get(), game()->story_log()->rect().center());
    wheel_at(s_.window.get(), on_log, 2);
    const int after_wheel = log->value();
    QVERIFY(after_wheel < log->maximum());
    // Turned over the map the wheel still scrolls the log, the one text on the screen.
    wheel_at(s_.window.get(), game()->map_panel()->mapTo(s_.window.get(), QPoint(20, 20)), 1);
    QVERIFY(log->value() < after_wheel);
    s_.key(Qt::Key_PageDown);
    s_.key(Qt::Key_PageDown);
    s_.key(Qt::Key_PageDown);
    QCOMPARE(log->value(), log->maximum());

    // The tutorial: the wheel on its text and on its title, then the page keys.
    s_.key(Qt::Key_Escape);
    s_.wait_ms(400);
    s_.click(button_labelled(modal(), QStringLiteral("返回游戏")));
    auto* pages = s_.layer<LongTextLayerWidget>(LayerId::LongText);
    s_.game->show_tutorial();
    s_.settle();
    QScrollBar* body = pages->body()->verticalScrollBar();
    QVERIFY(body->maximum() > 0);
    QCOMPARE(body->value(), 0);
    wheel_at(s_.window.get(), pages->body()->mapTo(s_.window.get(), pages->body()->rect().center()), -1);
    const int once = body->value();
    QVERIFY(once > 0);
    wheel_at(s_.window.get(), pages->title()->mapTo(s_.window.get(), pages->title()->rect().center()), -1);
    QVERIFY(body->value() > once);
    s_.key(Qt::Key_PageUp);
    s_.key(Qt::Key_PageUp);
    QCOMPARE(body->value(), 0);
  }

  void the_tutorial_lists_the_keys_last() {
    s_.click(button_labelled(s_.window->layer(LayerId::Menu), QStringLiteral("玩法说明")));
    auto* pages = s_.layer<LongTextLayerWidget>(LayerId::LongText);
    const QString text = pages->body()->toPlainText();
    const qsizetype saves = text.indexOf(QStringLiteral("保存\n"));
    const qsizetype keys = text.indexOf(QStringLiteral("操作\n"));
    QVERIFY(saves > 0 && keys > saves);
    for (const char* k : {"Tab", "Esc", "F11", "1 至 9", "PageUp"})
      QVERIFY2(text.indexOf(QString::fromUtf8(k), keys) > keys, k);
    pages->body()->verticalScrollBar()->setValue(pages->body()->verticalScrollBar()->maximum());
    s_.settle();
    shoot(s_.window.get(), QStringLiteral("tutorial-keys.png"));
    // Scrolled down, the line cut by the top of the text fades into the paper.
    const QImage shot = s_.window->grab().toImage();
    const QWidget* view = pages->body()->viewport();
    const QPoint at = view->mapTo(s_.window.get(), QPoint(0, 1));
    for (int x = at.x(); x < at.x() + view->width(); x += 3) {
      const QColor c = shot.pixelColor(x, at.y());
      QVERIFY2(std::abs(c.red() - qRed(palette::light)) + std::abs(c.blue() - qBlue(palette::light)) < 24,
               qPrintable(QStringLiteral("ink at x %1").arg(x)));
    }
  }

  void f11_fills_the_screen_and_gives_it_back() {
    QVERIFY(!s_.window->isFullScreen());
    s_.key(Qt::Key_F11);
    QVERIFY(s_.window->isFullScreen());
    s_.key(Qt::Key_F11);
    QVERIFY(!s_.window->isFullScreen());
  }

  // The settings follow the key both ways, so the settings screen and the next start agree
  // with the window; the rest of the settings stay as they were.
  void f11_tells_the_settings() {
    greylamp::Settings before = s_.game->settings();
    before.text_scale = 115;
    s_.game->apply_settings(before);
    s_.key(Qt::Key_F11);
    QVERIFY(s_.window->isFullScreen());
    QVERIFY(s_.game->settings().fullscreen);
    QCOMPARE(s_.game->settings().text_scale, 115);
    s_.key(Qt::Key_F11);
    QVERIFY(!s_.window->isFullScreen());
    QCOMPARE(s_.game->settings(), before);
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
