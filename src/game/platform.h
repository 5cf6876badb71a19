#pragma once
// The one seam between the game and the outside world. The Qt front end provides the
// real one; FakePlatform serves the tests and greylamp-script.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace greylamp {

enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };

struct StereoFrame {
  float left = 0.0f;
  float right = 0.0f;
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
};

// The files of one folder, by bare file name. A platform is one (its data folder) and has
// another (its configuration folder).
class FileFolder {
 public:
  virtual ~FileFolder() = default;

  virtual ReadResult read_text(const std::string& name, std::size_t max_bytes) = 0;
  // Temporary file in the same directory, flush, sync, rename: a crash leaves the old file.
  virtual bool write_text_atomic(const std::string& name, const std::string& text) = 0;
  virtual bool file_exists(const std::string& name) = 0;
  virtual bool rename_file(const std::string& from, const std::string& to) = 0;
  virtual bool remove_file(const std::string& name) = 0;
  // The bare names of the regular files in the folder that start with `prefix`.
  virtual std::vector<std::string> list_files(const std::string& prefix) = 0;
  // An atomic write that first moves the file it replaces to `backup`: the new text is
  // complete on disk before either rename, so a crash leaves the old file, or its backup.
  virtual bool write_text_keeping(const std::string& name, const std::string& backup, const std::string& text);
  // The complete new text write_text_keeping puts beside `name` before its renames: a crash
  // between the two can leave it there, newer than `name`.
  static std::string keeping_temp_name(const std::string& name) { return name + ".new"; }
};

// Its own file calls are the per-user data folder's, where the saves live.
class Platform : public FileFolder {
 public:
  // Clocks.
  virtual std::int64_t unix_seconds() = 0;
  virtual std::int64_t monotonic_usec() = 0;
  std::int64_t monotonic_msec() { return monotonic_usec() / 1000; }

  // Bits from the operating system's entropy, different in every process and on every
  // machine. Never for play: what the run draws comes from the seeded engine below, so a
  // seed replays it; this is for what must never repeat between runs (a run's id).
  virtual std::uint64_t entropy() = 0;

  // The game's one random engine; everything random draws from it so a seed replays a run.
  void seed(std::uint64_t s) { engine_.seed(s); }
  double uniform_real();                                 // [0, 1)
  int uniform_int(int lo, int hi);                       // lo..hi inclusive
  template <class T>
  const T& pick(const std::vector<T>& list) { return list[uniform_int(0, int(list.size()) - 1)]; }

  // The per-user data folder, where the saves live: this platform's own file calls are its.
  virtual FileFolder& data_folder() = 0;
  ReadResult read_text(const std::string& name, std::size_t max_bytes) final {
    return data_folder().read_text(name, max_bytes);
  }
  bool write_text_atomic(const std::string& name, const std::string& text) final {
    return data_folder().write_text_atomic(name, text);
  }
  bool file_exists(const std::string& name) final { return data_folder().file_exists(name); }
  bool rename_file(const std::string& from, const std::string& to) final { return data_folder().rename_file(from, to); }
  bool remove_file(const std::string& name) final { return data_folder().remove_file(name); }
  std::vector<std::string> list_files(const std::string& prefix) final { return data_folder().list_files(prefix); }
  bool write_text_keeping(const std::string& name, const std::string& backup, const std::string& text) final {
    return data_folder().write_text_keeping(name, backup, text);
  }
  // The per-user configuration folder, apart from the data folder: the settings live there,
  // so that losing one never costs the other.
  virtual FileFolder& config_folder() = 0;
  // Whether the game's saves (the run's and the cross-run record's) are kept for a later
  // launch. Every platform the game runs on keeps them; only a stand-in that plays runs by
  // the thousand and never reads one back says no, and the game then takes each save as
  // made without writing it.
  virtual bool keeps_saves() const { return true; }
  // Whether this copy of the game holds its data folder. A copy started on a folder another
  // running copy holds does not: it plays, says so on its menu, and writes nothing there
  // (no save, no record, nothing set aside), so neither copy's progress is written over.
  virtual bool holds_data_folder() const { return true; }

  // Assets, by path relative to the asset folder.
  virtual bool asset_exists(const std::string& path) = 0;

  virtual bool is_mobile() = 0;
  virtual void quit() = 0;

  // Sound: one music track and one ambience stream the game fills with frames. A platform
  // without an audio device takes every call and plays nothing.
  // Reads the track (asset path); false when it cannot be read as one.
  virtual bool load_music(const std::string& path) = 0;
  virtual void play_music() = 0;  // from the beginning
  virtual void set_music_volume_db(double db) = 0;
  // Called whenever the track has played to its end; empty to stop being called.
  virtual void set_music_finished(std::function<void()> handler) = 0;
  virtual void stop_music() = 0;  // stops it and lets the track go
  virtual void start_ambience(int frames_per_second, double buffer_seconds, double volume_db) = 0;
  virtual std::size_t ambience_frames_free() = 0;  // what the stream takes right now
  virtual void push_ambience(const StereoFrame* frames, std::size_t count) = 0;
  virtual void stop_ambience() = 0;  // stops it and lets the stream go
  // Both sources at once.
  virtual void pause_audio() = 0;
  virtual void resume_audio() = 0;

  // Diagnostic output (stderr in the window, collected in tests).
  virtual void warn(const std::string& message) = 0;

 private:
  std::mt19937_64 engine_{1};
};

}  // namespace greylamp
