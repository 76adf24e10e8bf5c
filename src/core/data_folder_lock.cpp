/*
 * Turns an flock on a file in the data folder into an object whose lifetime is the lock's. Take
 * creates the folder, opens the file and tries the lock without waiting; success hands the open
 * descriptor to the object, and failure leaves no descriptor open. From then on the descriptor
 * moves with the object, -1 marking one that holds nothing.
 */
#include "core/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace gravelon {

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                                   std::string* error, bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  int fd;
  // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would hold
  // the lock on after the game has ended.
  do fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (error)
      *error = fmt::format("cannot open {}: {}; running without the lock", file.string(),
                           std::strerror(errno));
    return std::nullopt;
  }
  int locked;
  do locked = ::flock(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved before close, which may itself change errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      if (heldElsewhere) *heldElsewhere = true;
      if (error)
        *error =
            fmt::format("the game is already running with the data folder {}", folder.string());
    } else if (error) {
      *error = fmt::format("cannot lock {}: {}; running without the lock", file.string(),
                           std::strerror(why));
    }
    return std::nullopt;
  }
  return DataFolderLock(fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Releases the lock held so far before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gravelon
