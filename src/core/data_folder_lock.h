#pragma once
// One running game per data folder. Two games on one folder overwrite each other's saves,
// and each one's start-up clean-up deletes the other's half-written temporary files, so a
// game holds an exclusive lock (flock) on "gravelon.lock" in its data folder for as long
// as it runs. The kernel drops the lock when the process ends, however it ends.
#include <filesystem>
#include <optional>
#include <string>

namespace gravelon {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "gravelon.lock";

  // Takes the lock on `folder` (created when missing). nullopt, and a message for the
  // player in `error`, when another game holds it (`*heldElsewhere` set) or the lock file
  // cannot be opened (a read-only folder: the game may then run without the lock).
  static std::optional<DataFolderLock> Take(const std::filesystem::path& folder, std::string* error,
                                            bool* heldElsewhere = nullptr);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  ~DataFolderLock();  // releases the lock

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace gravelon
