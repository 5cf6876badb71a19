#pragma once
// One game in one window on the fake platform, driven as the player drives it: clicks
// where the pointer lands, keys through the window system to whatever has the focus.

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "fake_platform.h"
#include "game_controller.h"
#include "main_window.h"
#include "window_test_support.h"

namespace greylamp::ui::test {

struct Session {
  std::unique_ptr<greylamp::FakePlatform> platform;
  std::unique_ptr<greylamp::GameController> game;
  std::unique_ptr<MainWindow> window;

  // False (with a test failure recorded) when the window never became active.
  bool open(const QString& data_dir, QSize size = {1280, 720}) {
    window.reset();
    game.reset();
    platform = std::make_unique<greylamp::FakePlatform>(data_dir.toStdString());
    game = std::make_unique<greylamp::GameController>(*platform);
    game->startup();
    window = std::make_unique<MainWindow>(*game);
    window->resize(size);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    settle();
    return true;
  }

  const greylamp::ScreenModel& model() const { return game->screen(); }
  template <class T>
  T* layer(greylamp::LayerId id) const { return window->layer_as<T>(id); }
  QWidget* top() const {
    const auto id = model().top_input_layer();
    return id ? window->layer(*id) : nullptr;
  }

  void settle() {
    window->sync();
    QCoreApplication::processEvents();  // lays out what was shown
  }

  // Time passes on the game's clock; one frame follows.
  void wait_ms(int ms) {
    platform->advance_usec(std::int64_t(ms) * 1000);
    window->frame();
    QCoreApplication::processEvents();
  }

  void click(QWidget* w) {
    click_at(window.get(), centre_in(window.get(), w));
    settle();
  }

  // A key as the keyboard sends it: to the window, and from there to the focus.
  void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(window->windowHandle(), k, mods);
    settle();
  }

  QPushButton* focused() const { return qobject_cast<QPushButton*>(QApplication::focusWidget()); }

  QPushButton* on_top(const QString& label) const { return button_labelled(top(), label); }

  // From the menu to the first morning's pages, as the player does it.
  void start_run() {
    click(button_labelled(window->layer(greylamp::LayerId::Menu), QStringLiteral("开始新游戏")));
    wait_ms(400);  // the modal's opening lock
    click(button_labelled(window->layer(greylamp::LayerId::Modal), QStringLiteral("生存 · 15天 / 2件遗物")));
  }

  // Through the pages and whatever the morning opens after them (always closed through its
  // last choice) until the game screen takes input.
  bool read_to_game_screen() {
    for (int guard = 0; guard < 80 && model().top_input_layer() != greylamp::LayerId::Game; ++guard) {
      wait_ms(400);
      QWidget* t = top();
      if (!t) return false;
      QPushButton* last = nullptr;
      for (QPushButton* b : t->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled()) last = b;
      if (model().top_input_layer() == greylamp::LayerId::StoryPages)
        last = t->findChild<QPushButton*>(QStringLiteral("story_page_next"));
      if (!last) return false;
      click(last);
    }
    return model().top_input_layer() == greylamp::LayerId::Game;
  }

  bool reach_game_screen() {
    start_run();
    return read_to_game_screen();
  }
};

}  // namespace greylamp::ui::test
