#pragma once
// Players of whole runs for the headless game: each looks at the screen model and the run,
// decides, and changes the game only as a person at the window would, by pressing the
// buttons the top layer shows, pressing keys and letting the clock run. The soak and the
// simulator share them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "actions/actions.h"
#include "fake_platform.h"
#include "game_controller.h"

namespace greylamp::players {

enum class Policy : std::uint8_t { Random, Tunnel, Disguise, Waste, Ransom, Alliance, Careful };

struct PolicyInfo {
  Policy policy;
  std::string_view name;  // on the command line and in the figures
  std::string_view plan;  // the escape plan it locks on the board; empty: none chosen ahead
};

inline constexpr std::array<PolicyInfo, 7> POLICIES{{
    {Policy::Random, "random", ""},
    {Policy::Tunnel, "tunnel", "tunnel"},
    {Policy::Disguise, "disguise", "disguise"},
    {Policy::Waste, "waste", "waste"},
    {Policy::Ransom, "ransom", "ransom"},
    {Policy::Alliance, "alliance", "alliance"},
    {Policy::Careful, "careful", ""},
}};

const PolicyInfo& policy_info(Policy policy);
std::optional<Policy> find_policy(std::string_view name);
// The purposeful player that works this plan; nullopt for a plan the board does not know.
std::optional<Policy> policy_for_plan(std::string_view plan);

// Stamina the purposeful player expects an action to take, read from the action's row (for
// the day's work, from the cheapest order the craft allows).
int stamina_cost(const RunState& run, const MetaProgress& meta, const ActionInfo& action);

// Endings that come from carrying a plan out.
bool is_escape_ending(std::string_view ending);

// A fake platform that may lack a sound device: the ambience stream then never starts, so
// nothing is synthesised for it, as on a machine without one.
class TablePlatform : public FakePlatform {
 public:
  TablePlatform(bool mobile, bool sound) : FakePlatform({}, mobile), sound_device(sound) {}
  void start_ambience(int frames_per_second, double buffer_seconds, double volume_db) override {
    if (sound_device) FakePlatform::start_ambience(frames_per_second, buffer_seconds, volume_db);
  }
  bool sound_device = true;
};

// The game on the table: a platform with a manual clock and files in memory, and the
// controller over it, started as the program starts.
class Table {
 public:
  // `profile`: the cross-run record the program finds on disk when it starts, if any.
  explicit Table(bool mobile = false, const MetaProgress* profile = nullptr, bool sound = true);
  // The same record as its file holds it, for many tables started from one record.
  struct ProfileText {
    std::string_view text;
  };
  Table(bool mobile, ProfileText profile, bool sound);
  TablePlatform platform;
  std::unique_ptr<GameController> game;

  // The program quits and starts again; its files stay.
  void restart();
  // Frames of the window at 60 Hz, as a person who only watches.
  void frames(int n);
  // Lets the clock run just until the top layer takes input again (the modal's input lock).
  void wait_for_input();
  std::optional<LayerId> top() const { return game->screen().top_input_layer(); }
  // The top layer's buttons that take a press now, in screen order.
  std::vector<Button> enabled_buttons() const;
  // The ending's title once the ending screen shows, else empty.
  std::string ending_title() const;
};

// What a random move was, for whoever watches the player.
enum class RandomMove : std::uint8_t { Press, Wait, Dialogue, Key, Back, PauseResume, SaveCheck, Restart };

// Presses whatever the top layer offers, waits, reads on, pauses, restarts. A save check is
// left to the caller: the player only says that it is time for one. Kept to the run, it
// only presses, reads on and waits out input locks, and never opens the pause menu: a
// run's worth of random choices, at the speed of the rules.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed, bool kept_to_the_run = false)
      : dice_(seed ^ 0x9e3779b97f4a7c15ULL), in_run_(kept_to_the_run) {}
  struct Result {
    RandomMove move = RandomMove::Wait;
    bool started_run = false;  // the press began a run
  };
  Result move(Table& table);
  int roll(int n) { return int(dice_() % std::uint64_t(n)); }
  // From the main menu, a run of this difficulty (or the first open one) is started.
  std::string difficulty = "生存";

 private:
  Result move_in_run(Table& table);
  std::mt19937_64 dice_;
  bool in_run_ = false;
};

// What a purposeful player saw of one night's patrol.
struct NightRecord {
  int day = 0;
  int risk = 0;
  int score = 0;  // of the way chosen
  bool failed = false;
};

// What a purposeful player writes down as it plays, for the figures.
struct Journal {
  struct Morning {
    int day = 0;
    int coins = 0;
    std::array<int, 7> stats{};
  };
  std::vector<Morning> mornings;  // the first look at the game screen each day
  std::vector<NightRecord> nights;
  std::string plan;  // locked on the board, empty until then
  // The requirement of the plan carried out that came true last, and the day it did.
  std::string last_requirement;
  int last_requirement_day = 0;
  int ransom_day = 0;  // the day the coins first reached the ransom, 0: never
  std::uint64_t moves = 0;
  std::uint64_t fallbacks = 0;  // times it found itself going nowhere and pressed at random
};

struct PlayerOptions {
  Policy policy = Policy::Tunnel;
  std::string difficulty = "生存";  // the first open one of these is taken when it is locked
  std::uint64_t seed = 1;            // for the presses made at random when stuck
};

// Locks a plan on the board (or, carefully, the first that is ready) and works it: the
// day's work, the actions, talks and purchases the plan needs, the route events, the
// patrol, then the escape at the gate and its three stages; all the while it eats, rests
// and heals so that the run lasts.
class PurposefulPlayer {
 public:
  explicit PurposefulPlayer(const PlayerOptions& options);
  ~PurposefulPlayer();
  PurposefulPlayer(const PurposefulPlayer&) = delete;
  PurposefulPlayer& operator=(const PurposefulPlayer&) = delete;

  // One press (or one wait for the input lock). From the main menu it starts a run.
  void move(Table& table);
  // Forget the run: a new one starts from the menu with the next move.
  void reset(const PlayerOptions& options);
  const Journal& journal() const;
  const PlayerOptions& options() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace greylamp::players
