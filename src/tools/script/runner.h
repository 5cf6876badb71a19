#pragma once
// greylamp-script: plays the game from a script of presses and prints what the screen
// shows. The contract of its commands and snapshot is stable; extend, never rename.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "fake_platform.h"
#include "game_controller.h"

namespace greylamp {

struct RunnerOptions {
  std::uint64_t seed = 1;
  std::filesystem::path data_dir;
  std::filesystem::path config_dir;  // the settings file's folder; empty: the data directory
  std::string language;              // "zh" or "en"; empty: the settings' language, else "zh"
  bool mobile = false;
  bool pretty = false;
};

class ScriptRunner {
 public:
  explicit ScriptRunner(RunnerOptions options);

  // Runs every line of `in`, writing snapshots to `out` and errors to `err`.
  // Returns the exit status: 0 all ran and held, 1 an expect failed, 2 a line cannot run.
  int run(std::istream& in, std::ostream& out, std::ostream& err);

  // One line; the status as above, with the reason in `why`.
  int run_line(const std::string& line, std::ostream& out, std::string& why);

  GameController& game() { return *game_; }
  FakePlatform& platform() { return *platform_; }

  // For a front that shows the game while a script plays it (greylamp --replay). None of
  // them changes what the runner does or prints.
  struct Hooks {
    std::function<void()> before_restart;  // the controller is about to be replaced
    std::function<void()> after_restart;   // game() is the new one, started up
    std::function<void()> after_frame;     // one 1/60 s frame has run
    // A line of the script has run (not the blank and comment lines), with its status.
    std::function<void(long number, const std::string& line, int status)> after_line;
  };
  void set_hooks(Hooks hooks) { hooks_ = std::move(hooks); }

 private:
  void start(bool mobile);
  void frames(long count);
  void wait_seconds(double seconds);
  int press(const std::string& text, std::string& why);
  void dump(const json& sections, std::ostream& out);
  std::string apply_set(const json& fields);  // why a field was refused, or empty
  std::string apply_meta(const json& fields);  // why a key was refused, or empty
  // The ring's and the pad's commands: 0, or 2 with the reason.
  int run_key(const json& name, std::string& why);
  int run_pad(const json& name, std::string& why);
  // The snapshot with the speech said since the last dump that showed it.
  json current_snapshot();
  std::string apply_settings(const json& fields);  // why a key was refused, or empty

  RunnerOptions options_;
  std::unique_ptr<FakePlatform> platform_;
  std::unique_ptr<GameController> game_;
  long frames_total_ = 0;
  // The serial of the first utterance not yet dumped.
  std::uint64_t speech_dumped_ = 0;
  Hooks hooks_;
};

}  // namespace greylamp
