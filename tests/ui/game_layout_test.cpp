// The game screen at the window sizes players use: the story log keeps five of its lines
// to read, no panel covers another or cuts off the action buttons, no text is cut by its
// box and no blank band taller than a line parts two pieces of a panel, on the desktop and
// on phones, at every place of the park. Over it, the archive's notice keeps off the
// ending being read, and the plan board shows every plan and the way back. Runs
// offscreen; a screenshot of each size is written for review.

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "actions/locations.h"
#include "fake_platform.h"
#include "game_controller.h"
#include "ending_layer_widget.h"
#include "game_layer_widget.h"
#include "modal_layer_widget.h"
#include "paper_button.h"
#include "toast_layer_widget.h"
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


// Where a label's text lies, top to bottom, in the label's own box.
std::pair<int, int> text_span(const QLabel* l) {
  const int need = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
  const Qt::Alignment a = l->alignment();
  if (a & Qt::AlignTop) return {0, need};
  if (a & Qt::AlignBottom) return {l->height() - need, l->height()};
  return {(l->height() - need) / 2, (l->height() - need) / 2 + need};
}

// The label's text wholly inside its box, and its box wholly inside what shows it (the
// panel, or the view of the scroll area it sits in). The overview line is the one label
// drawn by hand, each line elided at its width with the whole text as its tooltip. With
// `may_scroll` (a larger text size than the design's), a label in a scroll area may run
// past its view where the area's scroll bar shows and reaches the rest.
QString first_cut_text(QWidget* panel, bool may_scroll = false) {
  for (QLabel* l : panel->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(panel) || l->text().isEmpty() || l->objectName() == QStringLiteral("survival_overview_label"))
      continue;
    const QString what = l->objectName() + QStringLiteral(" \"") + l->text().left(24) + QStringLiteral("\"");
    const auto [top, bottom] = text_span(l);
    if (top < -1 || bottom > l->height() + 1)
      return what + QStringLiteral(": needs %1 px, has %2").arg(bottom - top).arg(l->height());
    if (!l->wordWrap()) {
      const QFontMetrics fm(l->font());
      for (const QString& line : l->text().split(QLatin1Char('\n')))
        if (fm.horizontalAdvance(line) > l->contentsRect().width() + 1)
          return what + QStringLiteral(": %1 px wide in %2").arg(fm.horizontalAdvance(line)).arg(l->contentsRect().width());
    }
    QWidget* shown_in = panel;
    QAbstractScrollArea* scrolled = nullptr;
    for (QWidget* up = l->parentWidget(); up && up != panel; up = up->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
        shown_in = area->viewport();
        scrolled = area;
      }
    const QRect box = QRect(l->mapTo(shown_in, QPoint(0, top)), QSize(l->width(), bottom - top));
    if (may_scroll && scrolled && scrolled->verticalScrollBar()->isVisible()) {
      const QScrollBar* bar = scrolled->verticalScrollBar();
      const int reach = shown_in->height() + bar->maximum() - bar->value();
      if (box.top() >= -bar->value() - 1 && box.bottom() <= reach + 1) continue;
    }
    if (!shown_in->rect().adjusted(0, -1, 0, 1).contains(box))
      return what + QStringLiteral(": its lines %1..%2 shown in %3 px").arg(box.top()).arg(box.bottom()).arg(shown_in->height());
  }
  return {};
}

struct Part {
  int top, bottom, line;
  QString name;
};

// The parts a panel's layouts place, top to bottom in the panel: a label by its text, a
// scroll area by the text it shows, anything else by its box.
void collect_parts(QWidget* panel, QLayout* layout, std::vector<Part>& out) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QLayout* inner = item->layout()) {
      collect_parts(panel, inner, out);
      continue;
    }
    QWidget* w = item->widget();
    if (!w || !w->isVisibleTo(panel)) continue;
    auto* area = qobject_cast<QScrollArea*>(w);
    if (!area && w->layout()) {
      collect_parts(panel, w->layout(), out);
      continue;
    }
    const int line = QFontMetrics(w->font()).lineSpacing();
    int top = w->mapTo(panel, QPoint()).y(), bottom = top + w->height();
    auto* label = qobject_cast<QLabel*>(area ? area->widget() : w);
    if (label && !label->text().isEmpty()) {
      const auto [t, b] = text_span(label);
      const int at = label->mapTo(panel, QPoint()).y();
      top = std::max(top, at + t);
      bottom = std::min(bottom, at + b);
    }
    out.push_back({top, bottom, line, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                               : w->objectName()});
  }
}

// The widest blank between two parts of a panel that lie one under the other, measured
// against a line of the text beside it; empty when none is taller than that line.
QString first_blank_band(QWidget* panel) {
  std::vector<Part> parts;
  collect_parts(panel, panel->layout(), parts);
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.top < b.top; });
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // Side by side, or the one inside the other: no band between them.
    int reach = parts[0].bottom;
    std::size_t above = 0;
    for (std::size_t j = 0; j < i; ++j)
      if (parts[j].bottom >= reach) reach = parts[above = j].bottom;
    const int gap = parts[i].top - reach;
    const int line = std::max(parts[above].line, parts[i].line);
    if (gap > line)
      return QStringLiteral("%1 px blank between %2 and %3 (a line is %4)")
          .arg(gap)
          .arg(parts[above].name, parts[i].name)
          .arg(line);
  }
  return {};
}

}  // namespace

class GameLayoutTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void the_log_keeps_five_lines_and_nothing_overlaps_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<int>("text");
    // The sizes players' screens come in, the smallest window, and a tall and a wide one,
    // at each of the player's text sizes.
    for (int text : greylamp::TEXT_SCALES) {
      for (QSize s : {QSize(960, 540), QSize(1024, 576), QSize(1100, 620), QSize(1280, 720), QSize(1366, 768),
                      QSize(1440, 900), QSize(1600, 900), QSize(1920, 1080), QSize(2560, 1440), QSize(3840, 2160),
                      QSize(1024, 768), QSize(2560, 1080)})
        QTest::addRow("desktop %dx%d text %d%%", s.width(), s.height(), text) << s << false << text;
      for (QSize s : {QSize(1280, 720), QSize(960, 540), QSize(2400, 1080), QSize(1920, 1080)})
        QTest::addRow("phone %dx%d text %d%%", s.width(), s.height(), text) << s << true << text;
    }
  }

  void the_log_keeps_five_lines_and_nothing_overlaps() {
    QFETCH(QSize, size);
    QFETCH(bool, mobile);
    QFETCH(int, text);
    Game g;
    QVERIFY(g.open(dir_.path(), size, mobile));
    show_text_size(*g.window, text);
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
        shoot(g.window.get(), QStringLiteral("layout_%1_%2x%3%4.png")
                                  .arg(mobile ? QStringLiteral("phone") : QStringLiteral("desktop"))
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(text == 100 ? QString() : QStringLiteral("_text%1").arg(text)));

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

      // What a panel shows is read whole: no text cut by its box, no blank band taller
      // than a line between two of its parts.
      for (QWidget* panel : panels) {
        const QString at = where + QStringLiteral(", ") + panel->objectName() + QStringLiteral(": ");
        const QString cut = first_cut_text(panel, text > 100);
        QVERIFY2(cut.isEmpty(), qPrintable(at + cut));
        const QString band = first_blank_band(panel);
        QVERIFY2(band.isEmpty(), qPrintable(at + band));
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
      // Five at the design's text size; a larger text has fewer, longer lines of it to read,
      // and three of them still read an entry whole.
      const double least = text == 100 ? 5.0 : 3.0;
      QVERIFY2(lines >= least, qPrintable(where + QStringLiteral(": ") + QString::number(lines, 'f', 2)));
      // The picture gives way to the log no more than the log needs: short of its full
      // height only while a sixth line would not fit, and never below half of it.
      const double s = scale_for(size);
      const int picture = screen->location_picture()->height();
      QVERIFY2(picture == px(158, s) || lines < 6.0, qPrintable(where + QStringLiteral(" picture %1 of %2, %3 lines").arg(picture).arg(px(158, s)).arg(lines)));
      // At a larger text size it gives more, for the words' sake.
      if (text == 100) QVERIFY2(picture >= px(158 * 0.5, s), qPrintable(where));
      if (place.key == greylamp::locations().front().key)
        qInfo("%dx%d: log %d px high under a fade of %d, font %d px, line %.1f px: %.2f lines to read "
              "(%.2f of the font's line spacing in the whole log); picture %d px high",
              size.width(), size.height(), log->viewport()->height(), fade->height(), log->font().pixelSize(), line,
              lines, log->viewport()->height() / QFontMetricsF(log->font()).lineSpacing(),
              screen->location_picture()->height());
    }
    if (!mobile) qInfo("%dx%d: fewest lines to read at any place %.2f", size.width(), size.height(), fewest);
  }

  void the_archive_notice_keeps_off_the_ending_data() { the_log_keeps_five_lines_and_nothing_overlaps_data(); }

  // A first ending opens with the archive's notice: the notice lies clear of the card and
  // so of the words being read on it, inside the window.
  void the_archive_notice_keeps_off_the_ending() {
    QFETCH(QSize, size);
    QFETCH(bool, mobile);
    QFETCH(int, text);
    QTemporaryDir data;
    Game g;
    QVERIFY(g.open(data.path(), size, mobile));
    show_text_size(*g.window, text);
    g.game->run().set_stat(greylamp::Stat::Satiety, 0);
    g.game->check_fail();
    g.settle();
    g.platform->advance_usec(400'000);  // into the notice's hold
    g.window->frame();
    g.settle();
    auto* ending = g.window->layer_as<EndingLayerWidget>(LayerId::Ending);
    auto* toast = g.window->layer_as<ToastLayerWidget>(LayerId::Toast);
    QVERIFY(ending->isVisible());
    QVERIFY(toast->text().startsWith(QStringLiteral("档案更新")));
    QCOMPARE(toast->opacity(), 1.0);
    const QRect plate(toast->mapTo(g.window.get(), toast->plate_rect().topLeft()), toast->plate_rect().size());
    const QRect card(ending->panel()->mapTo(g.window.get(), QPoint()), ending->panel()->size());
    const QRect words(ending->text()->mapTo(g.window.get(), QPoint()), ending->text()->size());
    if (size == QSize(1280, 720) && !mobile && text == 100) shoot(g.window.get(), QStringLiteral("ending_notice_1280x720.png"));
    QVERIFY2(!plate.intersects(words), qPrintable(QStringLiteral("notice %1,%2 %3x%4 on the text")
                                                     .arg(plate.x()).arg(plate.y()).arg(plate.width()).arg(plate.height())));
    QVERIFY(!plate.intersects(card));
    QVERIFY(g.window->rect().contains(plate));
  }

  void the_plan_board_shows_every_plan_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("text");
    // The sizes named for it, where every plan and the way back fit; the smallest window,
    // where they scroll and the bar says so. At each of the player's text sizes.
    for (int text : greylamp::TEXT_SCALES) {
      for (QSize s : {QSize(1280, 720), QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440)})
        QTest::addRow("desktop %dx%d text %d%%", s.width(), s.height(), text) << s << true << text;
      QTest::addRow("desktop 960x540 text %d%%", text) << QSize(960, 540) << false << text;
    }
  }

  // The plan board: its five plans and the button that folds it away all in view, or, where
  // they cannot be, a scroll bar beside them.
  void the_plan_board_shows_every_plan() {
    QFETCH(QSize, size);
    QFETCH(bool, fits);
    QFETCH(int, text);
    QTemporaryDir data;
    Game g;
    QVERIFY(g.open(data.path(), size, false));
    show_text_size(*g.window, text);
    g.game->show_escape_board();
    g.settle();
    g.platform->advance_usec(600'000);  // the opening fade and lock
    g.window->frame();
    g.settle();
    auto* modal = g.window->layer_as<ModalLayerWidget>(LayerId::Modal);
    QVERIFY(modal->isVisible());
    QCOMPARE(modal->choices().size(), std::size_t(6));
    QCOMPARE(modal->choices().back()->text(), QStringLiteral("收起计划板"));
    if (size == QSize(1280, 720))
      shoot(g.window.get(), QStringLiteral("plan_board_1280x720%1.png").arg(text == 100 ? QString() : QStringLiteral("_text%1").arg(text)));
    auto* view = modal->choices().front()->parentWidget()->parentWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(view->parentWidget());
    QVERIFY(area);
    bool all_in_view = true;
    for (PaperButton* b : modal->choices())
      all_in_view = all_in_view && view->rect().contains(QRect(b->mapTo(view, QPoint()), b->size()));
    if (fits) QVERIFY2(all_in_view, qPrintable(QStringLiteral("choices need %1 px, shown in %2")
                                                   .arg(modal->choices().back()->geometry().bottom())
                                                   .arg(view->height())));
    else QVERIFY(all_in_view || area->verticalScrollBar()->isVisible());
  }
};

QTEST_MAIN(GameLayoutTest)
#include "game_layout_test.moc"
