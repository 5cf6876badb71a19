#include "gamepad.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <type_traits>
#include <vector>

namespace greylamp::ui {

namespace {

// SDL is opened when the pad layer starts, after the first paint, not linked: the library and
// the two dozen it brings (sound servers, Wayland, codecs) would otherwise be loaded and
// relocated before the window's first frame. A machine without it plays on without a pad.
struct Sdl {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_PollEvent) PollEvent = nullptr;
  decltype(&SDL_GameControllerOpen) GameControllerOpen = nullptr;
  decltype(&SDL_GameControllerClose) GameControllerClose = nullptr;
  decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick = nullptr;
  decltype(&SDL_GameControllerGetButton) GameControllerGetButton = nullptr;
  decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis = nullptr;
  decltype(&SDL_JoystickInstanceID) JoystickInstanceID = nullptr;
  bool loaded = false;
};

const Sdl& sdl() {
  static const Sdl api = [] {
    Sdl a;
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return a;
    const auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    a.loaded = get(a.SetHint, "SDL_SetHint") && get(a.InitSubSystem, "SDL_InitSubSystem") &&
               get(a.QuitSubSystem, "SDL_QuitSubSystem") && get(a.PollEvent, "SDL_PollEvent") &&
               get(a.GameControllerOpen, "SDL_GameControllerOpen") &&
               get(a.GameControllerClose, "SDL_GameControllerClose") &&
               get(a.GameControllerGetJoystick, "SDL_GameControllerGetJoystick") &&
               get(a.GameControllerGetButton, "SDL_GameControllerGetButton") &&
               get(a.GameControllerGetAxis, "SDL_GameControllerGetAxis") &&
               get(a.JoystickInstanceID, "SDL_JoystickInstanceID");
    return a;
  }();
  return api;
}

}  // namespace

std::optional<int> AutoRepeat::step(int held, std::int64_t now_ms) {
  if (held != held_) {
    held_ = held;
    next_ms_ = now_ms + FIRST_MS;
    if (held < 0) return std::nullopt;
    return held;
  }
  if (held < 0 || now_ms < next_ms_) return std::nullopt;
  // A stalled poll repeats once, not once for every period it missed.
  next_ms_ = now_ms + EVERY_MS;
  return held;
}

namespace {
using Input = Gamepad::Input;
constexpr int NONE = -1;

std::optional<Input> button_input(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Input::A;
    case SDL_CONTROLLER_BUTTON_B: return Input::B;
    case SDL_CONTROLLER_BUTTON_X: return Input::X;
    case SDL_CONTROLLER_BUTTON_Y: return Input::Y;
    case SDL_CONTROLLER_BUTTON_START: return Input::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Input::LB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Input::RB;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Input::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Input::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Input::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Input::Right;
    default: return std::nullopt;
  }
}

bool is_direction(Input in) {
  return in == Input::Up || in == Input::Down || in == Input::Left || in == Input::Right;
}
}  // namespace

Gamepad::Gamepad(std::function<void(Input)> on_input, QObject* parent)
    : QObject(parent), on_input_(std::move(on_input)) {
  if (!sdl().loaded) return;
  // No SDL window ever has the focus: without this a pad would be heard by no one. SDL's
  // signal handlers would turn Ctrl+C into an event nobody reads.
  sdl().SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without it (no SDL, no joystick support in it, no device access) the game plays on
  // without a pad, as it does with none plugged in.
  if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  up_ = true;
  clock_.start();
  timer_.setInterval(POLL_MS);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(clock_.elapsed()); });
  timer_.start();
}

Gamepad::~Gamepad() {
  if (!up_) return;
  for (auto& [id, pad] : pads_) sdl().GameControllerClose(pad);
  sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepad::set_polling(bool on) {
  if (!up_) return;
  if (on) timer_.start();
  else timer_.stop();
}

void Gamepad::add(int device_index) {
  SDL_GameController* pad = sdl().GameControllerOpen(device_index);
  if (!pad) return;
  const int id = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    sdl().GameControllerClose(pad);  // reported twice (at start-up and as plugged in)
    return;
  }
  pads_[id] = pad;
}

void Gamepad::remove(int instance_id) {
  const auto it = pads_.find(instance_id);
  if (it == pads_.end()) return;
  sdl().GameControllerClose(it->second);
  pads_.erase(it);
}

int Gamepad::held_direction() const {
  for (const auto& [id, pad] : pads_) {
    if (sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) return int(Input::Up);
    if (sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) return int(Input::Down);
    if (sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) return int(Input::Left);
    if (sdl().GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) return int(Input::Right);
    // The stick's stronger axis only: a push a little off straight still moves one way.
    const int x = sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (std::abs(x) <= DEAD_ZONE && std::abs(y) <= DEAD_ZONE) continue;
    if (std::abs(y) >= std::abs(x)) return int(y < 0 ? Input::Up : Input::Down);
    return int(x < 0 ? Input::Left : Input::Right);
  }
  return NONE;
}

int Gamepad::held_scroll() const {
  for (const auto& [id, pad] : pads_) {
    const int y = sdl().GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    if (y < -DEAD_ZONE) return int(Input::ScrollUp);
    if (y > DEAD_ZONE) return int(Input::ScrollDown);
  }
  return NONE;
}

void Gamepad::poll(std::int64_t now_ms) {
  if (!up_) return;
  std::vector<Input> pressed;
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED: add(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: remove(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (const auto in = button_input(e.cbutton.button)) {
          if (is_direction(*in)) tapped_ = int(*in);
          else pressed.push_back(*in);
        }
        break;
      default: break;
    }
  }
  // Inputs go out after the events are read: an input may open a screen that takes a while.
  int held = held_direction();
  // A tap too short to be seen held still counts, once.
  const bool tap_only = held == NONE && tapped_ != NONE;
  if (tap_only) held = tapped_;
  tapped_ = NONE;
  std::vector<Input> out;
  if (const auto d = direction_.step(held, now_ms)) out.push_back(Input(*d));
  if (tap_only) direction_.step(NONE, now_ms);
  if (const auto s = scroll_.step(held_scroll(), now_ms)) out.push_back(Input(*s));
  out.insert(out.end(), pressed.begin(), pressed.end());
  for (Input in : out) on_input_(in);
}

}  // namespace greylamp::ui
