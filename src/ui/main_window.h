#pragma once
// The game's window: one root covering the window with a widget per layer of the screen
// model, stacked in the model's order. A frame timer ticks the controller; after every
// frame and every input the layers whose revision moved are drawn again. Keys are turned
// into presses of the buttons the model offers, or into the controller's key calls.

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "game_controller.h"
#include "gamepad.h"
#include "layer_widget.h"
#include "pictures.h"
#include "speech.h"

namespace greylamp::ui {

class MainWindow : public QWidget {
 public:
  // Pictures are looked up through `assets`; without one, in the folder the real platform
  // would use.
  explicit MainWindow(greylamp::GameController& controller, AssetResolver assets = {},
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // One frame: the controller's tick, then a redraw of what changed.
  void frame();
  // Redraws the layers whose revision moved since they were last drawn.
  void sync();
  // Runs every fade, pop and slide to its end, for a still picture of the screen as it
  // settles; what the game's clock times (the toast) stays as it is now.
  void finish_motion();
  // Off, the window never ticks the controller itself: someone else runs its frames (a
  // replay on a virtual clock) and calls sync().
  void set_frame_timer(bool on);
  // What the window does while the menu waits for the first click, done now: every layer
  // built and the picture sheets read (handed over at the event loop's next turn).
  void settle_in();

  // Built on first use if it is not yet.
  LayerWidget* layer(greylamp::LayerId id);
  template <class T>
  T* layer_as(greylamp::LayerId id) {
    return static_cast<T*>(layer(id));
  }

  // Clicks the button with this label on the topmost layer that takes input, as the
  // player would. For screenshots of a given screen; false when there is no such button.
  bool click_label(const QString& label);
  // F11: full screen or back, and the settings told so that they agree with the window.
  void toggle_fullscreen();

  // The player's display settings: text size, reduced motion, full screen. Applied from the
  // model whenever its view moves; a test may hand one in itself.
  void apply_view(const greylamp::ViewSettings& view);
  // On the desktop: the window's size and place are written to the settings a moment after
  // it is moved or resized, and as it closes.
  void remember_place(bool on);

  // While the player plays with the keyboard, every layer that comes to the top puts the
  // focus on its default button (or where it was left); a mouse press ends it.
  bool keyboard_mode() const { return keyboard_; }
  void set_keyboard_mode(bool on);

  // The game controllers, started on first use (the window starts them once it is shown).
  Gamepad* gamepad();
  // Reading aloud through this engine instead of Qt's: before it is first turned on.
  void set_speech_engine(SpeechEngineFactory factory);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_press(greylamp::LayerId id, const greylamp::Button& button);
  void after_input();
  LayerWidget* top_input_widget();
  LayerWidget* build_layer(greylamp::LayerId id);
  // A layer as the model has it now, and its revision noted.
  void draw(greylamp::LayerId id);
  // Every visible layer's motion at this time.
  void frame_layers(std::int64_t now_ms);
  // The lowest visible layer that moves on its own; LAYER_COUNT when none does.
  std::size_t lowest_moving() const;
  // Tells the layers above `changed` that what lies beneath them has changed.
  void refresh_beneath(std::size_t changed);
  // A layer shown this frame over a picture of the screen takes it from the frame.
  void settle_openings();
  std::size_t handed_over_still() const;
  // Tells each shown layer whether only the backdrop lies beneath it.
  void mark_over_night();
  void build_rest();
  void read_sheets_ahead();
  // The hidden layers from this one on warmed up, one a turn of the event loop.
  void warm_up_from(std::size_t from);
  // The first morning's day screen and chapter page drawn once out of sight, a band a turn
  // of the event loop (see first_morning_screen): their words' glyphs, boxes and pictures
  // are then made before the press that shows them. Each layer is refilled from the real
  // model after it; a layer the game shows meanwhile ends it.
  void rehearse_first_morning();
  void rehearse_next();
  void end_rehearsal();
  void keep_focus_on_top();
  bool handle_key(QKeyEvent* event);
  QPushButton* focused_button();
  void focus_button(QPushButton* button);
  void step_focus(bool next);
  void move_focus(int dx, int dy);
  void pick_choice(int n);
  void scroll_page(int direction);
  // A pad's input, as the key it stands for.
  void pad_input(Gamepad::Input input);
  void send_key(Qt::Key key);
  // The core's ring kept on the button the window's focus is on, and the other way round
  // when the core moved it.
  void tell_core_focus(QPushButton* button);
  void follow_core_focus();
  void set_fullscreen(bool on);
  // Every built layer styled and laid out again for a new text size, and refilled.
  void restyle_layers();
  void place_moved();
  void write_place();

  greylamp::GameController& controller_;
  PictureCache pictures_;
  QWidget* root_;
  std::array<LayerWidget*, greylamp::LAYER_COUNT> layers_{};
  std::array<std::uint64_t, greylamp::LAYER_COUNT> drawn_revision_{};
  QTimer frame_timer_;
  bool sheets_asked_ = false;
  bool rehearsed_ = false;
  bool settled_ = false;  // settle_in has done at once what the waiting menu does
  std::deque<std::function<void()>> rehearsal_;
  std::int64_t last_frame_usec_ = -1;
  LayerWidget* focused_top_ = nullptr;  // the layer the focus was last settled on
  std::uint64_t focused_page_ = 0;      // and the content it showed then
  // The button each layer had the keyboard on when another came over it.
  std::array<QPointer<QPushButton>, greylamp::LAYER_COUNT> left_focus_{};
  bool keyboard_ = false;
  bool rest_scheduled_ = false;
  bool suspended_ = false;
  std::size_t quiet_close_ = greylamp::LAYER_COUNT;  // closed this frame for its picture's sake
  std::unique_ptr<Gamepad> pad_;
  std::unique_ptr<Speech> speech_;
  std::uint64_t core_focus_seen_ = 0;  // the core ring's revision the window last matched
  std::uint64_t applied_view_ = ~std::uint64_t(0);    // the model's view revision last applied
  bool remember_place_ = false;
  QTimer place_timer_;  // a drag or a resize is written once it rests
};

}  // namespace greylamp::ui
