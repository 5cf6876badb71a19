// The inventory showcase's window, offscreen, on a clock the test holds: it shows what
// the model says, clicks and keys reach the model, nothing is clipped from 960×540 to 4K,
// a missing mascot only empties its frame, and screenshots are written for review.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "motion.h"
#include "showcase/showcase.h"
#include "showcase_window.h"
#include "style.h"

using namespace greylamp;
using showcase_ui::ShowcaseWindow;

namespace {

// Takes the length from the view itself, since a string_view need not end in a null byte.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Ties a model and its window to one clock. The model's clock lambda captures this, so a Screen
// must stay where it was built. Member order matters too: the model is built before the window
// that is handed it, and outlives it on destruction.
struct Screen {
  // Milliseconds. Setting it directly, without at(), changes the time the next click sees but
  // draws nothing by itself.
  std::int64_t now = 0;
  showcase::Showcase model{[this] { return now; }};
  ShowcaseWindow window;
  bool exposed = false;

  // A constructor cannot return a result, so the outcome of the wait is kept in exposed for a test
  // to check.
  explicit Screen(QSize size = {1280, 720}, QString assets = QStringLiteral(GREYLAMP_ASSET_DIR))
      : window(model, assets) {
    window.resize(size);
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window);
  }
  // Moves the test's clock and lets the window draw that moment.
  void at(std::int64_t ms) {
    now = ms;
    window.sync();
  }
  // Relies on the buttons standing in the order of CATEGORIES. An unknown key gives nullptr, which
  // the callers use unchecked, so pass only keys from that table.
  showcase_ui::SoftButton* category(std::string_view key) {
    for (std::size_t i = 0; i < showcase::CATEGORIES.size(); ++i)
      if (showcase::CATEGORIES[i].key == key) return window.category_buttons()[i];
    return nullptr;
  }
  // Hidden slots are skipped, so an item filtered out by the current category gives nullptr; the
  // tests use that to prove an item is not shown.
  showcase_ui::SlotButton* slot(const std::string& name) {
    for (auto* s : window.slot_buttons())
      if (s->isVisible() && s->slot().name == name) return s;
    return nullptr;
  }
  // Goes to whichever widget has the focus, so a test also proves where the focus was left. The
  // window itself is the target only when nothing has it.
  void key(Qt::Key k) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, k);
  }
};

// The window must be an ancestor of w, or mapTo has no path to follow. The result is in window
// coordinates, which makes rectangles from different parents comparable.
QRect in_window(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// A failed save marks the test as failed, but QVERIFY returns only from this helper, so the caller
// runs on to its next picture.
void shoot(QWidget& w, const QString& name) {
  QDir().mkpath(QStringLiteral(GREYLAMP_UI_SHOT_DIR));
  QVERIFY(w.grab().save(QStringLiteral(GREYLAMP_UI_SHOT_DIR "/") + name));
}

}  // namespace

class ShowcaseWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Set before the first window exists, so every test lays out and measures its text from the same
  // font.
  void initTestCase() { QApplication::setFont(ui::sans_font(16)); }

  void the_window_shows_the_model() {
    Screen s;
    QVERIFY(s.exposed);
    const auto& slots = s.window.slot_buttons();
    // Twelve items are shown, so 16 visible slots means four of padding after them; index 15 below
    // is the last of these.
    QCOMPARE(int(std::count_if(slots.begin(), slots.end(), [](auto* b) { return b->isVisible(); })), 16);
    QCOMPARE(s.window.capacity_label()->text(), q("已使用 12 / 24 格  ·  当前显示 12 件"));
    QCOMPARE(s.window.detail_name()->text(), q("草莓牛奶"));
    QCOMPARE(s.window.detail_count()->text(), q("持有数量  × 5"));
    QVERIFY(slots[0]->slot().selected);
    QVERIFY(s.category("全部")->active());
    QVERIFY(!s.window.mascot()->pixmap().isNull());
    QCOMPARE(s.window.mascot()->toolTip(), q("今天也要装满好东西！"));
    QCOMPARE(slots[1]->toolTip().contains(q("星星糖")), true);
    QVERIFY(!slots[15]->isEnabled());  // padding is inactive
    QVERIFY(s.window.panel()->isVisible());
    QVERIFY(!s.window.open_button()->isVisible());
  }

  void clicks_reach_the_model() {
    Screen s;
    QTest::mouseClick(s.category("任务"), Qt::LeftButton);
    QCOMPARE(s.model.current_category(), std::string("任务"));
    QVERIFY(s.category("任务")->active());
    QVERIFY(!s.category("全部")->active());
    // The filter changes only the second number: 12 slots stay used while 3 items are shown.
    QCOMPARE(s.window.capacity_label()->text(), q("已使用 12 / 24 格  ·  当前显示 3 件"));
    QVERIFY(!s.slot("草莓牛奶"));

    QTest::mouseClick(s.slot("旧日记页"), Qt::LeftButton);
    QCOMPARE(s.window.detail_name()->text(), q("旧日记页"));
    // The clock moves before the click, so the toast starts at 1000 and the later moments are
    // counted from there.
    s.now = 1000;
    QTest::mouseClick(s.window.use_button(), Qt::LeftButton);
    s.at(1000 + showcase::TOAST_RISE_MS);
    QCOMPARE(s.window.toast()->text(), q("这个物品现在不能使用哦"));
    QCOMPARE(s.window.toast()->opacity(), 1.0);
    QVERIFY(s.window.motion_running());
    // The end is exact: at TOAST_MS the opacity is already 0 and no motion is left running.
    s.at(1000 + showcase::TOAST_MS);
    QCOMPARE(s.window.toast()->opacity(), 0.0);
    QVERIFY(!s.window.motion_running());

    QTest::mouseClick(s.window.sort_button(), Qt::LeftButton);
    QCOMPARE(s.window.slot_buttons()[0]->slot().name, std::string("幸运铃铛"));
    // Sorting put another item first, yet the selection stayed with the diary page: it follows the
    // item, not the position.
    QVERIFY(s.slot("旧日记页")->slot().selected);
  }

  void closing_and_opening_fade_and_grow() {
    Screen s;
    s.now = 2000;
    QTest::mouseClick(s.window.close_button(), Qt::LeftButton);
    QVERIFY(!s.window.panel()->isVisible());
    QVERIFY(s.window.open_button()->isVisible());
    // The focus moves to the open button as the panel goes, so the keyboard alone can bring the
    // panel back.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.window.open_button()));
    // An unchecked cast: the button's graphics effect has to be a MotionEffect for the readings
    // below to mean anything.
    auto* open_motion = static_cast<ui::MotionEffect*>(s.window.open_button()->graphicsEffect());
    s.at(2000 + showcase::OPEN_BUTTON_MS / 2);
    // Halfway through, the opacity need only lie near one half, which leaves room for the easing
    // to change a little.
    QVERIFY(open_motion->opacity() > 0.4 && open_motion->opacity() < 0.6);
    QVERIFY(open_motion->scale() > showcase::OPEN_BUTTON_FROM_SCALE && open_motion->scale() < 1.0);
    s.at(2000 + showcase::OPEN_BUTTON_MS);
    QCOMPARE(open_motion->scale(), 1.0);

    s.now = 3000;
    QTest::mouseClick(s.window.open_button(), Qt::LeftButton);
    QVERIFY(s.window.panel()->isVisible());
    QVERIFY(!s.window.open_button()->isVisible());
    auto* panel_motion = static_cast<ui::MotionEffect*>(s.window.panel()->graphicsEffect());
    // The fade ends before the growth does: here the panel is fully opaque but still below full
    // size.
    s.at(3000 + showcase::PANEL_FADE_MS);
    QCOMPARE(panel_motion->opacity(), 1.0);
    QVERIFY(panel_motion->scale() < 1.0);
    s.at(3000 + showcase::PANEL_GROW_MS);
    QCOMPARE(panel_motion->scale(), 1.0);
    QVERIFY(!s.window.motion_running());
  }

  void the_keyboard_reaches_every_control() {
    Screen s;
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.category("全部")));
    s.key(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.category("消耗品")));
    s.key(Qt::Key_Return);
    QCOMPARE(s.model.current_category(), std::string("消耗品"));

    // Into the grid and across it, then Enter selects.
    s.slot("草莓牛奶")->setFocus(Qt::TabFocusReason);
    s.key(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.slot("星星糖")));
    // Key_Enter is the keypad's key and Key_Return, used above, the main one; between them both
    // are covered.
    s.key(Qt::Key_Enter);
    QCOMPARE(*s.model.selected_item(), std::string("星星糖"));

    // Tab walks from the close button into the grid.
    s.window.close_button()->setFocus(Qt::TabFocusReason);
    s.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.window.slot_buttons()[0]));

    // Esc closes the panel; Enter on the open button opens it again.
    s.key(Qt::Key_Escape);
    QVERIFY(!s.model.screen().panel_visible);
    QVERIFY(s.window.open_button()->isVisible());
    // No focus is set by hand here. The key reaches the open button only because closing the panel
    // moved the focus there.
    s.key(Qt::Key_Return);
    QVERIFY(s.model.screen().panel_visible);
    QVERIFY(s.window.panel()->isVisible());
  }

  // A fresh Screen for each size, so no layout carries over from the one before.
  void nothing_is_clipped_at_any_size() {
    for (const QSize size : {QSize(960, 540), QSize(1280, 720), QSize(1920, 1080), QSize(1280, 1024),
                             QSize(2560, 1080), QSize(3840, 2160)}) {
      Screen s(size);
      QCOMPARE(s.window.size(), size);
      const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
      for (QWidget* w : s.window.findChildren<QWidget*>()) {
        // Hidden widgets may keep stale geometry, and the viewport's direct child is the scrolled
        // content, which may be taller than the window.
        if (!w->isVisible() || w->parentWidget() == s.window.grid_scroll()->viewport()) continue;
        if (w->window() != &s.window || w->isWindow()) continue;
        const QRect r = in_window(w, &s.window);
        // The grid's own widget scrolls and its slots lie inside it.
        bool in_grid = false;
        // The walk starts at w itself, so the scroll area is skipped along with all it holds; its
        // slots get their own checks below.
        for (QWidget* p = w; p; p = p->parentWidget())
          if (p == s.window.grid_scroll()) in_grid = true;
        if (in_grid) continue;
        QVERIFY2(s.window.rect().contains(r), qPrintable(at + QStringLiteral(": ") + w->metaObject()->className()));
        // Only single-line labels can be measured by the advance of their text; the wrapping one
        // is checked by height further down.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
          const int need = QFontMetrics(l->font()).horizontalAdvance(l->text());
          QVERIFY2(need <= l->contentsRect().width(), qPrintable(at + QStringLiteral(": ") + l->text()));
          QVERIFY2(QFontMetrics(l->font()).height() <= l->height(), qPrintable(at + QStringLiteral(": ") + l->text()));
        }
        if (auto* b = dynamic_cast<showcase_ui::SoftButton*>(w)) {
          const int need = QFontMetrics(b->font()).horizontalAdvance(b->label());
          QVERIFY2(need <= b->width(), qPrintable(at + QStringLiteral(": ") + b->label()));
        }
      }
      // The description wraps within the space it was given.
      QLabel* description = nullptr;
      // Keeps the last wrapping label found, so this holds while the description is the only one
      // in the window.
      for (QLabel* l : s.window.findChildren<QLabel*>())
        if (l->wordWrap()) description = l;
      QVERIFY(description);
      QVERIFY2(description->heightForWidth(description->width()) <= description->height(), qPrintable(at));
      // Every slot of the grid can be scrolled to, and a whole row fits the view.
      auto* grid = s.window.grid_scroll();
      for (auto* slot : s.window.slot_buttons()) {
        // QRect::right() is left + width - 1: a slot at 0 that is 100 wide ends at 99 and just
        // fits a viewport of 100. Passing means no sideways scrolling is needed.
        QVERIFY(slot->geometry().right() < grid->viewport()->width());
        QVERIFY(slot->height() <= grid->viewport()->height());
      }
      // The three columns never overlap.
      const QRect side = in_window(s.window.category_buttons()[0]->parentWidget(), &s.window);
      const QRect detail = in_window(s.window.use_button()->parentWidget(), &s.window);
      const QRect main = in_window(grid, &s.window);
      QVERIFY2(!side.intersects(main) && !main.intersects(detail), qPrintable(at));
      // Nor does anything inside the sidebar or the detail panel lie on something else.
      for (QWidget* column : {s.window.category_buttons()[0]->parentWidget(), s.window.use_button()->parentWidget()}) {
        // Direct children share one coordinate system, so their geometries compare as they are,
        // and a widget is never set against its own contents. Starting j at i + 1 tests each pair
        // once.
        const auto parts = column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < parts.size(); ++i)
          for (qsizetype j = i + 1; j < parts.size(); ++j)
            if (parts[i]->isVisible() && parts[j]->isVisible())
              QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                       qPrintable(at + QStringLiteral(": %1 / %2").arg(i).arg(j)));
      }
    }
  }

  void a_missing_mascot_leaves_its_frame_empty() {
    // Must come before the Screen is built, as loading the mascot is what warns. ignoreMessage
    // swallows one matching message and fails the test if none arrives; a second one falls to
    // failOnWarning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("backpack_mascot\\.png")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("mascot")));  // and never a second time
    Screen s({1280, 720}, QStringLiteral("/nonexistent-greylamp-assets"));
    QVERIFY(s.window.mascot()->pixmap().isNull());
    // The resize and the click make the window lay out and update again, which would bring a
    // second warning if the picture were retried each time.
    s.window.resize(1920, 1080);
    QTest::mouseClick(s.window.sort_button(), Qt::LeftButton);
    QCOMPARE(s.window.mascot()->toolTip(), q("今天也要装满好东西！"));
  }

  void screenshots_for_review() {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
      Screen s(size);
      // Ends any opening motion at once, so the picture shows the settled window and not a frame
      // of the fade.
      s.window.finish_motion();
      shoot(s.window, QStringLiteral("showcase_%1x%2.png").arg(size.width()).arg(size.height()));
    }
    // Where a keyboard player's focus ring rests after moving into the grid.
    Screen keys;
    keys.slot("星星糖")->setFocus(Qt::TabFocusReason);
    keys.key(Qt::Key_Down);
    keys.window.finish_motion();
    shoot(keys.window, QStringLiteral("showcase_keyboard.png"));
    Screen closed;
    QTest::mouseClick(closed.window.close_button(), Qt::LeftButton);
    // The open button is still fading in after the click; without this it would be caught half
    // transparent and undersized.
    closed.window.finish_motion();
    shoot(closed.window, QStringLiteral("showcase_closed.png"));
  }
};

QTEST_MAIN(ShowcaseWindowTest)
#include "showcase_window_test.moc"
