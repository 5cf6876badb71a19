#include "fake_platform.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace greylamp {

std::uint64_t FakePlatform::entropy() {
  if (fixed_entropy) return *fixed_entropy;
  std::random_device os;
  return (std::uint64_t(os()) << 32) ^ std::uint64_t(os());
}

namespace fs = std::filesystem;

FakePlatform::FakePlatform(fs::path data_dir, bool mobile_mode)
    : mobile(mobile_mode), data_(data_dir, read_only), config_(data_dir, read_only) {}

ReadResult FakeFolder::read_text(const std::string& name, std::size_t max_bytes) {
  if (dir_.empty()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) return {ReadStatus::Missing, {}};
    if (it->second.size() > max_bytes) return {ReadStatus::TooLarge, {}};
    return {ReadStatus::Ok, it->second};
  }
  std::error_code ec;
  const fs::path p = dir_ / name;
  if (!fs::exists(p, ec)) return {ReadStatus::Missing, {}};
  const auto size = fs::file_size(p, ec);
  if (ec) return {ReadStatus::Unreadable, {}};
  if (size > max_bytes) return {ReadStatus::TooLarge, {}};
  std::ifstream in(p, std::ios::binary);
  if (!in) return {ReadStatus::Unreadable, {}};
  std::ostringstream ss;
  ss << in.rdbuf();
  return {ReadStatus::Ok, ss.str()};
}

namespace {

// Writes `text` to a file made new at `path`. Whatever already has the name (a leftover of a
// crash, or a link planted to point outside the folder) is unlinked, never followed, and the
// file is created exclusively, so a link planted again in between makes the write fail
// rather than reach its target. A file that cannot be written whole is removed again: a
// failed write (a full disk) leaves nothing behind.
bool write_new_file(const fs::path& path, const std::string& text) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += std::size_t(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      ok = false;
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

}  // namespace

bool FakeFolder::write_text_atomic(const std::string& name, const std::string& text) {
  if (*read_only_) return false;
  if (dir_.empty()) {
    memory_[name] = text;
    return true;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const fs::path tmp = dir_ / (name + ".tmp");
  if (!write_new_file(tmp, text)) return false;
  // rename replaces a link at the name itself, never what it points to.
  fs::rename(tmp, dir_ / name, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool FakePlatform::lock_data_folder() {
  if (data_.dir().empty()) return true;
  held_elsewhere_ = lock_.take(data_.dir()) == FolderLock::Result::HeldElsewhere;
  return !held_elsewhere_;
}

bool FakeFolder::file_exists(const std::string& name) {
  if (dir_.empty()) return memory_.count(name) > 0;
  std::error_code ec;
  // A link in a file's place is not the game's file: it is replaced by a write, never kept.
  return fs::is_regular_file(fs::symlink_status(dir_ / name, ec));
}

bool FakeFolder::rename_file(const std::string& from, const std::string& to) {
  if (*read_only_) return false;
  if (dir_.empty()) {
    auto it = memory_.find(from);
    if (it == memory_.end()) return false;
    memory_[to] = std::move(it->second);
    memory_.erase(from);
    return true;
  }
  std::error_code ec;
  fs::rename(dir_ / from, dir_ / to, ec);
  return !ec;
}

bool FakeFolder::remove_file(const std::string& name) {
  if (dir_.empty()) return memory_.erase(name) > 0;
  std::error_code ec;
  return fs::remove(dir_ / name, ec);
}

std::vector<std::string> FakeFolder::list_files(const std::string& prefix) {
  std::vector<std::string> out;
  const auto take = [&](const std::string& n) {
    if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
  };
  if (dir_.empty()) {
    for (const auto& [n, text] : memory_) take(n);
    return out;
  }
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) take(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool FakePlatform::asset_exists(const std::string& path) {
  if (asset_dir.empty()) return true;
  std::error_code ec;
  return fs::exists(asset_dir / path, ec);
}

bool FakePlatform::load_music(const std::string& path) {
  music = Music{path, false, false, false, music.volume_db, music.starts};
  if (!asset_dir.empty()) {
    // A track that is not even a wave file cannot be read, as on a real device.
    std::ifstream in(asset_dir / path, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head) || std::string(head, 4) != "RIFF" || std::string(head + 8, 4) != "WAVE")
      return false;
  }
  music.loaded = true;
  return true;
}

void FakePlatform::play_music() {
  if (!music.loaded) return;
  music.playing = true;
  ++music.starts;
}

void FakePlatform::stop_music() {
  music.playing = false;
  music.paused = false;
  music.loaded = false;
}

void FakePlatform::music_ended() {
  if (!music.playing || music.paused) return;
  music.playing = false;
  if (music_finished_) music_finished_();
}

void FakePlatform::drain_ambience() {
  const std::int64_t now = clock_usec;
  if (ambience.running && !ambience.paused && ambience.rate > 0) {
    const auto due = [&](std::int64_t usec) { return usec * ambience.rate / 1000000; };
    const std::int64_t before = due(ambience_played_usec_);
    ambience_played_usec_ += now - ambience_clock_usec_;
    const auto played = std::size_t(due(ambience_played_usec_) - before);
    ambience.queued = played >= ambience.queued ? 0 : ambience.queued - played;
  }
  ambience_clock_usec_ = now;
}

void FakePlatform::start_ambience(int frames_per_second, double buffer_seconds, double volume_db) {
  ambience = Ambience{};
  ambience.running = true;
  ambience.rate = frames_per_second;
  ambience.volume_db = volume_db;
  ambience.capacity = std::size_t(frames_per_second * buffer_seconds + 0.5);
  ambience_clock_usec_ = clock_usec;
  ambience_played_usec_ = 0;
}

std::size_t FakePlatform::ambience_frames_free() {
  if (!ambience.running) return 0;
  drain_ambience();
  return ambience.capacity - ambience.queued;
}

void FakePlatform::push_ambience(const StereoFrame*, std::size_t count) {
  if (!ambience.running || count == 0) return;
  drain_ambience();
  // A stream takes no more than it has room for; the rest is lost, as on a real one.
  const std::size_t taken = std::min(count, ambience.capacity - ambience.queued);
  ambience.queued += taken;
  ambience.frames_generated += count;
}

void FakePlatform::stop_ambience() {
  ambience.running = false;
  ambience.paused = false;
  ambience.queued = 0;
}

void FakePlatform::pause_audio() {
  drain_ambience();
  if (music.loaded) music.paused = true;
  if (ambience.running) ambience.paused = true;
}

void FakePlatform::resume_audio() {
  drain_ambience();
  music.paused = false;
  ambience.paused = false;
}

}  // namespace greylamp
