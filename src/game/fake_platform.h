#pragma once
// A platform with a manual clock, a seeded engine and files either in memory or in a
// real directory. Used by the tests and by greylamp-script.

#include <filesystem>
#include <map>
#include <optional>

#include "folder_lock.h"
#include "platform.h"

namespace greylamp {

// Files in a real directory, or in memory when it has none. Every write fails while
// `read_only` says so.
class FakeFolder : public FileFolder {
 public:
  FakeFolder(std::filesystem::path dir, const bool& read_only) : dir_(std::move(dir)), read_only_(&read_only) {}
  ReadResult read_text(const std::string& name, std::size_t max_bytes) override;
  bool write_text_atomic(const std::string& name, const std::string& text) override;
  bool file_exists(const std::string& name) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& name) override;
  std::vector<std::string> list_files(const std::string& prefix) override;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  const bool* read_only_;  // the platform's switch
  std::map<std::string, std::string> memory_;
};

class FakePlatform : public Platform {
 public:
  // An empty directory keeps files in memory. The configuration folder is the data
  // directory unless set_config_dir names another; in memory it is a store of its own.
  explicit FakePlatform(std::filesystem::path data_dir = {}, bool mobile = false);
  // Files the configuration folder writes go here from now on (empty: in memory).
  void set_config_dir(std::filesystem::path dir) { config_ = FakeFolder(std::move(dir), read_only); }
  FileFolder& config_folder() override { return config_; }
  FakeFolder& config() { return config_; }

  std::int64_t unix_seconds() override { return unix_base + clock_usec / 1000000; }
  std::int64_t monotonic_usec() override { return clock_usec; }
  void advance_usec(std::int64_t us) { clock_usec += us; }
  // From the operating system as on the real platform (two drivers started at the same
  // moment of their manual clocks must still tell their runs apart), unless fixed_entropy
  // is set.
  std::uint64_t entropy() override;

  FileFolder& data_folder() override { return data_; }

  bool keeps_saves() const override { return !discards_saves; }
  // Takes the data directory's lock for the life of this platform, as a copy of the game
  // does; false when another process holds it. Files in memory are nobody else's: held.
  // Only the driver asks, so the tests can open one directory as often as they like.
  bool lock_data_folder();
  bool holds_data_folder() const override { return !held_elsewhere_; }

  bool asset_exists(const std::string& path) override;
  bool is_mobile() override { return mobile; }
  void quit() override { quit_requested = true; }
  // Sound: what the game asked of the music and the ambience. The ambience stream drains
  // at its rate on the manual clock while it runs unpaused.
  bool load_music(const std::string& path) override;
  void play_music() override;
  void set_music_volume_db(double db) override { music.volume_db = db; }
  void set_music_finished(std::function<void()> handler) override { music_finished_ = std::move(handler); }
  void stop_music() override;
  void start_ambience(int frames_per_second, double buffer_seconds, double volume_db) override;
  std::size_t ambience_frames_free() override;
  void push_ambience(const StereoFrame* frames, std::size_t count) override;
  void stop_ambience() override;
  void pause_audio() override;
  void resume_audio() override;
  // The track has played to its end. A paused or absent track never gets there: nothing happens.
  void music_ended();
  void warn(const std::string& message) override { warnings.push_back(message); }

  std::int64_t unix_base = 1767225600;
  std::int64_t clock_usec = 0;
  bool mobile = false;
  bool read_only = false;  // every write fails, as on a read-only data directory
  // The game's saves are taken and never written, for players of many runs that never
  // continue one; files written here directly are kept as ever.
  bool discards_saves = false;
  bool quit_requested = false;
  // Every entropy() call gives this: for tests that hold two plays to the same game, ids
  // included.
  std::optional<std::uint64_t> fixed_entropy;
  struct Music {
    std::string file;  // the last track asked for
    bool loaded = false;
    bool playing = false;
    bool paused = false;
    double volume_db = 0.0;
    int starts = 0;  // times played from its beginning
  } music;
  struct Ambience {
    bool running = false;
    bool paused = false;
    double volume_db = 0.0;
    int rate = 0;
    std::size_t capacity = 0;  // frames the buffer holds
    std::size_t queued = 0;    // frames pushed and not yet played
    std::uint64_t frames_generated = 0;
  } ambience;
  std::vector<std::string> warnings;
  std::filesystem::path asset_dir;  // empty: every asset exists

 private:
  FakeFolder data_;
  FakeFolder config_;
  FolderLock lock_;
  bool held_elsewhere_ = false;
  std::function<void()> music_finished_;
  void drain_ambience();
  std::int64_t ambience_clock_usec_ = 0;  // last drained at
  std::int64_t ambience_played_usec_ = 0;
};

}  // namespace greylamp
