// The layers of a run against the screen model: story pages, the game screen, the bag,
// the item notice, the ending and the dialogue panel. Each shows what its model says,
// pressing its widgets reaches the controller, and what lies beneath cannot be pressed.
// Runs offscreen; a screenshot of each layer is written for review.

#include <QBackingStore>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "bag_layer_widget.h"
#include "dialogue_layer_widget.h"
#include "ending_layer_widget.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "game_layer_widget.h"
#include "item_notice_layer_widget.h"
#include "main_window.h"
#include "menu_layer_widget.h"
#include "modal_layer_widget.h"
#include "motion.h"
#include "pictures.h"
#include "safe_area.h"
#include "screens/markup.h"
#include "story_page_layer_widget.h"
#include "style.h"
#include "typewriter_text.h"
#include "window_test_support.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

// The text a rich-text widget shows for a marked-up text cut after `n` characters.
QString plain_cut(const std::string& markup, std::size_t n) {
  QTextDocument doc;
  doc.setHtml(markup_to_html(greylamp::cut_visible(markup, n)));
  return doc.toPlainText();
}

bool inside(QWidget* outer, QWidget* w) {
  return outer->rect().contains(QRect(w->mapTo(outer, QPoint(0, 0)), w->size()));
}

// Counts the events of one kind a widget receives.
class EventCount : public QObject {
 public:
  EventCount(QWidget* w, QEvent::Type type) : type_(type) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == type_) ++count;
    return QObject::eventFilter(o, e);
  }

 private:
  QEvent::Type type_;
};

}  // namespace

class LayersTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<greylamp::FakePlatform> platform_;
  std::unique_ptr<greylamp::GameController> game_;
  std::unique_ptr<MainWindow> window_;

  template <class T>
  T* layer(LayerId id) { return window_->layer_as<T>(id); }
  GameLayerWidget* game() { return layer<GameLayerWidget>(LayerId::Game); }
  StoryPageLayerWidget* story() { return layer<StoryPageLayerWidget>(LayerId::StoryPages); }
  BagLayerWidget* bag() { return layer<BagLayerWidget>(LayerId::Bag); }
  const greylamp::ScreenModel& model() { return game_->screen(); }

  void open(bool mobile = false, AssetResolver assets = {}) {
    window_.reset();
    game_.reset();
    platform_ = std::make_unique<greylamp::FakePlatform>(dir_->path().toStdString(), mobile);
    game_ = std::make_unique<greylamp::GameController>(*platform_);
    game_->startup();
    window_ = std::make_unique<MainWindow>(*game_, std::move(assets));
    window_->resize(1280, 720);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    settle();
  }

  void settle() {
    window_->sync();
    QCoreApplication::processEvents();  // lays out what was shown
  }

  // Time passes on the game's clock; one frame follows.
  void wait_ms(int ms) {
    platform_->advance_usec(std::int64_t(ms) * 1000);
    window_->frame();
    QCoreApplication::processEvents();
  }

  void click(QWidget* w) {
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    click_at(window_.get(), centre_in(window_.get(), w));
    settle();
  }

  // From the menu to the first morning's pages, as the player does it.
  void start_run() {
    click(button_labelled(layer<QWidget>(LayerId::Menu), QStringLiteral("开始新游戏")));
    wait_ms(400);  // the modal's opening lock
    click(button_labelled(layer<QWidget>(LayerId::Modal), QStringLiteral("生存 · 15天 / 2件遗物")));
    QVERIFY(model().story.visible);
  }

  // Presses the next button until the reader closes: each page is completed, then turned.
  void read_story_pages() {
    for (int guard = 0; model().story.visible && guard < 40; ++guard) click(story()->next_button());
    QVERIFY(!model().story.visible);
  }

  // Whatever the morning opens after its pages (a briefing, a companion's word), closed
  // through its last choice, until the game screen takes input.
  void reach_game_screen() {
    start_run();
    read_story_pages();
    for (int guard = 0; guard < 10 && model().top_input_layer() != LayerId::Game; ++guard) {
      wait_ms(400);
      const auto top = model().top_input_layer();
      QVERIFY(top);
      QList<QPushButton*> live;
      for (QPushButton* b : layer<QWidget>(*top)->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled()) live << b;
      QVERIFY(!live.isEmpty());
      click(live.back());
    }
    QCOMPARE(model().top_input_layer(), LayerId::Game);
  }

  // What the window's last frame shows, as it is on screen.
  QImage on_screen() {
    QPaintDevice* frame = window_->backingStore()->paintDevice();
    return frame->devType() == QInternal::Image ? static_cast<QImage*>(frame)->convertToFormat(QImage::Format_RGB32)
                                                : QImage();
  }

  // The same screen drawn anew from every widget: no overlay keeps its picture of what
  // lies beneath it.
  QImage drawn_anew() {
    for (std::size_t i = 0; i < greylamp::LAYER_COUNT; ++i) window_->layer(LayerId(i))->beneath_changed();
    return window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Pixels off by more than a shade of antialiasing.
  static long pixels_off(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    long off = 0;
    for (int y = 0; y < a.height(); ++y) {
      const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x)
        off += std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                         std::abs(qBlue(p[x]) - qBlue(q[x]))}) > 8;
    }
    return off;
  }

  QPushButton* map_button(const QString& name) {
    for (QPushButton* b : game()->map_buttons())
      if (b->text().contains(name)) return b;
    return nullptr;
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(fresh_data_root(), "the test runs with GREYLAMP_DATA_DIR set");
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>(qEnvironmentVariable("GREYLAMP_DATA_DIR") +
                                           QStringLiteral("/layers-XXXXXX"));
    QVERIFY(dir_->isValid());
    open();
  }

  void cleanup() {
    clear_preview_safe_insets();
    window_.reset();
    game_.reset();
    platform_.reset();
    dir_.reset();
  }

  void every_overlay_shows_the_screen_beneath_as_it_is() {
    // An overlay takes its picture of the screen beneath from the frame on screen, or from
    // the overlay it replaces with what changed since painted in: once its motion has run,
    // the screen is the one its widgets draw, at each step a player takes.
    const auto looks_as_drawn = [this](const char* step) {
      wait_ms(600);
      const QImage seen = on_screen();
      QVERIFY2(!seen.isNull(), step);
      const long off = pixels_off(seen, drawn_anew());
      QVERIFY2(off < seen.width() * seen.height() / 1000, qPrintable(QStringLiteral("%1: %2 pixels off").arg(step).arg(off)));
    };
    click(button_labelled(layer<QWidget>(LayerId::Menu), QStringLiteral("开始新游戏")));
    looks_as_drawn("the difficulty choice over the menu");
    click(button_labelled(layer<QWidget>(LayerId::Modal), QStringLiteral("生存 · 15天 / 2件遗物")));
    looks_as_drawn("the chapter over the game screen that takes the menu's place");
    click(story()->next_button());
    click(story()->next_button());
    looks_as_drawn("a page turned");
    read_story_pages();
    looks_as_drawn("the pages put away");
    for (int guard = 0; guard < 10 && model().top_input_layer() != LayerId::Game; ++guard) {
      wait_ms(400);
      QList<QPushButton*> live;
      for (QPushButton* b : layer<QWidget>(*model().top_input_layer())->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled()) live << b;
      QVERIFY(!live.isEmpty());
      click(live.back());
      looks_as_drawn("the morning's windows, one after another");
    }
    click(map_button(QStringLiteral("园区食堂")));
    looks_as_drawn("the canteen");
    QPushButton* shop = nullptr;
    for (QPushButton* b : game()->action_buttons())
      if (b->text().startsWith(QStringLiteral("购买食物与补给"))) shop = b;
    click(shop);
    looks_as_drawn("an action's preview over the game screen");
    click(button_labelled(layer<QWidget>(LayerId::Modal), QStringLiteral("执行行动")));
    looks_as_drawn("the counter that takes the preview's place");
    QPushButton* loaf = nullptr;
    for (QPushButton* b : layer<QWidget>(LayerId::Modal)->findChildren<QPushButton*>())
      if (b->text().startsWith(QStringLiteral("粗粮饼"))) loaf = b;
    click(loaf);
    QVERIFY(model().item_notice.visible);
    looks_as_drawn("the loaf's notice over the screen the counter leaves");
    click(layer<ItemNoticeLayerWidget>(LayerId::ItemNotice)->button());
    looks_as_drawn("the notice put away");
  }

  void the_first_morning_drawn_out_of_sight_leaves_nothing_of_itself_behind() {
    // While the menu waits the window draws a sample of a new run's first screen, out of
    // sight; the run the player then starts shows its own log and screen, not the sample's.
    const greylamp::ScreenModel sample = greylamp::first_morning_screen(false);
    platform_->seed(7);  // a run other than the sample's: another trait, another log
    window_->settle_in();
    start_run();
    wait_ms(600);
    const std::vector<std::string>& log = model().story_log.entries;
    QVERIFY(log != sample.story_log.entries);
    const QString shown = layer<QWidget>(LayerId::Game)->findChild<QTextBrowser*>(QStringLiteral("story_log"))->toPlainText();
    for (const std::string& entry : log)
      QVERIFY2(shown.contains(QString::fromStdString(greylamp::plain_text(entry))), entry.c_str());
    for (const std::string& entry : sample.story_log.entries)
      if (std::find(log.begin(), log.end(), entry) == log.end())
        QVERIFY2(!shown.contains(QString::fromStdString(greylamp::plain_text(entry))), entry.c_str());
    const auto* title = layer<QWidget>(LayerId::Game)->findChild<QLabel*>(QStringLiteral("day_label"));
    QCOMPARE(title->text(), QString::fromStdString(model().game.day_label));
    const QImage seen = on_screen();
    QVERIFY(pixels_off(seen, drawn_anew()) < seen.width() * seen.height() / 1000);
  }

  void a_window_that_hands_its_picture_on_leaves_what_it_covered_unpainted() {
    // An action's preview gives way, in one step, to a companion's word, which takes over
    // the preview's picture of the screen: beneath, nothing that did not change is painted,
    // not even where the preview's emptied text was.
    reach_game_screen();
    window_->settle_in();  // no layer is built (and raised) in the step that is watched
    click(map_button(QStringLiteral("园区食堂")));
    wait_ms(600);
    for (QPushButton* b : game()->action_buttons())
      if (b->text().startsWith(QStringLiteral("购买食物与补给"))) click(b);
    wait_ms(600);
    QVERIFY(model().modal.visible);
    const std::vector<greylamp::Button> choices = model().modal.modal_choices;
    const auto not_now = std::find_if(choices.begin(), choices.end(),
                                      [](const greylamp::Button& b) { return b.text == "暂不行动"; });
    QVERIFY(not_now != choices.end());
    QWidget* picture = game()->location_picture();
    const QRect preview = layer<QWidget>(LayerId::Modal)->findChild<QWidget*>(QStringLiteral("modal_panel"))->geometry();
    QVERIFY(QRect(picture->mapTo(window_.get(), QPoint()), picture->size()).intersects(preview));
    const EventCount paints(picture, QEvent::Paint);
    QVERIFY(game_->press(*not_now));
    game_->show_dialogue("ui_test", {{"阿玉", "饭趁热吃。", "calm"}}, [] {});
    settle();
    QVERIFY(!model().modal.visible && model().dialogue.visible);
    for (int i = 0; i < 20; ++i) wait_ms(16);
    QCOMPARE(paints.count, 0);
  }

  void a_picture_taken_with_a_card_over_it_is_mended_when_handed_on() {
    // The chapter's card hides the screen beneath it from its first frame, so its picture of
    // the screen is not taken there. A companion's word opening as the last page closes, in
    // one step, takes that picture over: the part under the card is drawn for it.
    start_run();
    // The morning's pages: the chapter, then the day's broadcast, each ending on its own label.
    for (int ends = 0, guard = 0; guard < 20; ++guard) {
      wait_ms(6000);  // the page typed out
      if (model().story.story_page_next.text != "下一页" && ++ends == 2) break;
      click(story()->next_button());
    }
    QVERIFY(model().story.visible);
    QVERIFY(game_->press(model().story.story_page_next));
    game_->show_dialogue("ui_test", {{"阿玉", "饭趁热吃。", "calm"}}, [] {});
    settle();
    QVERIFY(!model().story.visible && model().dialogue.visible);
    for (int i = 0; i < 30; ++i) wait_ms(16);
    const QImage seen = on_screen();
    const long off = pixels_off(seen, drawn_anew());
    QVERIFY2(off < seen.width() * seen.height() / 1000, qPrintable(QStringLiteral("%1 pixels off").arg(off)));
  }

  void the_menu_over_the_bare_night_paints_it_dimmed_itself_and_looks_the_same() {
    auto* menu = layer<LayerWidget>(LayerId::Menu);
    // Nothing lies between it and the backdrop: Qt paints nothing beneath it.
    QVERIFY(menu->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage itself = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->set_over_night(false);
    QVERIFY(!menu->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage layered = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(itself.size(), layered.size());
    int worst = 0;
    for (int y = 0; y < itself.height(); ++y)
      for (int x = 0; x < itself.width(); ++x) {
        const QRgb a = itself.pixel(x, y), b = layered.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    // The dimming laid on the stains' colours rather than on their blend: a level at most.
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("off by %1").arg(worst)));
    // The window tells it again on its next step.
    settle();
    QVERIFY(menu->testAttribute(Qt::WA_OpaquePaintEvent));
  }

  void an_overlay_fading_in_over_its_picture_stays_opaque_through_its_fade() {
    // Opaque while it holds its picture of the screen, or Qt paints every layer beneath it
    // again in each frame of the fade.
    click(button_labelled(layer<QWidget>(LayerId::Menu), QStringLiteral("开始新游戏")));
    auto* modal = layer<LayerWidget>(LayerId::Modal);
    for (int frame = 0; frame < 12; ++frame) {
      wait_ms(16);
      QVERIFY(modal->holds_still());
      QVERIFY2(modal->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(QStringLiteral("frame %1").arg(frame)));
    }
  }

  void story_pages_type_out_and_turn_with_their_buttons() {
    start_run();
    const greylamp::StoryPageLayer& s = model().story;
    QVERIFY(story()->isVisible());
    QCOMPARE(story()->title()->text(), q(s.story_page_title));
    QCOMPARE(story()->indicator()->text(), QStringLiteral("1 / 5"));
    QVERIFY(!story()->previous_button()->isEnabled());
    QCOMPARE(story()->next_button()->text(), QStringLiteral("下一页"));

    wait_ms(1000);  // part of the page is typed
    QVERIFY(s.visible_chars > 0 && s.visible_chars < s.total_chars);
    QCOMPARE(story()->text()->shown_text(), plain_cut(s.story_page_text, s.visible_chars));
    QVERIFY(!story()->text()->toPlainText().contains(QLatin1Char('[')));

    // The first press completes the page, the second turns it.
    click(story()->next_button());
    QCOMPARE(s.visible_chars, s.total_chars);

    // The game screen lies beneath: a click where its end-of-day button is reaches nothing.
    const auto before = revisions(model());
    QPushButton* end_day = button_labelled(game(), QStringLiteral("结束今天"));
    QVERIFY(end_day);
    click_at(window_.get(), centre_in(window_.get(), end_day));
    settle();
    QVERIFY(revisions(model()) == before);
    QCOMPARE(story()->indicator()->text(), QStringLiteral("1 / 5"));
    QCOMPARE(story()->text()->shown_text(), plain_cut(s.story_page_text, s.total_chars));
    wait_ms(300);
    shoot(window_.get(), QStringLiteral("story-page.png"));
    click(story()->next_button());
    QCOMPARE(story()->indicator()->text(), QStringLiteral("2 / 5"));
    QVERIFY(story()->previous_button()->isEnabled());
    // The new page fades in from nothing.
    QVERIFY(story()->text_opacity() < 0.5);
    wait_ms(300);
    QCOMPARE(story()->text_opacity(), 1.0);

    click(story()->previous_button());
    QCOMPARE(story()->indicator()->text(), QStringLiteral("1 / 5"));

    for (int guard = 0; guard < 20 && story()->next_button()->text() != QStringLiteral("开始今天"); ++guard)
      click(story()->next_button());
    QCOMPARE(story()->next_button()->text(), QStringLiteral("开始今天"));
    read_story_pages();
    QVERIFY(!story()->isVisible());
    QVERIFY(game()->isVisible());
  }

  void game_screen_shows_the_model() {
    reach_game_screen();
    const greylamp::GameLayer& g = model().game;
    QCOMPARE(game()->day_label()->text(), q(g.day_label));
    QVERIFY(game()->day_label()->text().startsWith(QStringLiteral("第 01 天 / 15")));
    QCOMPARE(game()->time_label()->text(), q(g.time_label));
    QCOMPARE(game()->overview_label()->text(), q(g.survival_overview_label));
    QCOMPARE(game()->pause_button()->text(), QStringLiteral("菜单"));
    QCOMPARE(game()->coin_card()->text(), q(g.coin_label));
    QCOMPARE(game()->stat_cards().size(), std::size_t(7));
    for (std::size_t i = 0; i < 7; ++i) {
      QCOMPARE(game()->stat_cards()[i]->text(), q(g.stat_labels[i].second));
      QCOMPARE(game()->stat_cards()[i]->objectName(), QStringLiteral("stat_") + q(g.stat_labels[i].first));
    }
    QCOMPARE(game()->stat_cards()[0]->text(), QStringLiteral("体力\n%1").arg(game_->run().stat(greylamp::Stat::Stamina)));

    QCOMPARE(game()->map_buttons().size(), g.map_buttons.size());
    for (std::size_t i = 0; i < g.map_buttons.size(); ++i) {
      QCOMPARE(game()->map_buttons()[i]->text(), button_text(g.map_buttons[i].text));
      QCOMPARE(game()->map_buttons()[i]->isEnabled(), g.map_buttons[i].enabled);
    }
    QCOMPARE(game()->side_buttons().size(), std::size_t(4));
    QCOMPARE(game()->action_buttons().size(), g.action_buttons.size());
    for (std::size_t i = 0; i < g.action_buttons.size(); ++i) {
      QPushButton* b = game()->action_buttons()[i];
      QCOMPARE(b->text(), button_text(g.action_buttons[i].text));
      QCOMPARE(b->isEnabled(), g.action_buttons[i].enabled);
      if (!g.action_buttons[i].tooltip.empty()) QVERIFY(b->toolTip().contains(q(g.action_buttons[i].tooltip)));
    }
    QCOMPARE(game()->location_title()->text(), q(g.location_title));
    QCOMPARE(game()->location_hint()->text(), q(g.location_hint));
    QCOMPARE(game()->scene_caption()->text(), q(g.location_scene_caption));
    QVERIFY(game()->location_picture()->has_picture());
    QCOMPARE(game()->location_picture()->picture().size(), QSize(444, 444));  // one atlas cell

    QVERIFY(g.npc);
    QCOMPARE(game()->tab_buttons().size(), g.npc->tabs.size());
    QVERIFY(game()->portrait()->has_picture());
    QCOMPARE(game()->npc_name_label()->text(), q(g.npc->npc_name_label));
    QCOMPARE(game()->relation_label()->text(), q(g.npc->relation_label));
    QCOMPARE(game()->quote_label()->text(), q(g.npc->npc_quote_label));
    QCOMPARE(game()->task_button()->text(), button_text(g.npc->task_button.text));
    QCOMPARE(game()->quest_label()->text(), q(g.npc->quest_label));
    QCOMPARE(game()->deadline_label()->text(), QStringLiteral("第 15 天结束前必须离开"));

    // The design's proportions at the base size; the picture gives way there to the story
    // log below it (the size loop further down).
    QCOMPARE(game()->map_panel()->width(), 245);
    QCOMPARE(game()->companion_panel()->width(), 285);
    const auto& actions = game()->action_buttons();
    QVERIFY(actions.size() >= 2);
    QCOMPARE(actions[0]->height(), 68);
    QCOMPARE(actions[0]->y(), actions[1]->y());  // two columns
    QVERIFY(actions[0]->x() + actions[0]->width() <= actions[1]->x());
    QVERIFY(game()->story_log()->isVisible());
    QVERIFY(!game()->nav_bar()->isVisible());
    shoot(window_.get(), QStringLiteral("game.png"));

    // Nothing leaves its panel or the window, from the smallest window to a large one.
    for (QSize size : {QSize(960, 540), QSize(1920, 1080), QSize(3840, 2160), QSize(1280, 720)}) {
      window_->resize(size);
      settle();
      for (QFrame* panel : {game()->header(), game()->map_panel(), game()->centre_panel(), game()->companion_panel()}) {
        QVERIFY(inside(game(), panel));
        for (QWidget* w : panel->findChildren<QWidget*>()) {
          if (!w->isVisible() || w->parentWidget() != panel) continue;
          QVERIFY2(inside(panel, w), qPrintable(w->objectName() + QStringLiteral(" leaves its panel at ") +
                                                QString::number(size.width())));
        }
      }
      for (QPushButton* b : game()->action_buttons()) QVERIFY(b->height() >= 68 * scale_for(size) - 1);
      // The log is read, not glimpsed: five lines of its text at every size. The picture
      // gives way for it where the window is short of room, never below half its height
      // (the layout tests hold it to no more than the log needs).
      QTextBrowser* log = game()->story_log();
      const double lines = log->viewport()->height() / QFontMetricsF(log->font()).lineSpacing();
      QVERIFY2(lines >= 5.0, qPrintable(QStringLiteral("%1 lines at %2x%3").arg(lines).arg(size.width()).arg(size.height())));
      const int design_picture = int(std::lround(158 * scale_for(size)));
      QVERIFY(game()->location_picture()->height() <= design_picture);
      QVERIFY(game()->location_picture()->height() >= design_picture / 2);
      if (size.width() != 1280) shoot(window_.get(), QStringLiteral("game-%1x%2.png").arg(size.width()).arg(size.height()));
    }
  }

  void game_screen_buttons_reach_the_controller() {
    reach_game_screen();
    QPushButton* workshop = map_button(QStringLiteral("纸人工坊"));
    QVERIFY(workshop && workshop->isEnabled());
    const QPixmap before = game()->location_picture()->picture();
    click(workshop);
    QCOMPARE(model().game.location_title, std::string("纸人工坊"));
    QCOMPARE(game()->location_title()->text(), QStringLiteral("纸人工坊"));
    QVERIFY(game()->location_picture()->picture().cacheKey() != before.cacheKey());
    QCOMPARE(game()->action_buttons().size(), model().game.action_buttons.size());
    QCOMPARE(game()->action_buttons()[0]->text(), button_text(model().game.action_buttons[0].text));

    // A tab shows another companion; the chosen one reads as chosen and cannot be pressed.
    QPushButton* laochen = button_labelled(game(), QStringLiteral("老陈"));
    click(laochen);
    QCOMPARE(game_->run().current_npc, std::string("老陈"));
    QCOMPARE(game()->npc_name_label()->text(), QStringLiteral("老 陈"));
    QVERIFY(!laochen->isEnabled());

    // An action opens its preview; the pause button the pause menu.
    click(game()->action_buttons()[0]);
    QVERIFY(model().modal.visible);
    auto* modal = layer<ModalLayerWidget>(LayerId::Modal);
    QVERIFY(modal->isVisible());
    QVERIFY(modal->fade()->isEnabled() && modal->fade()->opacity() < 0.5);  // it fades in
    wait_ms(400);
    QVERIFY(!modal->fade()->isEnabled());
    shoot(window_.get(), QStringLiteral("action-preview.png"));
    // The modal covers the map: a click there does nothing.
    const auto covered = revisions(model());
    click_at(window_.get(), centre_in(window_.get(), map_button(QStringLiteral("园区食堂"))));
    settle();
    QVERIFY(revisions(model()) == covered);
  }

  void the_story_log_appends_and_follows_its_newest_line() {
    reach_game_screen();
    QTextBrowser* log = game()->story_log();
    QTextDocument* doc = log->document();
    QVERIFY(!doc->isEmpty());
    const QString first = doc->firstBlock().text();
    doc->firstBlock().setUserState(7);  // survives only if the log is not drawn again
    const int blocks = doc->blockCount();

    game_->log("[b]第二行[/b]<i>不是标记</i>");
    settle();
    QCOMPARE(doc->blockCount(), blocks + 1);
    QCOMPARE(doc->firstBlock().userState(), 7);
    QCOMPARE(doc->firstBlock().text(), first);
    const QTextBlock last = doc->lastBlock();
    QCOMPARE(last.text(), QStringLiteral("第二行<i>不是标记</i>"));
    QVERIFY(last.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    QVERIFY(last.blockFormat().topMargin() > 0);  // the blank line before it

    // A centred entry is centred, and only it.
    game_->log("[center]居中[/center]");
    settle();
    QVERIFY(doc->lastBlock().blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(!(doc->lastBlock().previous().blockFormat().alignment() & Qt::AlignHCenter));

    // The newest line stays in view; scrolled up to reread, the log stays where it is.
    for (int i = 0; i < 12; ++i) game_->log("又一行");
    settle();
    QScrollBar* bar = log->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    bar->setValue(0);
    game_->log("再一行");
    settle();
    QCOMPARE(bar->value(), 0);
    bar->setValue(bar->maximum());
    game_->log("最后一行");
    settle();
    QCOMPARE(bar->value(), bar->maximum());

    // A cleared log starts again.
    game_->clear_log();
    game_->log("新的一轮");
    settle();
    QCOMPARE(doc->blockCount(), 1);
    QCOMPARE(doc->firstBlock().text(), QStringLiteral("新的一轮"));
    QCOMPARE(doc->firstBlock().userState(), -1);
  }

  void the_bag_lists_its_slots_and_shows_the_chosen_one() {
    reach_game_screen();
    game_->add_item("粗粮饼", 2, false);
    game_->add_item("一张写满了看不懂的符号的很长很长的纸条", 1, false);
    click(button_labelled(game(), QStringLiteral("背包与线索")));
    const greylamp::BagLayer& b = model().bag;
    QVERIFY(bag()->isVisible());
    QCOMPARE(bag()->title()->text(), QStringLiteral("背 包 与 线 索"));
    QCOMPARE(bag()->slot_buttons().size(), b.slots.size());
    QVERIFY(b.slots.size() >= 3);
    for (std::size_t i = 0; i < b.slots.size(); ++i) {
      SlotButton* slot = bag()->slot_buttons()[i];
      QCOMPARE(slot->text(), button_text(b.slots[i].text));
      QVERIFY(slot->toolTip().contains(q(b.slots[i].tooltip).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
      QVERIFY2(slot->has_icon(), qPrintable(slot->text()));
      QCOMPARE(slot->selected(), b.slots[i].name == b.bag_selected_item);
    }
    // Four to a row.
    const auto& slots = bag()->slot_buttons();
    QCOMPARE(slots[0]->y(), slots[2]->y());
    if (slots.size() > 4) QVERIFY(slots[4]->y() > slots[0]->y());
    // A name too long for its slot is cut with an ellipsis; the tooltip keeps it whole.
    SlotButton* long_one = slots.back();
    QVERIFY(long_one->shown_label().endsWith(QChar(0x2026)));
    QVERIFY(long_one->toolTip().contains(QStringLiteral("很长很长的纸条")));

    QCOMPARE(bag()->detail()->toPlainText(), plain_cut(b.bag_text, std::size_t(-1)));
    QCOMPARE(bag()->use_button()->isVisible(), b.bag_use_button.has_value());

    // Pressing a slot shows its detail, through the controller.
    SlotButton* bread = nullptr;
    for (SlotButton* s : slots)
      if (s->text().startsWith(QStringLiteral("粗粮饼"))) bread = s;
    QVERIFY(bread);
    QCOMPARE(bread->text(), QStringLiteral("粗粮饼 ×2"));
    click(bread);
    QCOMPARE(b.bag_selected_item, std::string("粗粮饼"));
    QVERIFY(bread->selected());
    QVERIFY(bag()->detail()->toPlainText().contains(QStringLiteral("数量 2")));
    QVERIFY(bag()->use_button()->isVisible());
    QCOMPARE(bag()->use_button()->text(), QStringLiteral("使用 粗粮饼"));
    shoot(window_.get(), QStringLiteral("bag.png"));

    // The game screen beneath takes no press while the bag is open.
    const auto before = revisions(model());
    click_at(window_.get(), {game()->map_panel()->geometry().center().x(), 12});
    click_at(window_.get(), {8, window_->height() - 8});
    settle();
    QVERIFY(revisions(model()) == before);

    click(bag()->use_button());
    QCOMPARE(greylamp::item_count(game_->run(), "粗粮饼"), 1);
    QVERIFY(bag()->detail()->toPlainText().contains(QStringLiteral("旧手机")) ||
            bag()->detail()->toPlainText().contains(QStringLiteral("粗粮饼")));
    click(bag()->close_button());
    QVERIFY(!model().bag.visible);
    QVERIFY(!bag()->isVisible());
  }

  void item_notices_pop_up_one_by_one() {
    reach_game_screen();
    auto* notice = layer<ItemNoticeLayerWidget>(LayerId::ItemNotice);
    game_->add_item("粗粮饼");
    game_->gain_coins(30);
    window_->frame();  // the notice is shown at the end of the frame
    settle();
    const greylamp::ItemNoticeLayer& n = model().item_notice;
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->heading()->text(), QStringLiteral("获 得 物 品"));
    QCOMPARE(notice->name()->text(), QStringLiteral("粗粮饼"));
    QCOMPARE(notice->count()->text(), q(n.item_notice_count));
    QVERIFY(notice->icon()->isVisible() && notice->icon()->has_picture());
    QCOMPARE(notice->button()->text(), QStringLiteral("收进背包"));
    // It grows in from a little smaller, transparent at first.
    QVERIFY(notice->motion()->isEnabled());
    QVERIFY(notice->motion()->scale() < 1.0 && notice->motion()->opacity() < 0.5);
    wait_ms(500);
    QVERIFY(!notice->motion()->isEnabled());
    shoot(window_.get(), QStringLiteral("item-notice.png"));

    // Beneath it nothing is pressed.
    const auto before = revisions(model());
    click_at(window_.get(), centre_in(window_.get(), game()->pause_button()));
    settle();
    QVERIFY(revisions(model()) == before);

    click(notice->button());
    window_->frame();
    settle();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->name()->text(), QStringLiteral("冥币收入"));
    QVERIFY(!notice->icon()->isVisible());  // coins have no picture
    QCOMPARE(notice->button()->text(), QStringLiteral("收下冥币"));
    wait_ms(500);
    shoot(window_.get(), QStringLiteral("item-notice-coins.png"));
    click(notice->button());
    window_->frame();
    settle();
    QVERIFY(!notice->isVisible());
  }

  void the_ending_shows_its_picture_and_text_as_written() {
    reach_game_screen();
    game_->run().set_stat(greylamp::Stat::Satiety, 0);
    game_->check_fail();
    settle();
    auto* ending = layer<EndingLayerWidget>(LayerId::Ending);
    const greylamp::EndingLayer& e = model().ending;
    QVERIFY(ending->isVisible());
    QCOMPARE(ending->heading()->text(), QStringLiteral("终 · 空腹纸人"));
    QVERIFY(ending->picture()->has_picture());
    QCOMPARE(ending->picture()->picture().size(), QSize(960, 640));
    // Plain text: every character shown as it is, nothing taken for markup.
    QCOMPARE(ending->text()->toPlainText(), q(e.text));
    QCOMPARE(ending->button()->text(), QStringLiteral("继续查看本轮回顾"));
    // The picture keeps its own proportions in its frame.
    const QSize frame = ending->picture()->size();
    QVERIFY(std::abs(frame.width() * 2 - frame.height() * 3) <= 3);
    shoot(window_.get(), QStringLiteral("ending.png"));

    const auto before = revisions(model());
    click_at(window_.get(), {6, 6});
    settle();
    QVERIFY(revisions(model()) == before);

    click(ending->button());
    QVERIFY(!ending->isVisible());
    QVERIFY(story()->isVisible());
    QCOMPARE(story()->title()->text(), QStringLiteral("终 · 本轮回顾"));
  }

  void the_dialogue_panel_shows_its_line_and_routes_presses() {
    reach_game_screen();
    int finished = 0;
    game_->show_dialogue("ui_test",
                         {{"阿玉", "[b]饭趁热吃。[/b]纸灰我已经替你挑干净了。<b>别怕</b>", "abnormal"},
                          {"你", "……谢谢。", "calm"}},
                         [&finished] { ++finished; });
    settle();
    const greylamp::DialogueLayer& d = model().dialogue;
    auto* dialogue = layer<DialogueLayerWidget>(LayerId::Dialogue);
    auto shown_text = [dialogue] {
      QTextDocument doc;
      doc.setHtml(dialogue->text()->text());
      return doc.toPlainText();
    };
    QVERIFY(dialogue->isVisible());
    QCOMPARE(dialogue->speaker()->text(), QStringLiteral("阿玉"));
    QCOMPARE(dialogue->speaker()->palette().color(QPalette::WindowText), QColor(q(d.name_color)));
    QVERIFY(dialogue->portrait_frame()->isVisible());
    QVERIFY(dialogue->portrait()->has_picture());
    QCOMPARE(dialogue->portrait()->mood(), std::string("abnormal"));
    wait_ms(150);  // six characters at 42 a second
    QCOMPARE(d.visible_chars, std::size_t(6));
    QCOMPARE(shown_text(), QStringLiteral("饭趁热吃。纸"));
    QCOMPARE(dialogue->buttons().size(), d.buttons.size());
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
      QCOMPARE(dialogue->buttons()[i]->text(), button_text(d.buttons[i].text));
      QCOMPARE(dialogue->buttons()[i]->isEnabled(), d.buttons[i].enabled);
    }
    QVERIFY(dialogue->buttons().back()->width() > dialogue->buttons().front()->width());  // continue fills the row
    // The panel across the bottom, inset from the sides.
    const QRect panel = dialogue->panel()->geometry();
    QCOMPARE(panel.left(), 40);
    QCOMPARE(panel.bottom() + 1, 720 - 25);
    QCOMPARE(panel.height(), 320);

    // A press on the words completes the line; tags are styling, a stray "<b>" is text.
    click(dialogue->text());
    QCOMPARE(d.visible_chars, d.total_chars);
    QCOMPARE(shown_text(), QStringLiteral("饭趁热吃。纸灰我已经替你挑干净了。<b>别怕</b>"));
    wait_ms(400);
    shoot(window_.get(), QStringLiteral("dialogue.png"));

    // A press on the portrait reads on: the player speaks, without a portrait.
    click_at(window_.get(), centre_in(window_.get(), dialogue->portrait()));
    settle();
    QCOMPARE(dialogue->speaker()->text(), QStringLiteral("你"));
    QVERIFY(!dialogue->portrait_frame()->isVisible());
    QCOMPARE(dialogue->speaker()->palette().color(QPalette::WindowText), QColor(QStringLiteral("#46566b")));
    QCOMPARE(dialogue->buttons().back()->text(), QStringLiteral("结束交谈"));

    // Space reads on too: it completes the line.
    QTest::keyClick(window_.get(), Qt::Key_Space);
    settle();
    QCOMPARE(d.visible_chars, d.total_chars);

    // The history button opens over the dialogue; the dialogue beneath takes no press.
    click(dialogue->buttons().front());
    QVERIFY(model().long_text.visible);
    const auto covered = revisions(model());
    click_at(window_.get(), {20, 20});
    settle();
    QVERIFY(revisions(model()) == covered);
    game_->close_long_text();
    settle();

    click(dialogue->buttons().back());  // 结束交谈
    QCOMPARE(finished, 1);
    QVERIFY(!dialogue->isVisible());
  }

  void a_missing_picture_leaves_an_empty_frame_and_one_warning() {
    QTemporaryDir empty;
    const QRegularExpression atlas(QStringLiteral("location_atlas\\.png is missing"));
    QTest::ignoreMessage(QtWarningMsg, atlas);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("xiaoman\\.png is missing")));
    QTest::failOnWarning(atlas);  // and never a second time
    open(false, [dir = empty.path()](const std::string& relative) {
      return dir + QLatin1Char('/') + QString::fromStdString(relative);
    });
    reach_game_screen();
    QVERIFY(!game()->location_picture()->has_picture());
    click(map_button(QStringLiteral("纸人工坊")));  // another cell of the same atlas
    click(map_button(QStringLiteral("员工宿舍")));
    QVERIFY(!game()->location_picture()->has_picture());
    QVERIFY(game()->isVisible());
    shoot(window_.get(), QStringLiteral("game-without-pictures.png"));
  }

  void phones_show_the_centre_alone() {
    open(true);
    reach_game_screen();
    QVERIFY(!game()->map_panel());
    QVERIFY(!game()->companion_panel());
    QVERIFY(!game()->story_log()->isVisible());
    QVERIFY(!game()->overview_label()->isVisible());
    QCOMPARE(game()->nav_bar()->isVisible(), !model().game.bottom_nav.empty());
    QCOMPARE(game()->nav_buttons().size(), model().game.bottom_nav.size());
    // The design's phone height is the least: the room the hidden log leaves goes to it.
    const int picture_h = game()->location_picture()->height();
    QVERIFY2(picture_h >= 84, qPrintable(QString::number(picture_h)));
    for (QPushButton* b : game()->findChildren<QPushButton*>())
      if (b->isVisible()) QVERIFY2(b->height() >= 52, qPrintable(b->text()));
    shoot(window_.get(), QStringLiteral("game-phone.png"));
  }

  void safe_margins_follow_the_notch_and_the_bars_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("safe");
    QTest::addColumn<double>("units_per_px");
    QTest::addColumn<QList<int>>("left_right_top_bottom_inset");
    QTest::newRow("no notch") << QSize(1280, 720) << QRect(0, 0, 1280, 720) << 1.0
                              << QList<int>{34, 34, 26, 112, 14};
    QTest::newRow("40 px notch on the left")
        << QSize(1280, 720) << QRect(40, 0, 1240, 720) << 1.0 << QList<int>{58, 34, 26, 112, 14};
    QTest::newRow("notch right, bar below, half a unit a pixel")
        << QSize(2560, 1440) << QRect(0, 0, 2460, 1380) << 0.5 << QList<int>{34, 68, 26, 130, 44};
    QTest::newRow("a fraction of a unit is dropped")
        << QSize(2400, 1080) << QRect(33, 0, 2367, 1080) << 0.6667 << QList<int>{40, 34, 26, 112, 14};
    QTest::newRow("no window") << QSize(0, 720) << QRect(40, 0, 1240, 720) << 1.0 << QList<int>{34, 34, 26, 112, 14};
    QTest::newRow("nothing safe") << QSize(1280, 720) << QRect() << 1.0 << QList<int>{34, 34, 26, 112, 14};
  }
  void safe_margins_follow_the_notch_and_the_bars() {
    QFETCH(QSize, window);
    QFETCH(QRect, safe);
    QFETCH(double, units_per_px);
    QFETCH(QList<int>, left_right_top_bottom_inset);
    const PhoneMargins m = phone_margins(window, safe, units_per_px);
    QCOMPARE((QList<int>{m.left, m.right, m.top, m.bottom, m.bar_inset}), left_right_top_bottom_inset);
  }

  // A phone with a notch on the left and a gesture bar below: nothing that can be pressed
  // lies under either, and the bar sits its inset above the bottom.
  void phones_keep_clear_of_the_notch() {
    set_preview_safe_insets(QMargins(40, 0, 0, 24));
    open(true);
    reach_game_screen();
    QVERIFY(game()->nav_bar()->isVisible());
    const QRect nav = game()->nav_bar()->geometry();
    QCOMPARE(720 - (nav.y() + nav.height()), 38);
    QCOMPARE(nav.height(), 86);
    for (QPushButton* b : game()->findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      const QRect r(b->mapTo(window_.get(), QPoint(0, 0)), b->size());
      QVERIFY2(r.left() >= 58 && r.bottom() < 720 - 24, qPrintable(b->text()));
    }
    shoot(window_.get(), QStringLiteral("game-phone-notch.png"));
  }
};

QTEST_MAIN(LayersTest)
#include "layers_test.moc"
