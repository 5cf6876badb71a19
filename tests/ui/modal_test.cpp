// The event modal drawn from hand-made models: choices grouped several to a row (the task
// record's tabs and actions), their tones, and the plain column every other window keeps.
// Runs offscreen; a screenshot of each grouped window is written for review.

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTest>
#include <memory>

#include "modal_layer_widget.h"
#include "paper_button.h"
#include "style.h"
#include "typewriter_text.h"
#include "window_test_support.h"

using greylamp::Button;
using greylamp::ChoiceGroup;
using greylamp::Tone;
using namespace greylamp::ui;

namespace {

Button choice(std::string text, Tone tone = Tone::Plain) {
  Button b;
  b.text = std::move(text);
  b.tone = tone;
  return b;
}

// Seven tabs, the third on show; two actions, the second the one that cannot be undone; a
// way back; with `loose`, two choices outside every group after them.
greylamp::ScreenModel task_record(int tabs_per_row, bool loose = true) {
  greylamp::ScreenModel m;
  m.modal.visible = true;
  m.modal.modal_title = "人物委托";
  m.modal.modal_text = "[b]人物委托[/b]\n\n守夜人：还差一件旧物。";
  for (const char* tab : {"主线", "今日", "人物", "规则", "身份", "秘密", "逃生"})
    m.modal.modal_choices.push_back(choice(tab, std::string(tab) == "人物" ? Tone::Current : Tone::Plain));
  m.modal.modal_choices.push_back(choice("打开逃生计划板", Tone::Go));
  m.modal.modal_choices.push_back(choice("立即执行：地下排水渠", Tone::Danger));
  m.modal.modal_choices.push_back(choice("返回游戏", Tone::Go));
  if (loose) {
    m.modal.modal_choices.push_back(choice("另一条路"));
    m.modal.modal_choices.push_back(choice("再等等"));
  }
  m.modal.choice_groups = {ChoiceGroup{7, tabs_per_row, {}}, ChoiceGroup{3, 2, {}}};
  return m;
}

greylamp::ScreenModel column_of(std::initializer_list<const char*> labels) {
  greylamp::ScreenModel m;
  m.modal.visible = true;
  m.modal.modal_title = "暂停菜单";
  m.modal.modal_text = "夜还长。";
  for (const char* l : labels) m.modal.modal_choices.push_back(choice(l));
  return m;
}

QRect in_host(PaperButton* b) { return b->geometry(); }

// The settings screen as the core lays it out: a labelled group a row, the typing sample
// under the first, the way back alone after them.
greylamp::ScreenModel settings_screen(std::size_t typed) {
  greylamp::ScreenModel m;
  m.modal.visible = true;
  m.modal.modal_title = "设置";
  m.modal.modal_text = "改动立即生效。";
  struct Row {
    std::string label;
    std::vector<const char*> values;
    std::size_t current;
  };
  const Row rows[] = {
      {"文字速度：标准（42 字/秒）", {"慢", "标准", "快", "立即"}, 1},
      {"自动播放：1.0 秒", {"0.5 秒", "1.0 秒", "2.0 秒"}, 1},
      {"音乐音量：80", {"0", "20", "40", "60", "80", "100"}, 4},
      {"显示：窗口", {"窗口", "全屏"}, 0},
      {"动态：减少（淡入、滑动、翻页都直接切换）", {"保留动态", "减少动态"}, 1},
      {"文字大小：100%", {"100%", "115%", "130%"}, 0},
  };
  for (const Row& r : rows) {
    for (std::size_t i = 0; i < r.values.size(); ++i)
      m.modal.modal_choices.push_back(choice(r.values[i], i == r.current ? Tone::Current : Tone::Plain));
    m.modal.choice_groups.push_back(ChoiceGroup{r.values.size(), int(r.values.size()), r.label});
  }
  m.modal.modal_choices.push_back(choice("返回", Tone::Go));
  m.modal.sample_text = "夜色像一张被水洇开的纸，灯一盏一盏地灭下去。";
  m.modal.sample_total_chars = 22;
  m.modal.sample_visible_chars = typed;
  return m;
}

}  // namespace

class ModalTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  ModalLayerWidget* modal_ = nullptr;

  void open(bool mobile, QSize size = {1280, 720}) {
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    modal_ = new ModalLayerWidget(mobile, window_.get());
    modal_->setGeometry(window_->rect());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void show(const greylamp::ScreenModel& m) {
    modal_->render(m);
    modal_->show();
    modal_->frame(m, 0);  // the fade in, at its end
    modal_->frame(m, 60'000);
    QCoreApplication::processEvents();  // lays out what was shown
  }

  const std::vector<PaperButton*>& choices() const { return modal_->choices(); }

  // Buttons [from, from + n) stand on one row, left to right, each `width` wide.
  void check_row(std::size_t from, std::size_t n, int width) {
    const QRect first = in_host(choices()[from]);
    for (std::size_t i = from; i < from + n; ++i) {
      const QRect r = in_host(choices()[i]);
      QCOMPARE(r.top(), first.top());
      QCOMPARE(r.height(), first.height());
      QCOMPARE(r.width(), width);
      if (i > from) QVERIFY(r.left() > in_host(choices()[i - 1]).right());
    }
  }

  // A row narrower than the full width stands in the middle of it.
  void check_centred(std::size_t from, std::size_t n) {
    const int host_w = choices()[from]->parentWidget()->width();
    const int left = in_host(choices()[from]).left();
    const int right = host_w - 1 - in_host(choices()[from + n - 1]).right();
    QVERIFY2(std::abs(left - right) <= 1, qPrintable(QStringLiteral("%1 against %2").arg(left).arg(right)));
  }

 private Q_SLOTS:
  void groups_stand_side_by_side_row_by_row() {
    struct Case {
      bool mobile;
      int tabs_per_row;
      QSize size;
    };
    const Case cases[] = {{false, 3, {1280, 720}}, {false, 3, {1920, 1080}}, {true, 4, {1280, 720}}};
    for (const Case& c : cases) {
      open(c.mobile, c.size);
      const auto model = task_record(c.tabs_per_row);
      show(model);
      const auto& w = choices();
      const QString label = QStringLiteral("%1 per row at %2").arg(c.tabs_per_row).arg(c.size.width());

      // One widget to a choice, in model order, which pick-by-number and the replay tool count by.
      QCOMPARE(w.size(), model.modal.modal_choices.size());
      for (std::size_t i = 0; i < w.size(); ++i) QCOMPARE(w[i]->text(), test::q(model.modal.modal_choices[i].text));

      const int host_w = w[0]->parentWidget()->width();
      const int p = c.tabs_per_row;
      const int tab_w = w[0]->width();
      QVERIFY2(tab_w * p < host_w && tab_w * (p + 1) > host_w, qPrintable(label));
      check_row(0, p, tab_w);
      check_row(p, std::size_t(7 - p < p ? 7 - p : p), tab_w);
      if (7 % p != 0) check_centred(std::size_t(7 - 7 % p), std::size_t(7 % p));
      // Two actions to a row, wider than a tab; the third alone, centred, as wide.
      const int action_w = w[7]->width();
      QVERIFY(action_w > tab_w && action_w * 2 < host_w && action_w * 3 > host_w);
      check_row(7, 2, action_w);
      check_row(9, 1, action_w);
      check_centred(9, 1);
      QVERIFY(in_host(w[9]).top() > in_host(w[7]).bottom());
      // Past the groups, one to a row across the whole width.
      for (std::size_t i : {10u, 11u}) {
        QCOMPARE(in_host(w[i]).left(), 0);
        QCOMPARE(in_host(w[i]).width(), host_w);
      }
      QVERIFY(in_host(w[11]).top() > in_host(w[10]).bottom());
      // Nothing overlaps and rows go down in model order.
      for (std::size_t i = 0; i < w.size(); ++i)
        for (std::size_t j = i + 1; j < w.size(); ++j) {
          QVERIFY2(!in_host(w[i]).intersects(in_host(w[j])), qPrintable(label));
          QVERIFY(in_host(w[j]).top() >= in_host(w[i]).top());
        }

      // The keyboard walks them as they read, row by row, and lands on the tab on show.
      const QList<QPushButton*> chain = modal_->focus_chain();
      QCOMPARE(chain.size(), qsizetype(w.size()));
      for (std::size_t i = 0; i < w.size(); ++i) QCOMPARE(chain[qsizetype(i)], w[i]);
      QCOMPARE(modal_->default_button(), w[2]);
    }
  }

  void the_record_shows_every_choice_and_scrolls_its_text_first() {
    // A long page under every tab and action: the text scrolls, the choices stay in sight.
    std::string page;
    for (int i = 0; i < 40; ++i) page += "今日局势：夜巡加强，园区广播一遍又一遍。\n";
    struct Case {
      bool mobile;
      int tabs_per_row;
      QSize size;
      const char* shot;
    };
    const Case cases[] = {{false, 3, {1280, 720}, "modal-record-1280.png"},
                          {false, 3, {1920, 1080}, "modal-record-1920.png"},
                          {true, 4, {1280, 720}, "modal-record-phone.png"},
                          {false, 3, {960, 540}, "modal-record-960.png"}};
    for (const Case& c : cases) {
      open(c.mobile, c.size);
      auto m = task_record(c.tabs_per_row, false);
      m.modal.modal_text = page;
      // A row is as tall as its tallest choice.
      m.modal.modal_choices[1].text = "今日\n未完成";
      // Opened on a page with one way on; the next page adds two more under the open window.
      auto first = m;
      first.modal.modal_choices.erase(first.modal.modal_choices.begin() + 7, first.modal.modal_choices.begin() + 9);
      first.modal.choice_groups[1].count = 1;
      show(first);
      show(m);
      const auto& w = choices();
      QVERIFY(w[1]->height() > w[std::size_t(c.tabs_per_row)]->height());
      QCOMPARE(w[0]->height(), w[1]->height());
      QCOMPARE(w[2]->height(), w[1]->height());
      auto* scroll = modal_->findChild<QScrollArea*>(QStringLiteral("modal_choices"));
      QVERIFY2(scroll->viewport()->height() >= in_host(w.back()).bottom() + 1, c.shot);
      QVERIFY(modal_->body()->verticalScrollBar()->maximum() > 0);
      QVERIFY(modal_->panel()->geometry().bottom() < c.size.height());
      test::shoot(window_.get(), QString::fromLatin1(c.shot));
    }
  }

  void each_tone_has_its_own_look_and_a_locked_choice_still_looks_locked() {
    open(false);
    auto m = task_record(3);
    show(m);
    const auto& w = choices();
    const QRgb plain = w[0]->look().fill, current = w[2]->look().fill, go = w[7]->look().fill,
               danger = w[8]->look().fill;
    QCOMPARE(w[10]->look().fill, plain);
    for (QRgb toned : {current, go, danger}) QVERIFY(toned != plain);
    QVERIFY(current != go && current != danger && go != danger);
    // Light words on the three solid fills.
    for (PaperButton* b : {w[2], w[7], w[8]}) QCOMPARE(b->look().text, w[2]->look().text);
    QVERIFY(w[2]->look().text != w[0]->look().text);

    // Another tab on show: the look moves with it, the keyboard follows it.
    m.modal.modal_choices[2].tone = Tone::Plain;
    m.modal.modal_choices[5].tone = Tone::Current;
    m.modal.modal_choices[8].locked = true;
    m.modal.modal_choices[8].enabled = false;
    m.modal.modal_choices[8].tooltip = "逃生条件还没有凑齐。";
    show(m);
    QCOMPARE(w[2]->look().fill, plain);
    QCOMPARE(w[5]->look().fill, current);
    QCOMPARE(modal_->default_button(), w[5]);
    QVERIFY(!w[8]->isEnabled());
    QVERIFY(w[8]->paint_now().dashed);  // the disabled look, whatever its tone
    QVERIFY(w[8]->toolTip().contains(QStringLiteral("逃生条件还没有凑齐。")));
  }

  void a_press_on_a_grouped_choice_is_that_choice() {
    open(false);
    QStringList pressed;
    modal_->set_press_handler([&](greylamp::LayerId, const Button& b) { pressed << test::q(b.text); });
    show(task_record(3));
    for (std::size_t i : {4u, 8u, 11u}) {
      PaperButton* b = choices()[i];
      QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    QCOMPARE(pressed, (QStringList{QStringLiteral("身份"), QStringLiteral("立即执行：地下排水渠"), QStringLiteral("再等等")}));
  }

  void each_settings_row_has_its_label_above_it() {
    struct Case {
      bool mobile;
      QSize size;
      int text;
      const char* shot;
    };
    const Case cases[] = {{false, {1280, 720}, 100, "modal-settings-desktop.png"},
                          {false, {1280, 720}, 130, "modal-settings-desktop-text130.png"},
                          {false, {960, 540}, 115, nullptr},
                          {true, {1280, 720}, 100, "modal-settings-phone.png"},
                          {true, {1280, 720}, 130, "modal-settings-phone-text130.png"}};
    for (const Case& c : cases) {
      set_text_scale(c.text);
      open(c.mobile, c.size);
      auto m = settings_screen(8);
      m.modal.choice_groups[3].label.clear();  // a group may come without a label
      show(m);
      const QString what = QStringLiteral("%1x%2 %3 text %4%")
                               .arg(c.size.width())
                               .arg(c.size.height())
                               .arg(c.mobile ? QStringLiteral("phone") : QStringLiteral("desktop"))
                               .arg(c.text);
      const auto& labels = modal_->group_labels();
      QCOMPARE(labels.size(), m.modal.choice_groups.size());
      QVERIFY(!labels[3]);
      const double s = scale_for(c.size);
      std::size_t first = 0;
      int above = -1;  // the bottom of what stands over the next label
      for (std::size_t g = 0; g < labels.size(); ++g) {
        const std::size_t n = m.modal.choice_groups[g].count;
        const QRect row = in_host(choices()[first]);
        if (QLabel* l = labels[g]) {
          const QString which = what + QStringLiteral(": ") + l->text();
          QCOMPARE(l->text(), test::q(m.modal.choice_groups[g].label));
          QVERIFY2(l->isVisible(), qPrintable(which));
          // Whole (a long one on a second line), over its own row and under the one before,
          // within the row's width.
          QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(which));
          QVERIFY2(l->geometry().bottom() < row.top(), qPrintable(which));
          QVERIFY2(l->geometry().top() > above, qPrintable(which));
          QVERIFY2(l->geometry().right() < choices()[first]->parentWidget()->width(), qPrintable(which));
        }
        for (std::size_t i = first; i < first + n; ++i) {
          QCOMPARE(in_host(choices()[i]).top(), row.top());
          if (c.mobile) QVERIFY2(choices()[i]->height() >= px(52, s), qPrintable(what));
        }
        above = row.bottom();
        if (g == 0) {
          // The sample stands under the first row, before the next label.
          QVERIFY(modal_->sample()->isVisible());
          const QRect sample = modal_->sample()->geometry();
          QVERIFY2(sample.top() > row.bottom(), qPrintable(what));
          above = sample.bottom();
        }
        first += n;
      }
      if (c.shot) test::shoot(window_.get(), QString::fromLatin1(c.shot));
    }
    set_text_scale(100);
  }

  void the_sample_types_in_a_box_that_keeps_its_place() {
    open(false);
    show(settings_screen(0));
    TypewriterText* sample = modal_->sample();
    const QRect box = sample->geometry();
    const QRect next_row = in_host(choices()[4]);
    QVERIFY(box.height() > 0);
    // As it types, only the characters typed show; nothing moves.
    const QString whole = QStringLiteral("夜色像一张被水洇开的纸，灯一盏一盏地灭下去。");
    for (std::size_t typed : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(22)}) {
      show(settings_screen(typed));
      QCOMPARE(sample->shown_text(), whole.left(qsizetype(typed)));
      QCOMPARE(sample->geometry(), box);
      QCOMPARE(in_host(choices()[4]), next_row);
    }
    // The whole line fits its box: nothing of it scrolls out of sight.
    QCOMPARE(sample->verticalScrollBar()->maximum(), 0);
    // A window without a sample shows none, and its rows close up.
    auto plain = settings_screen(0);
    plain.modal.sample_text.clear();
    show(plain);
    QVERIFY(!sample->isVisible());
    QVERIFY(in_host(choices()[4]).top() < next_row.top());
  }

  void without_groups_the_choices_stand_in_one_column() {
    open(false);
    // Drawn first as the task record, as when it leads to the pause menu on the same layer.
    show(task_record(3));
    show(column_of({"继续游戏", "保存游戏", "返回主菜单"}));
    const auto& w = choices();
    QCOMPARE(w.size(), std::size_t(3));
    const int host_w = w[0]->parentWidget()->width();
    const int gap = in_host(w[1]).top() - in_host(w[0]).bottom();
    QVERIFY(gap > 1);
    for (std::size_t i = 0; i < w.size(); ++i) {
      QCOMPARE(in_host(w[i]).left(), 0);
      QCOMPARE(in_host(w[i]).width(), host_w);
      QCOMPARE(w[i]->look().fill, QRgb(palette::light));
      if (i > 0) QCOMPARE(in_host(w[i]).top() - in_host(w[i - 1]).bottom(), gap);
    }
    QCOMPARE(in_host(w[0]).top(), 0);
    QCOMPARE(modal_->default_button(), w[0]);
  }
};

QTEST_MAIN(ModalTest)
#include "modal_test.moc"
