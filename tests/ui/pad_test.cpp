// The gamepad as a player uses it, on SDL's virtual controller: the D-pad and the stick walk
// the ring as the arrows do, A presses, B backs out, Start pauses, the right stick scrolls,
// a pad pulled out and plugged in again. The window's ring and the core's stay one ring.
// Runs offscreen; the pad is polled by hand on a clock of the test's own.

#include <SDL.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "game_layer_widget.h"
#include "gamepad.h"
#include "modal_layer_widget.h"
#include "session.h"

using greylamp::LayerId;
using namespace greylamp::ui;
using namespace greylamp::ui::test;

class PadTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  Session s_;
  Gamepad* pad_ = nullptr;
  int device_ = -1;
  SDL_Joystick* stick_ = nullptr;
  std::int64_t now_ms_ = 0;

  std::optional<LayerId> top() { return s_.model().top_input_layer(); }
  ModalLayerWidget* modal() { return s_.layer<ModalLayerWidget>(LayerId::Modal); }
  QList<QPushButton*> chain() { return static_cast<LayerWidget*>(s_.top())->focus_chain(); }

  bool plug_in() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "greylamp test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ < 0) return false;
    stick_ = SDL_JoystickOpen(device_);
    poll();
    return stick_ != nullptr;
  }

  void pull_out() {
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
    poll();
  }

  void poll(std::int64_t after_ms = Gamepad::POLL_MS) {
    now_ms_ += after_ms;
    pad_->poll(now_ms_);
    s_.settle();
  }

  // Pressed and let go over two polls, as a quick press reaches the window.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(stick_, button, 1);
    poll();
    SDL_JoystickSetVirtualButton(stick_, button, 0);
    poll();
  }

  void tilt(SDL_GameControllerAxis axis, int value, std::int64_t after_ms = Gamepad::POLL_MS) {
    SDL_JoystickSetVirtualAxis(stick_, axis, Sint16(value));
    poll(after_ms);
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(fresh_data_root(), "the test runs with GREYLAMP_DATA_DIR set");
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>(qEnvironmentVariable("GREYLAMP_DATA_DIR") + QStringLiteral("/pad-XXXXXX"));
    QVERIFY(dir_->isValid());
    QVERIFY(s_.open(dir_->path(), {1280, 800}));
    pad_ = s_.window->gamepad();
    QVERIFY2(pad_->available(), SDL_GetError());
    pad_->set_polling(false);
    QVERIFY2(plug_in(), SDL_GetError());
    QCOMPARE(pad_->connected(), std::size_t(1));
  }

  void cleanup() {
    if (stick_) pull_out();
    pad_ = nullptr;
    s_.window.reset();
    s_.game.reset();
    s_.platform.reset();
    dir_.reset();
  }

  void a_held_input_repeats_as_a_held_key_does() {
    struct Step {
      int held;
      std::int64_t at_ms;
      std::optional<int> sent;
    };
    const Step steps[] = {
        {-1, 0, {}},    {2, 10, 2},    {2, 26, {}},    {2, 409, {}},  {2, 410, 2},  {2, 529, {}},
        {2, 530, 2},    {2, 650, 2},   {-1, 660, {}},  {2, 670, 2},   {3, 690, 3},  {3, 1089, {}},
        {3, 1090, 3},   {3, 5000, 3},  {3, 5100, {}},  {3, 5120, 3},
    };
    AutoRepeat repeat;
    for (const Step& s : steps)
      QVERIFY2(repeat.step(s.held, s.at_ms) == s.sent, qPrintable(QStringLiteral("at %1 ms").arg(s.at_ms)));
  }

  void the_d_pad_walks_the_menu_and_a_presses_and_b_backs_out_of_the_modal() {
    QCOMPARE(top(), LayerId::Menu);
    QVERIFY(!s_.focused());
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the ring appears, on the first button
    QVERIFY(s_.window->keyboard_mode());
    const QList<QPushButton*> menu = chain();
    QVERIFY(menu.size() >= 3);
    QCOMPARE(s_.focused(), menu[0]);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QVERIFY(s_.focused() != menu[0]);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    QCOMPARE(s_.focused(), menu[0]);
    QCOMPARE(s_.focused()->text(), button_text("开始新游戏"));
    press(SDL_CONTROLLER_BUTTON_A);
    QCOMPARE(top(), LayerId::Modal);
    QCOMPARE(modal()->title()->text(), QStringLiteral("选择难度"));
    QVERIFY(modal()->isAncestorOf(s_.focused()));  // the ring came along
    s_.wait_ms(400);  // the modal's opening lock
    press(SDL_CONTROLLER_BUTTON_B);
    QCOMPARE(top(), LayerId::Menu);
    QVERIFY(!s_.model().game.visible);
  }

  void every_layer_is_walked_and_pressed_with_the_pad() {
    // Each screen that takes input, opened as play opens it: the pad's first input brings the
    // ring onto that screen's own buttons (the core's ring with it), and A does what the
    // screen's button does.
    struct Case {
      const char* name;
      std::function<void()> open;
      LayerId layer;
      std::function<bool(const greylamp::ScreenModel&)> pressed;  // what A did, from the screen before it
    };
    const auto on_game = [this] { return s_.reach_game_screen(); };
    const std::vector<Case> cases = {
        {"the menu", [] {}, LayerId::Menu, [this](const auto&) { return top() == LayerId::Modal; }},
        {"a story page", [this] { s_.start_run(); }, LayerId::StoryPages,
         [this](const greylamp::ScreenModel& before) {  // a page still typing is shown whole; a whole one turns
           const auto& st = s_.model().story;
           return before.story.visible_chars < before.story.total_chars
                      ? st.visible_chars == st.total_chars
                      : st.story_page_indicator != before.story.story_page_indicator;
         }},
        {"the game screen", [&] { QVERIFY(on_game()); }, LayerId::Game,
         [this](const greylamp::ScreenModel& before) {
           return top() != LayerId::Game || s_.model().game.time_label != before.game.time_label;
         }},
        {"the pause menu", [&] { QVERIFY(on_game()); s_.game->show_pause_menu(); s_.settle(); s_.wait_ms(400); }, LayerId::Modal,
         [this](const auto&) { return top() == LayerId::Game; }},
        {"the bag", [&] { QVERIFY(on_game()); s_.game->show_bag(); s_.settle(); }, LayerId::Bag,
         [this](const auto&) { return !s_.model().bag.bag_selected_item.empty(); }},
        {"an item notice", [&] { QVERIFY(on_game()); s_.game->add_item("粗粮饼", 1); s_.settle(); s_.wait_ms(400); }, LayerId::ItemNotice,
         [this](const auto&) { return top() != LayerId::ItemNotice; }},
        {"a long text", [this] { s_.game->show_tutorial(); s_.settle(); }, LayerId::LongText,
         [this](const auto&) { return top() != LayerId::LongText; }},
    };
    for (const Case& c : cases) {
      cleanup();
      init();
      c.open();
      s_.settle();
      QVERIFY2(top() == c.layer, c.name);
      press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      QPushButton* ring = s_.focused();
      QVERIFY2(ring && s_.window->layer(c.layer)->isAncestorOf(ring), c.name);
      const greylamp::FocusRing& core = s_.model().focus;
      QVERIFY2(core.shown && core.layer == c.layer, c.name);
      QVERIFY2(core.index < std::size_t(chain().size()) && chain()[qsizetype(core.index)] == ring, c.name);
      const greylamp::ScreenModel before = s_.model();
      press(SDL_CONTROLLER_BUTTON_A);
      s_.wait_ms(100);
      QVERIFY2(c.pressed(before), c.name);
    }
  }

  void start_pauses_the_game_and_the_right_stick_scrolls_the_log() {
    QVERIFY(s_.reach_game_screen());
    auto* game = s_.layer<GameLayerWidget>(LayerId::Game);
    for (int i = 0; i < 30; ++i) s_.game->log("夜里有人在走廊尽头数数。");
    s_.settle();
    QScrollBar* log = game->story_log()->verticalScrollBar();
    QVERIFY(log->maximum() > 0);
    QCOMPARE(log->value(), log->maximum());
    tilt(SDL_CONTROLLER_AXIS_RIGHTY, -8000);  // inside the dead zone: nothing
    QCOMPARE(log->value(), log->maximum());
    tilt(SDL_CONTROLLER_AXIS_RIGHTY, -32000);
    const int once = log->value();
    QVERIFY(once < log->maximum());
    tilt(SDL_CONTROLLER_AXIS_RIGHTY, -32000, AutoRepeat::FIRST_MS);  // held: it goes on
    QVERIFY(log->value() < once);
    tilt(SDL_CONTROLLER_AXIS_RIGHTY, 0);

    press(SDL_CONTROLLER_BUTTON_START);
    QCOMPARE(top(), LayerId::Modal);
    QCOMPARE(modal()->title()->text(), QStringLiteral("暂停菜单"));
    QVERIFY(modal()->isAncestorOf(s_.focused()));
    s_.wait_ms(400);
    press(SDL_CONTROLLER_BUTTON_B);  // back to the game, as Esc
    QCOMPARE(top(), LayerId::Game);
  }

  void the_left_stick_moves_the_ring_past_its_dead_zone_and_repeats_while_held() {
    QVERIFY(s_.reach_game_screen());
    auto* game = s_.layer<GameLayerWidget>(LayerId::Game);
    const auto& actions = game->action_buttons();
    QVERIFY(actions.size() >= 4);
    press(SDL_CONTROLLER_BUTTON_Y);  // any pad input brings the ring, on the layer's default
    QCOMPARE(s_.focused(), actions[0]);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 9000);
    QCOMPARE(s_.focused(), actions[0]);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    QCOMPARE(s_.focused(), actions[1]);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Down and a little to the left: down.
    tilt(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, -12000);
    QCOMPARE(s_.focused(), actions[3]);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
    tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Held up: once at once, once more after the first delay.
    tilt(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    QCOMPARE(s_.focused(), actions[1]);
    QPushButton* after_one = s_.focused();
    tilt(SDL_CONTROLLER_AXIS_LEFTY, -30000, AutoRepeat::FIRST_MS);
    QVERIFY(s_.focused() != after_one);
    tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
  }

  void a_pad_pulled_out_is_let_go_and_one_plugged_in_is_heard() {
    pull_out();
    QCOMPARE(pad_->connected(), std::size_t(0));
    poll();
    QVERIFY(!s_.window->keyboard_mode());
    QVERIFY2(plug_in(), SDL_GetError());
    QCOMPARE(pad_->connected(), std::size_t(1));
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QCOMPARE(s_.focused(), chain()[0]);
  }

  void the_ring_a_pad_brings_is_drawn_on_the_game_screen_a_modal_and_a_dialogue() {
    QVERIFY(s_.reach_game_screen());
    auto* game = s_.layer<GameLayerWidget>(LayerId::Game);
    QVERIFY(!s_.focused());
    press(SDL_CONTROLLER_BUTTON_Y);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    QPushButton* on = s_.focused();
    QCOMPARE(on, game->action_buttons()[1]);
    s_.wait_ms(400);
    QVERIFY(gold_edge(s_.window.get(), on) > 0.9);
    shoot(s_.window.get(), QStringLiteral("pad-ring-game.png"));

    press(SDL_CONTROLLER_BUTTON_START);
    s_.wait_ms(400);
    s_.window->finish_motion();
    QVERIFY(modal()->isAncestorOf(s_.focused()));
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QCOMPARE(s_.focused(), modal()->choices()[1]);
    QVERIFY(gold_edge(s_.window.get(), s_.focused()) > 0.9);
    QVERIFY(gold_edge(s_.window.get(), modal()->choices()[0]) < 0.1);
    shoot(s_.window.get(), QStringLiteral("pad-ring-modal.png"));
    press(SDL_CONTROLLER_BUTTON_B);
    QCOMPARE(top(), LayerId::Game);

    s_.game->show_dialogue("pad", {{"小满", "饭趁热吃。纸灰我已经替你挑干净了。", "warm"}, {"你", "……谢谢。", "calm"}});
    s_.settle();
    QCOMPARE(top(), LayerId::Dialogue);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s_.wait_ms(400);
    s_.window->finish_motion();
    QVERIFY(s_.layer<LayerWidget>(LayerId::Dialogue)->isAncestorOf(s_.focused()));
    QVERIFY(gold_edge(s_.window.get(), s_.focused()) > 0.9);
    shoot(s_.window.get(), QStringLiteral("pad-ring-dialogue.png"));
    // Walked to the last button, A reads on as that button does: the line whole, then the next.
    const QList<QPushButton*> buttons = chain();
    while (s_.focused() != buttons.back()) press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_A);
    QCOMPARE(s_.model().dialogue.visible_chars, s_.model().dialogue.total_chars);
    press(SDL_CONTROLLER_BUTTON_A);
    QCOMPARE(s_.model().dialogue.speaker, std::string("你"));
  }

  void the_window_and_the_core_keep_one_ring() {
    const greylamp::FocusRing& ring = s_.model().focus;
    // The window moves it: the core hears where, as a place in the layer's focus order.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QCOMPARE(ring.layer, LayerId::Menu);
    QVERIFY(ring.shown);
    QCOMPARE(ring.index, std::size_t(0));
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QCOMPARE(qsizetype(ring.index), chain().indexOf(s_.focused()));
    QVERIFY(ring.index > 0);
    s_.key(Qt::Key_Tab);
    QCOMPARE(qsizetype(ring.index), chain().indexOf(s_.focused()));
    while (chain().indexOf(s_.focused()) > 0) s_.key(Qt::Key_Backtab);
    QCOMPARE(ring.index, std::size_t(0));
    // A layer coming up settles the ring on its default: the core hears that too.
    press(SDL_CONTROLLER_BUTTON_A);
    QCOMPARE(ring.layer, LayerId::Modal);
    QCOMPARE(qsizetype(ring.index), chain().indexOf(s_.focused()));
    s_.wait_ms(400);
    press(SDL_CONTROLLER_BUTTON_B);
    QCOMPARE(ring.layer, LayerId::Menu);

    // The core moves it (as the driver does): the window's focus follows.
    const QList<QPushButton*> menu = chain();
    s_.game->set_focus(LayerId::Menu, 2);
    s_.settle();
    QCOMPARE(s_.focused(), menu[2]);
    s_.game->set_focus(LayerId::Menu, 0);
    s_.settle();
    QCOMPARE(s_.focused(), menu[0]);
    // A place past the end of the order, or on a layer not on top, moves nothing.
    s_.game->set_focus(LayerId::Menu, std::size_t(menu.size()) + 3);
    s_.settle();
    QCOMPARE(s_.focused(), menu[0]);
    s_.game->set_focus(LayerId::Game, 1);
    s_.settle();
    QCOMPARE(s_.focused(), menu[0]);
  }
};

QTEST_MAIN(PadTest)
#include "pad_test.moc"
