#pragma once
// A platform with a manual clock, a seeded engine and files either in memory or in a
// real directory. Used by the tests and by greylamp-script.

#include <filesystem>
#include <map>

#include "platform.h"

namespace greylamp {

class FakePlatform : public Platform {
 public:
  // An empty directory keeps files in memory.
  explicit FakePlatform(std::filesystem::path data_dir = {}, bool mobile = false);

  std::int64_t unix_seconds() override { return unix_base + clock_usec / 1000000; }
  std::int64_t monotonic_usec() override { return clock_usec; }
  void advance_usec(std::int64_t us) { clock_usec += us; }

  ReadResult read_text(const std::string& name, std::size_t max_bytes) override;
  bool write_text_atomic(const std::string& name, const std::string& text) override;
  bool file_exists(const std::string& name) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& name);

  bool asset_exists(const std::string& path) override;
  bool is_mobile() override { return mobile; }
  void quit() override { quit_requested = true; }
  void set_music_volume_db(double db) override { music_db = db; }
  void pause_audio() override { audio_paused = true; }
  void resume_audio() override { audio_paused = false; }
  void warn(const std::string& message) override { warnings.push_back(message); }

  std::int64_t unix_base = 1767225600;
  std::int64_t clock_usec = 0;
  bool mobile = false;
  bool read_only = false;  // every write fails, as on a read-only data directory
  bool quit_requested = false;
  bool audio_paused = false;
  double music_db = 0.0;
  std::vector<std::string> warnings;
  std::filesystem::path asset_dir;  // empty: every asset exists

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::string> memory_;
};

}  // namespace greylamp
