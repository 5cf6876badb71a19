// The display settings as the window follows them: reduced motion cuts every fade with no
// frame in between; a text size reaches every layer and goes back; the desktop window's
// place is written to the settings once it rests and as it closes, and a remembered place
// is only taken back where a screen still shows it. Runs offscreen.

#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "menu_layer_widget.h"
#include "paper_button.h"
#include "modal_layer_widget.h"
#include "session.h"
#include "story_page_layer_widget.h"
#include "window_size.h"

Q_DECLARE_METATYPE(std::optional<greylamp::WindowPlace>)

using greylamp::LayerId;
using greylamp::WindowPlace;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

namespace {

// The opacity each layer's moving part has whenever the layer is painted.
class PaintWatch : public QObject {
 public:
  PaintWatch(ModalLayerWidget* modal, StoryPageLayerWidget* pages) : modal_(modal), pages_(pages) {
    modal->installEventFilter(this);
    modal->panel()->installEventFilter(this);
    pages->installEventFilter(this);
  }
  std::vector<double> modal, pages;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    if (o == pages_) pages.push_back(pages_->text_opacity());
    else modal.push_back(modal_->fade()->opacity());
    return false;
  }

 private:
  ModalLayerWidget* modal_;
  StoryPageLayerWidget* pages_;
};

bool between(double opacity) { return opacity > 0.0 && opacity < 1.0; }

// The first label or button of the layer whose words its box cuts: a button's words past
// its width (they would be shortened with an ellipsis), a label's lines past its box. The
// header's overview line is the one text elided by design, its whole text in its tooltip.
QString first_cut(QWidget* layer) {
  for (PaperButton* b : layer->findChildren<PaperButton*>()) {
    if (!b->isVisibleTo(layer) || b->text().isEmpty()) continue;
    // Its lines' own height inside the box; the padding around them may give way.
    const int lines_h = QFontMetrics(b->font()).height() * int(b->text().count(QLatin1Char('\n')) + 1);
    if (b->sizeHint().width() > b->width() + 1 || lines_h > b->height())
      return QStringLiteral("button \"%1\": needs %2 wide and %3 high, has %4x%5")
          .arg(b->text())
          .arg(b->sizeHint().width())
          .arg(lines_h)
          .arg(b->width())
          .arg(b->height());
  }
  for (QLabel* l : layer->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(layer) || l->text().isEmpty() || l->objectName() == QStringLiteral("survival_overview_label"))
      continue;
    const int need = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
    const bool too_wide = !l->wordWrap() && l->textFormat() == Qt::PlainText &&
                          QFontMetrics(l->font()).horizontalAdvance(l->text()) > l->contentsRect().width() + 1;
    if (need > l->height() + 1 || too_wide)
      return QStringLiteral("label %1 \"%2\": needs %3 px high, has %4")
          .arg(l->objectName(), l->text().left(20))
          .arg(need)
          .arg(l->height());
  }
  return {};
}

}  // namespace

class DisplaySettingsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void cleanup() {
    // The text size and the motion are the process's: the next test starts at the design's.
    set_text_scale(100);
    set_reduced_motion(false);
  }

  void reduced_motion_draws_no_frame_of_a_fade_data() {
    QTest::addColumn<bool>("reduced");
    QTest::addRow("reduced") << true;
    QTest::addRow("full motion") << false;
  }

  // The difficulty window opens and the first page turns in, frame by frame as the window
  // runs them: with reduced motion every painted frame shows each whole (an instant cut),
  // with full motion some show it half faded in. The input lock still holds the choices.
  void reduced_motion_draws_no_frame_of_a_fade() {
    QFETCH(bool, reduced);
    Session s;
    QVERIFY(s.open(dir_.path()));
    greylamp::ViewSettings view;
    view.reduced_motion = reduced;
    s.window->apply_view(view);
    auto* modal = s.layer<ModalLayerWidget>(LayerId::Modal);
    auto* pages = s.layer<StoryPageLayerWidget>(LayerId::StoryPages);
    PaintWatch watch(modal, pages);

    s.click(button_labelled(s.window->layer(LayerId::Menu), QStringLiteral("开始新游戏")));
    QVERIFY(modal->isVisible());
    // The choices wait out their lock whatever the motion: a press now does nothing.
    s.click(button_labelled(modal, QStringLiteral("生存 · 15天 / 2件遗物")));
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::Modal));
    for (int i = 0; i < 25; ++i) s.wait_ms(16);
    s.click(button_labelled(modal, QStringLiteral("生存 · 15天 / 2件遗物")));
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::StoryPages));
    for (int i = 0; i < 25; ++i) s.wait_ms(16);

    QVERIFY(!watch.modal.empty());
    QVERIFY(!watch.pages.empty());
    const auto halfway = [](const std::vector<double>& seen) {
      return std::count_if(seen.begin(), seen.end(), between);
    };
    if (reduced) {
      QCOMPARE(halfway(watch.modal), 0);
      QCOMPARE(halfway(watch.pages), 0);
    } else {
      QVERIFY(halfway(watch.modal) > 0);
      QVERIFY(halfway(watch.pages) > 0);
    }
  }

  // Every layer's words at the chosen size and back, each layer styled again as the size
  // moves, not only those shown.
  void a_text_size_reaches_every_layer_and_goes_back() {
    Session s;
    QVERIFY(s.open(dir_.path()));
    s.window->settle_in();  // every layer built
    auto* menu = s.layer<MenuLayerWidget>(LayerId::Menu);
    auto* modal = s.layer<ModalLayerWidget>(LayerId::Modal);
    QLabel* title = menu->findChild<QLabel*>(QStringLiteral("menu_title"));
    QVERIFY(title);
    const int menu_px = title->font().pixelSize(), modal_px = modal->body()->font().pixelSize();
    for (int percent : {130, 115, 100}) {
      show_text_size(*s.window, percent);
      s.settle();
      QCOMPARE(title->font().pixelSize(), int(std::lround(menu_px * percent / 100.0)));
      QCOMPARE(modal->body()->font().pixelSize(), int(std::lround(modal_px * percent / 100.0)));
      shoot(s.window.get(), QStringLiteral("menu_text%1.png").arg(percent));
    }
  }

  // The first morning at the largest text, on the smallest window and the design's: on every
  // screen the run opens with no words are cut by their box. Shot for review.
  void the_first_morning_at_the_largest_text_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mobile");
    QTest::addRow("desktop 960x540") << QSize(960, 540) << false;
    QTest::addRow("desktop 1280x720") << QSize(1280, 720) << false;
  }
  void the_first_morning_at_the_largest_text() {
    QFETCH(QSize, size);
    Session s;
    QVERIFY(s.open(dir_.path(), size));
    show_text_size(*s.window, 130);
    s.start_run();
    for (int step = 0; step < 40 && s.model().top_input_layer() != LayerId::Game; ++step) {
      s.wait_ms(3000);
      s.window->finish_motion();
      s.settle();
      const auto top = s.model().top_input_layer();
      QVERIFY(top);
      shoot(s.window.get(), QStringLiteral("morning_text130_%1x%2_%3.png").arg(size.width()).arg(size.height()).arg(step, 2, 10, QLatin1Char('0')));
      QWidget* t = s.top();
      QVERIFY2(first_cut(t).isEmpty(), qPrintable(first_cut(t)));
      QPushButton* last = nullptr;
      for (QPushButton* b : t->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled()) last = b;
      if (*top == LayerId::StoryPages) last = t->findChild<QPushButton*>(QStringLiteral("story_page_next"));
      QVERIFY(last);
      s.click(last);
    }
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::Game));
    shoot(s.window.get(), QStringLiteral("morning_text130_%1x%2_game.png").arg(size.width()).arg(size.height()));
    QVERIFY2(first_cut(s.top()).isEmpty(), qPrintable(QStringLiteral("game: ") + first_cut(s.top())));
    // The bag's grid and its detail.
    QVERIFY(s.window->click_label(QStringLiteral("背包与线索")));
    s.wait_ms(400);
    s.window->finish_motion();
    s.settle();
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::Bag));
    shoot(s.window.get(), QStringLiteral("morning_text130_%1x%2_bag.png").arg(size.width()).arg(size.height()));
    QVERIFY2(first_cut(s.top()).isEmpty(), qPrintable(QStringLiteral("bag: ") + first_cut(s.top())));
    s.key(Qt::Key_Escape);
    s.wait_ms(400);
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::Game));
    // A talk: the dialogue panel holds its line at this size.
    QPushButton* talk = nullptr;
    for (QPushButton* b : s.window->layer(LayerId::Game)->findChildren<QPushButton*>())
      if (b->text().startsWith(QStringLiteral("与小满聊天"))) talk = b;
    QVERIFY(talk);
    s.click(talk);
    s.wait_ms(400);
    s.window->finish_motion();
    s.settle();
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::Modal));  // the action's preview
    shoot(s.window.get(), QStringLiteral("morning_text130_%1x%2_preview.png").arg(size.width()).arg(size.height()));
    QVERIFY2(first_cut(s.top()).isEmpty(), qPrintable(QStringLiteral("preview: ") + first_cut(s.top())));
    QVERIFY(s.window->click_label(QStringLiteral("执行行动")));
    s.settle();
    for (int i = 0; i < 20; ++i) s.wait_ms(250);  // the line typed out
    s.window->finish_motion();
    s.settle();
    QCOMPARE(s.model().top_input_layer(), std::optional(LayerId::Dialogue));
    shoot(s.window.get(), QStringLiteral("morning_text130_%1x%2_dialogue.png").arg(size.width()).arg(size.height()));
    QVERIFY2(first_cut(s.top()).isEmpty(), qPrintable(QStringLiteral("dialogue: ") + first_cut(s.top())));
  }

  // Moved and resized, the window's place is written once it has rested; closed, at once.
  void the_window_place_is_written_when_it_rests_and_as_it_closes() {
    Session s;
    QVERIFY(s.open(dir_.path()));
    s.window->remember_place(true);
    s.window->setGeometry(120, 90, 1100, 650);
    QTRY_COMPARE(s.game->settings().window, std::optional(WindowPlace{120, 90, 1100, 650}));
    // Full screen, the place to come back to is the window's, not the screen's.
    s.window->toggle_fullscreen();
    QVERIFY(s.window->isFullScreen());
    s.window->close();
    QCOMPARE(s.game->settings().window, std::optional(WindowPlace{120, 90, 1100, 650}));
    // A window that is not asked to remember (a screenshot run) writes nothing.
    Session quiet;
    QVERIFY(quiet.open(dir_.path()));
    const auto place = quiet.game->settings().window;
    quiet.window->setGeometry(300, 200, 1000, 600);
    quiet.window->close();
    QCOMPARE(quiet.game->settings().window, place);
  }

  void a_remembered_place_opens_only_on_a_screen_there_is_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<std::optional<WindowPlace>>("place");
    QTest::addColumn<QRect>("opens");
    const QRect laptop(0, 0, 1920, 1080), beside(1920, 0, 2560, 1440);
    const QRect centred(320, 180, 1280, 720);
    using P = std::optional<WindowPlace>;
    QTest::addRow("as it was left") << QList{laptop} << P(WindowPlace{100, 80, 1300, 760}) << QRect(100, 80, 1300, 760);
    QTest::addRow("never left") << QList{laptop} << P() << centred;
    QTest::addRow("on a screen unplugged since") << QList{laptop} << P(WindowPlace{2200, 100, 1280, 720}) << centred;
    QTest::addRow("on the second screen") << QList{laptop, beside} << P(WindowPlace{2200, 100, 1280, 720})
                                          << QRect(2200, 100, 1280, 720);
    QTest::addRow("its title bar above the screen") << QList{laptop} << P(WindowPlace{100, -300, 1280, 720}) << centred;
    QTest::addRow("hanging off the right edge") << QList{laptop} << P(WindowPlace{1200, 100, 1280, 720})
                                                << QRect(640, 100, 1280, 720);
    QTest::addRow("larger than the screen now") << QList{laptop} << P(WindowPlace{0, 0, 2560, 1440}) << laptop;
    QTest::addRow("an empty size") << QList{laptop} << P(WindowPlace{100, 100, 0, 0}) << centred;
    QTest::addRow("no screen at all") << QList<QRect>{} << P(WindowPlace{100, 100, 1280, 720}) << QRect(0, 0, 1280, 720);
  }

  void a_remembered_place_opens_only_on_a_screen_there_is() {
    QFETCH(QList<QRect>, screens);
    QFETCH(std::optional<WindowPlace>, place);
    QFETCH(QRect, opens);
    QCOMPARE(opening_place(place, screens, QSize(1280, 720)), opens);
  }
};

QTEST_MAIN(DisplaySettingsTest)
#include "display_settings_test.moc"
