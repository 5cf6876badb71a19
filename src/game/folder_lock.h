#pragma once
// A lock on the data folder for the life of the process that holds it, so two copies of the
// game on one folder never write over each other's progress. It is an advisory lock the
// operating system lets go of when the process ends, however it ends: a copy that crashed
// leaves no stale lock for the next one to second-guess. The window and the driver take the
// same lock, on the same file.

#include <filesystem>

namespace greylamp {

inline constexpr const char* DATA_LOCK_FILE = "greylamp.lock";

class FolderLock {
 public:
  enum class Result {
    Held,           // this process holds the folder
    HeldElsewhere,  // another process does
    Unavailable,    // no lock can be had at all (a read-only folder): nobody holds it
  };

  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Makes the folder when it is missing, then takes the lock without waiting for it.
  Result take(const std::filesystem::path& dir);
  void release();

 private:
  int fd_ = -1;
};

}  // namespace greylamp
