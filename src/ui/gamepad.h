#pragma once
// Game controllers through SDL2's game-controller layer, polled from a timer: no SDL window,
// events read while the game's window is in the background, pads plugged in and out at any
// time. What the player does comes out as the window's inputs; a held direction repeats as
// a held key does. Without SDL or a pad nothing comes out and nothing else changes.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

struct _SDL_GameController;

namespace greylamp::ui {

// A held input that repeats: once at once, again after the first delay, then at the rate.
class AutoRepeat {
 public:
  static constexpr std::int64_t FIRST_MS = 400;
  static constexpr std::int64_t EVERY_MS = 120;
  // What is held now (nothing: -1), at this time: the input to send, if any. A new input
  // held starts afresh.
  std::optional<int> step(int held, std::int64_t now_ms);

 private:
  int held_ = -1;
  std::int64_t next_ms_ = 0;
};

class Gamepad : public QObject {
 public:
  enum class Input { Up, Down, Left, Right, A, B, X, Y, Start, LB, RB, ScrollUp, ScrollDown };
  // A stick counts as pushed past this share of its travel.
  static constexpr int DEAD_ZONE = 16000;
  static constexpr int POLL_MS = 16;

  explicit Gamepad(std::function<void(Input)> on_input, QObject* parent = nullptr);
  ~Gamepad() override;

  // SDL's controller layer came up (a pad may or may not be plugged in).
  bool available() const { return up_; }
  std::size_t connected() const { return pads_.size(); }

  // The timer polls on the real clock; a test turns it off and polls on its own.
  void set_polling(bool on);
  void poll(std::int64_t now_ms);

 private:
  void add(int device_index);
  void remove(int instance_id);
  // The direction the pads hold now (the D-pad before the left stick), or -1.
  int held_direction() const;
  int held_scroll() const;

  std::function<void(Input)> on_input_;
  bool up_ = false;
  std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
  QTimer timer_;
  QElapsedTimer clock_;
  AutoRepeat direction_, scroll_;
  int tapped_ = -1;  // a D-pad press and release within one poll
};

}  // namespace greylamp::ui
