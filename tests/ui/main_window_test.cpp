// The window shows what the screen model says, a click reaches the controller only on the
// topmost layer, and the real platform keeps its files safe. Runs offscreen.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <memory>

#include "fake_platform.h"
#include "game_controller.h"
#include "long_text_layer_widget.h"
#include "main_window.h"
#include "menu_layer_widget.h"
#include "modal_layer_widget.h"
#include "qt_platform.h"
#include "style.h"
#include "toast_layer_widget.h"
#include "window_test_support.h"

using greylamp::LayerId;
using namespace greylamp::ui;

using namespace greylamp::ui::test;

// Drives a real main window over a game controller and a fake platform, compares the widgets with
// the screen model, then exercises the Qt platform on real files. QtTest runs initTestCase once
// and wraps each test in init and cleanup, so a test starts with its own directory, platform,
// controller and window. Clicks are sent as window positions, and settle() must follow a change
// before the widgets are checked. Time on the fake platform is moved by hand with advance_usec(),
// and frame() then lets the window act on it. The file test builds its own QtPlatform objects and
// briefly redirects GREYLAMP_DATA_DIR for some of them.
class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  // Declared in order of dependence: the platform is built on the directory, the game on the
  // platform, the window on the game. Members are destroyed in reverse, so the order here matters
  // even if cleanup() does not run.
  std::unique_ptr<greylamp::FakePlatform> platform_;
  std::unique_ptr<greylamp::GameController> game_;
  std::unique_ptr<MainWindow> window_;

  // The layer is looked up on each call and not cached, because the window that owns it is
  // replaced for every test.
  MenuLayerWidget* menu() { return window_->layer_as<MenuLayerWidget>(LayerId::Menu); }
  ModalLayerWidget* modal() { return window_->layer_as<ModalLayerWidget>(LayerId::Modal); }
  LongTextLayerWidget* long_text() { return window_->layer_as<LongTextLayerWidget>(LayerId::LongText); }
  // This is the live model, not a copy, so a test that compares before and after keeps the result
  // of revisions() instead of this reference.
  const greylamp::ScreenModel& model() { return game_->screen(); }

  // Sync comes first, as it carries the model into the widgets; only then can the event loop lay
  // them out. Geometry read between the two steps could be stale.
  void settle() {
    window_->sync();
    QCoreApplication::processEvents();  // lays out what was shown
  }

  void click(QWidget* w) {
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its caller
    // runs on.
    QVERIFY(w);
    // The click is aimed at a point of the window and not handed to the widget, so whatever lies
    // on top at that point receives it.
    click_at(window_.get(), centre_in(window_.get(), w));
    settle();
  }

  void open_difficulty_choice() {
    click(button_labelled(menu(), QStringLiteral("开始新游戏")));
    QVERIFY(modal()->isVisible());
  }

 private Q_SLOTS:
  void initTestCase() {
    // The data directory is fresh for every run of the suite.
    QVERIFY2(fresh_data_root(), "the test runs with GREYLAMP_DATA_DIR set");
  }

  void init() {
    // QTemporaryDir replaces the XXXXXX with a unique suffix, so saves made by one test are not
    // found by the next.
    dir_ = std::make_unique<QTemporaryDir>(qEnvironmentVariable("GREYLAMP_DATA_DIR") +
                                           QStringLiteral("/window-XXXXXX"));
    QVERIFY(dir_->isValid());
    platform_ = std::make_unique<greylamp::FakePlatform>(dir_->path().toStdString());
    game_ = std::make_unique<greylamp::GameController>(*platform_);
    // Startup runs before the window is built, so the window's constructor already has a started
    // game to read.
    game_->startup();
    window_ = std::make_unique<MainWindow>(*game_);
    window_->resize(1280, 720);
    window_->show();
    window_->activateWindow();
    // Activation is asynchronous, so this runs the event loop until it happens or the wait times
    // out.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    settle();
  }

  void cleanup() {
    // Torn down in the reverse of the order in init(): the window goes while its game still
    // exists, the game while its platform does, and the directory is deleted last.
    window_.reset();
    game_.reset();
    platform_.reset();
    dir_.reset();
  }

  void menu_shows_what_the_model_says() {
    const greylamp::MenuLayer& m = model().menu;
    QVERIFY(menu()->isVisible());
    QVERIFY(!modal()->isVisible());
    QVERIFY(!long_text()->isVisible());
    QCOMPARE(menu()->findChild<QLabel*>(QStringLiteral("menu_title"))->text(), QStringLiteral("灰 灯 夜 行"));
    QCOMPARE(menu()->findChild<QLabel*>(QStringLiteral("menu_emblem"))->text(), QStringLiteral("禁"));
    QCOMPARE(menu()->findChild<QLabel*>(QStringLiteral("memory_label"))->text(), q(m.memory_label));

    const auto& widgets = menu()->buttons();
    // Equal sizes are checked first because the loop uses one index for both lists.
    QCOMPARE(widgets.size(), m.buttons.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      QCOMPARE(widgets[i]->text(), button_text(m.buttons[i].text));
      QCOMPARE(widgets[i]->isEnabled(), m.buttons[i].enabled);
      QVERIFY(widgets[i]->isVisible());
      // The widget's tooltip may hold more than the model's text, so containing it is enough.
      if (!m.buttons[i].tooltip.empty()) QVERIFY(widgets[i]->toolTip().contains(q(m.buttons[i].tooltip)));
    }
    // Nothing is saved yet, so there is nothing to continue.
    QPushButton* cont = button_labelled(menu(), QStringLiteral("继续上次进度"));
    QVERIFY(cont && !cont->isEnabled());

    // Tutorial, settings and privacy share one row, as wide as the column above it, and there
    // is one privacy button in the window.
    QPushButton* tutorial = button_labelled(menu(), QStringLiteral("玩法说明"));
    QPushButton* settings = button_labelled(menu(), QStringLiteral("设置"));
    QPushButton* privacy = button_labelled(menu(), QStringLiteral("隐私政策"));
    QPushButton* start = button_labelled(menu(), QStringLiteral("开始新游戏"));
    QVERIFY(tutorial && settings && privacy && start);
    // Positions are relative to a widget's parent, so these comparisons mean something only while
    // the four buttons are laid out in one parent.
    QCOMPARE(tutorial->y(), privacy->y());
    QCOMPARE(settings->y(), privacy->y());
    QVERIFY(tutorial->x() + tutorial->width() <= settings->x());
    QVERIFY(settings->x() + settings->width() <= privacy->x());
    QVERIFY(tutorial->x() >= start->x());
    QVERIFY(privacy->x() + privacy->width() <= start->x() + start->width());
    int privacy_buttons = 0;
    // Each comparison yields a bool that adds 0 or 1, so the sum is the number of matching
    // buttons.
    for (QPushButton* b : window_->findChildren<QPushButton*>())
      privacy_buttons += b->text() == QStringLiteral("隐私政策");
    QCOMPARE(privacy_buttons, 1);

    shoot(window_.get(), QStringLiteral("menu.png"));
  }

  void the_layers_not_shown_are_built_while_the_menu_waits() {
    // On screen, the window builds every other layer at the event loop's leisure, with no
    // click and nothing asked of it: the first press then finds them there.
    QWidget* root = menu()->parentWidget();
    // Counts the direct child widgets of the layers' parent, taking one per layer. An extra helper
    // widget placed directly under that parent would upset both checks below.
    const auto built = [root] { return root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(); };
    // This must come before the event loop is given time: it shows that some layers are still
    // unbuilt after init(). The next line then polls, processing events, for up to 3 seconds.
    QVERIFY(built() < qsizetype(greylamp::LAYER_COUNT));
    QTRY_COMPARE_WITH_TIMEOUT(built(), qsizetype(greylamp::LAYER_COUNT), 3000);
    QVERIFY(menu()->isVisible());
  }

  void menu_card_fits_the_smallest_window() {
    window_->resize(960, 540);
    settle();
    QFrame* card = menu()->card();
    QVERIFY(menu()->rect().contains(card->geometry()));
    for (QWidget* w : card->findChildren<QWidget*>()) {
      // Hidden widgets are skipped, since the layout does not keep their geometry up to date.
      if (!w->isVisible()) continue;
      QVERIFY2(card->rect().contains(w->geometry()), qPrintable(w->objectName()));
      // Neither cut short: a wrapped label has the height its width needs.
      const int needed = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
      QVERIFY2(w->height() >= needed, qPrintable(w->objectName() + QStringLiteral(" is clipped")));
    }
    shoot(window_.get(), QStringLiteral("menu-960x540.png"));
  }

  void tutorial_opens_over_the_menu_and_escape_closes_it() {
    click(button_labelled(menu(), QStringLiteral("玩法说明")));
    QVERIFY(long_text()->isVisible());
    QCOMPARE(long_text()->title()->text(), QStringLiteral("生 存 手 册"));
    QCOMPARE(long_text()->close_button()->text(), QStringLiteral("知道了"));
    const QString body = long_text()->body()->toPlainText();
    QVERIFY(body.contains(QStringLiteral("逃生计划")));
    QVERIFY(!body.contains(QStringLiteral("[b]")));  // tags are styling, never text
    shoot(window_.get(), QStringLiteral("tutorial.png"));

    // The menu lies beneath: a click where its start button is reaches nothing.
    const auto before = revisions(model());
    click_at(window_.get(), centre_in(window_.get(), button_labelled(menu(), QStringLiteral("开始新游戏"))));
    settle();
    QVERIFY(!model().modal.visible);
    QVERIFY(revisions(model()) == before);

    QTest::keyClick(window_.get(), Qt::Key_Escape);
    settle();
    QVERIFY(!model().long_text.visible);
    QVERIFY(!long_text()->isVisible());
    QVERIFY(menu()->isVisible());
  }

  void privacy_policy_heading_is_centred_and_bold() {
    click(button_labelled(menu(), QStringLiteral("隐私政策")));
    QCOMPARE(long_text()->title()->text(), QStringLiteral("隐 私 政 策"));
    const QTextBlock first = long_text()->body()->document()->firstBlock();
    QVERIFY(first.text().contains(QStringLiteral("隐私政策")));
    // Alignment is a set of flags, so the horizontal part is tested with a mask and not by
    // equality.
    QVERIFY(first.blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(first.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    // The third block must not be centred, which shows that the centring ends with the heading and
    // does not run on into the text.
    QVERIFY(!(first.next().next().blockFormat().alignment() & Qt::AlignHCenter));
    shoot(window_.get(), QStringLiteral("privacy.png"));
    click(long_text()->close_button());
    QVERIFY(!long_text()->isVisible());
  }

  void start_opens_the_difficulty_choice() {
    open_difficulty_choice();
    QCOMPARE(modal()->title()->text(), QStringLiteral("选择难度"));
    QCOMPARE(modal()->body()->toPlainText(), q(model().modal.modal_text));
    const auto& choices = modal()->choices();
    const QStringList expected{QStringLiteral("生存 · 15天 / 2件遗物"), QStringLiteral("梦魇 · 完成任意结局后解锁"),
                               QStringLiteral("绝望 · 通关梦魇后解锁"), QStringLiteral("返回")};
    QCOMPARE(int(choices.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
      QCOMPARE(choices[i]->text(), expected[i]);
      QVERIFY(choices[i]->height() >= 48);
      // Each choice must start at or below the bottom edge of the one before it, so the buttons
      // stack without overlapping.
      if (i > 0) QVERIFY(choices[i]->y() >= choices[i - 1]->y() + choices[i - 1]->height());
    }
    // The two locked modes look locked from the start; the open ones never flicker.
    QVERIFY(choices[0]->isEnabled() && choices[3]->isEnabled());
    QVERIFY(!choices[1]->isEnabled() && !choices[2]->isEnabled());

    // 400'000 microseconds is 0.4 s on the fake clock; real waiting would not count. The frame()
    // after it is what makes the window act on the new time.
    platform_->advance_usec(400'000);  // past the modal's opening lock
    window_->frame();
    shoot(window_.get(), QStringLiteral("difficulty.png"));

    click(modal()->choices()[0]);
    // The run begins; whatever it opens first, the difficulty choice is gone.
    QVERIFY(!modal()->isVisible() || modal()->title()->text() != QStringLiteral("选择难度"));
    QVERIFY(!menu()->isVisible());
    QVERIFY(window_->layer(LayerId::Game)->isVisible());
    // The run was saved, so the menu now offers to continue it.
    QVERIFY(button_labelled(menu(), QStringLiteral("继续上次进度"))->isEnabled());
  }

  // The same button is clicked twice, and only the fake clock moves in between, so the different
  // outcome is due to the lock alone.
  void a_choice_clicked_inside_the_opening_lock_does_nothing() {
    open_difficulty_choice();
    click(modal()->choices()[3]);  // "返回", at once
    QVERIFY(modal()->isVisible());
    platform_->advance_usec(400'000);
    window_->frame();
    click(modal()->choices()[3]);
    QVERIFY(!modal()->isVisible());
    QVERIFY(menu()->isVisible());
  }

  void the_backdrop_around_a_card_presses_nothing() {
    const auto before = revisions(model());
    // The card's geometry is used directly as window coordinates, which holds while the menu layer
    // starts at the window's top-left corner. The points lie a few pixels outside the card's
    // edges.
    const QRect card = menu()->card()->geometry();
    click_at(window_.get(), {8, 8});
    click_at(window_.get(), {card.left() - 6, card.center().y()});
    click_at(window_.get(), {card.center().x(), card.bottom() + 6});
    settle();
    QVERIFY(revisions(model()) == before);

    open_difficulty_choice();
    const auto in_modal = revisions(model());
    const QRect panel = modal()->panel()->geometry();
    platform_->advance_usec(400'000);
    window_->frame();
    // The unlock itself changes the revisions, so the baseline for the backdrop click has to be
    // taken after the frame. Compared with in_modal, the last check would fail even if the click
    // did nothing.
    const auto unlocked = revisions(model());
    QVERIFY(unlocked != in_modal);
    click_at(window_.get(), {panel.left() - 6, panel.top() + 10});
    settle();
    QVERIFY(modal()->isVisible());
    QVERIFY(revisions(model()) == unlocked);
  }

  void the_toast_shows_its_line_and_never_takes_input() {
    game_->toast("存档失败：无法写入用户目录");
    settle();
    auto* toast = window_->layer_as<ToastLayerWidget>(LayerId::Toast);
    QVERIFY(toast->isVisible());
    QCOMPARE(toast->text(), QStringLiteral("存档失败：无法写入用户目录"));
    // In a window of 1280 by 720 this is the point (640, 460), since 720 * 0.64 = 460.8 is cut to
    // 460.
    const QPoint under_plate(window_->width() / 2, int(window_->height() * 0.64));
    // childAt() passes over hidden widgets and those transparent to the mouse, so it must find
    // something beneath the toast, neither the toast nor one of its children.
    QWidget* hit = window_->childAt(under_plate);
    QVERIFY(hit && hit != toast && !toast->isAncestorOf(hit));

    // Two seconds on the fake clock outlast the toast, and the frame hides it.
    platform_->advance_usec(2'000'000);
    window_->frame();
    QVERIFY(!toast->isVisible());
  }

  void markup_becomes_escaped_rich_text() {
    // A name read from a file, with markup of both kinds in it, stays text.
    const QString html = markup_to_html("[b]<img src=x>&\"[/b]\n[color=#9d3e43]红[/color]");
    QVERIFY(!html.contains(QStringLiteral("<img")));
    QTextDocument doc;
    doc.setHtml(html);
    QCOMPARE(doc.toPlainText(), QStringLiteral("<img src=x>&\"\n红"));
    // Only the first block is searched, yet both fragments must be found there. The newline
    // therefore has to become a line break inside one paragraph; toPlainText() gives "\n" for a
    // new paragraph too and would not tell them apart.
    const QTextBlock block = doc.firstBlock();
    bool saw_bold = false, saw_red = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // A fragment is a run of text in one format, so the bold part and the red part arrive
      // separately and each is recognised by its text.
      if (f.text().contains(QStringLiteral("<img"))) saw_bold = f.charFormat().fontWeight() >= QFont::Bold;
      if (f.text().contains(QStringLiteral("红")))
        saw_red = f.charFormat().foreground().color() == QColor(palette::red);
    }
    QVERIFY(saw_bold);
    QVERIFY(saw_red);
  }

  void platform_files_are_written_whole_and_read_with_limits() {
    const QString data = qEnvironmentVariable("GREYLAMP_DATA_DIR") + QStringLiteral("/platform");
    qputenv("GREYLAMP_DATA_DIR", data.toUtf8());
    QtPlatform p(false);
    // The variable is put back before the first check, because a failing check returns at once and
    // the fixture reads the same variable. The check that follows also shows that the platform
    // keeps the directory it was built with.
    qputenv("GREYLAMP_DATA_DIR", QFileInfo(data).path().toUtf8());
    QCOMPARE(p.data_dir(), data);

    QCOMPARE(p.read_text("greylamp_meta.json", 100).status, greylamp::ReadStatus::Missing);
    QVERIFY(!p.file_exists("greylamp_meta.json"));
    QVERIFY(p.write_text_atomic("greylamp_meta.json", "{\"a\":1}"));  // creates the directory
    QVERIFY(p.write_text_atomic("greylamp_meta.json", "{\"a\":2}"));
    const auto read = p.read_text("greylamp_meta.json", 100);
    QCOMPARE(read.status, greylamp::ReadStatus::Ok);
    QCOMPARE(read.text, std::string("{\"a\":2}"));
    // The stored text {"a":2} is 7 bytes long: within the limit of 100 above, beyond the limit of
    // 3 here.
    QCOMPARE(p.read_text("greylamp_meta.json", 3).status, greylamp::ReadStatus::TooLarge);
    // No temporary is left beside the file.
    QCOMPARE(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("greylamp_meta.json")});

    QVERIFY(p.write_text_atomic("b.json", "new"));
    // QFile::rename() refuses a target that exists, so replacing it is something rename_file() has
    // to provide itself.
    QVERIFY(p.rename_file("b.json", "greylamp_meta.json"));  // replaces the old one
    QCOMPARE(p.read_text("greylamp_meta.json", 100).text, std::string("new"));
    QVERIFY(!p.file_exists("b.json"));

    // A keeping write leaves the new text in place, the old one as the backup, nothing else.
    QVERIFY(p.write_text_atomic("k.json", "old"));
    QVERIFY(p.write_text_keeping("k.json", "k.json.bak", "newer"));
    QCOMPARE(p.read_text("k.json", 100).text, std::string("newer"));
    QCOMPARE(p.read_text("k.json.bak", 100).text, std::string("old"));
    QVERIFY(!p.file_exists("k.json.new"));

    // A link planted at any name a write passes through is replaced, never written through:
    // what it points to outside the folder stays as it was, and the file is a plain file.
    {
      QTemporaryDir outside;
      const QStringList planted = {QStringLiteral("l.json"), QStringLiteral("l.json.tmp"), QStringLiteral("l.json.new"),
                                   QStringLiteral("m.json"), QStringLiteral("m.json.tmp")};
      // Each link gets its own existing target with known content, so a write that followed any
      // one of them would show up in the comparison below.
      for (const QString& name : planted) {
        QFile target(outside.filePath(name));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("not the game's");
        target.close();
        QVERIFY(QFile::link(target.fileName(), data + QLatin1Char('/') + name));
      }
      QVERIFY(p.write_text_keeping("l.json", "l.json.bak", "kept"));
      QVERIFY(p.write_text_atomic("m.json", "whole"));
      for (const QString& name : planted) {
        QFile target(outside.filePath(name));
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("not the game's"));
      }
      // This holds as well when there is no backup at all; it rules out only that the planted link
      // was carried over as the backup.
      QVERIFY(!QFileInfo(data + QStringLiteral("/l.json.bak")).isSymLink());
      for (const QString& name : {QStringLiteral("l.json"), QStringLiteral("m.json")}) {
        const QFileInfo info(data + QLatin1Char('/') + name);
        QVERIFY2(!info.isSymLink() && info.isFile(), qPrintable(name));
      }
      QCOMPARE(p.read_text("l.json", 100).text, std::string("kept"));
      QCOMPARE(p.read_text("m.json", 100).text, std::string("whole"));
      // exists() follows links and reports a dangling one as missing, so the link itself is asked
      // about separately.
      QVERIFY(!QFileInfo(data + QStringLiteral("/l.json.new")).isSymLink());
      QVERIFY(!QFileInfo::exists(data + QStringLiteral("/l.json.new")));
      QVERIFY(!QFileInfo::exists(data + QStringLiteral("/m.json.tmp")));
      // Removing a link deletes the link and not its target. Names that are already gone make
      // remove() return false, which is ignored here.
      for (const QString& name : QStringList{"l.json", "l.json.bak", "l.json.tmp", "m.json"})
        QFile::remove(data + QLatin1Char('/') + name);
    }

    // One copy holds the folder; another on it does not, until the first has let it go.
    {
      auto first = std::make_unique<QtPlatform>(false);
      QVERIFY(first->lock_data_folder());
      QVERIFY(first->holds_data_folder());
      QtPlatform second(false);
      QVERIFY(!second.lock_data_folder());
      QVERIFY(!second.holds_data_folder());
      // Destroying the holder is what releases the folder. The second platform then succeeds with
      // the same call that failed before, so a refused attempt can be repeated.
      first.reset();
      QVERIFY(second.lock_data_folder());
      QVERIFY(second.holds_data_folder());
    }
    QFile::remove(data + QStringLiteral("/greylamp.lock"));

    // Only bare names in the data directory.
    QVERIFY(!p.write_text_atomic("../escape.json", "x"));
    // This path leads back to a file that does exist, so Missing shows that the name was refused,
    // not that nothing was found.
    QCOMPARE(p.read_text("../platform/greylamp_meta.json", 100).status, greylamp::ReadStatus::Missing);

    // A data directory that cannot exist (its parent is a file): writes fail quietly.
    const QString blocker = data + QStringLiteral("/greylamp_meta.json");
    qputenv("GREYLAMP_DATA_DIR", (blocker + QStringLiteral("/inside")).toUtf8());
    // Built while the variable names a folder beneath a plain file, which no system can create.
    // The variable is restored straight after, again ahead of the checks.
    QtPlatform broken(false);
    qputenv("GREYLAMP_DATA_DIR", QFileInfo(data).path().toUtf8());
    QVERIFY(!broken.write_text_atomic("greylamp_meta.json", "x"));
    QCOMPARE(broken.read_text("greylamp_meta.json", 100).status, greylamp::ReadStatus::Missing);
    // The file that stood in the way still has its content, so the failed write did not touch it.
    QCOMPARE(p.read_text("greylamp_meta.json", 100).text, std::string("new"));
  }
};

// The class has Q_OBJECT and is declared in a .cpp file, so the moc output must be included below
// it for the slots to be found and the program to link.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
