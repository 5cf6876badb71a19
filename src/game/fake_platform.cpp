#include "fake_platform.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace greylamp {

namespace fs = std::filesystem;

FakePlatform::FakePlatform(fs::path data_dir, bool mobile_mode)
    : mobile(mobile_mode), dir_(std::move(data_dir)) {}

ReadResult FakePlatform::read_text(const std::string& name, std::size_t max_bytes) {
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

bool FakePlatform::write_text_atomic(const std::string& name, const std::string& text) {
  if (read_only) return false;
  if (dir_.empty()) {
    memory_[name] = text;
    return true;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const fs::path tmp = dir_ / (name + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) return false;
  }
  fs::rename(tmp, dir_ / name, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool FakePlatform::file_exists(const std::string& name) {
  if (dir_.empty()) return memory_.count(name) > 0;
  std::error_code ec;
  return fs::is_regular_file(dir_ / name, ec);
}

bool FakePlatform::rename_file(const std::string& from, const std::string& to) {
  if (read_only) return false;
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

bool FakePlatform::remove_file(const std::string& name) {
  if (dir_.empty()) return memory_.erase(name) > 0;
  std::error_code ec;
  return fs::remove(dir_ / name, ec);
}

bool FakePlatform::asset_exists(const std::string& path) {
  if (asset_dir.empty()) return true;
  std::error_code ec;
  return fs::exists(asset_dir / path, ec);
}

}  // namespace greylamp
