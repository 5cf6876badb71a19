#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace greylamp {

FolderLock::Result FolderLock::take(const std::filesystem::path& dir) {
  release();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / DATA_LOCK_FILE;
  // The lock file is only ever locked, never written; a link planted in its place is not
  // followed. In a read-only folder an existing lock file can still be locked read-only.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Result::Unavailable;
  // flock belongs to the open file, not to the process: a second open in one process is
  // refused as a second process would be, and the lock ends with the last descriptor.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    return why == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Held;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // lets the lock go
  fd_ = -1;
}

}  // namespace greylamp
