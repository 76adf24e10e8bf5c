/*
 * Replaces files by writing a temporary neighbour, syncing it, renaming it over the target and
 * syncing the folder, in that order. PendingReplacement owns the temporary file between those
 * steps and deletes it unless the rename succeeded. Reading goes through OpenRegularFile, which
 * ReadWholeFile follows with a copy and MappedFile with a mapping. Failures are reported through
 * an optional error string, and a test hook can inject an errno before chosen steps.
 */
#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace gravelon {
namespace {

// Sits between the target's name and the process id: "save.dat" written by process 4321 gives
// "save.dat.tmp-4321". RemoveStaleTempFiles searches for the same marker, so both must use this
// constant.
constexpr std::string_view kTempMarker = ".tmp-";

using FaultHook = std::function<int(FileStep, const std::filesystem::path&)>;
// Guards the `faultHook` pointer, not the running of the hook.
std::mutex hookMutex;
std::shared_ptr<const FaultHook> faultHook;

// The errno a test wants `step` to fail with, or 0.
int InjectedFault(FileStep step, const std::filesystem::path& path) {
  // Copied under the lock but called outside it: a hook may block for long, and the copy keeps it
  // alive if another thread replaces it meanwhile.
  std::shared_ptr<const FaultHook> hook;
  {
    std::lock_guard lock(hookMutex);
    hook = faultHook;
  }
  return hook ? (*hook)(step, path) : 0;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The error number is a parameter so that the caller reads errno before the formatting here can
// change it.
std::string Describe(std::string_view what, const std::filesystem::path& path, int err) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(err));
}

// Retries when a signal interrupts the open. O_CLOEXEC keeps the descriptor from leaking into
// programs the process starts. `mode` matters only with O_CREAT.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes the pieces in order with as few calls as the kernel allows (a store file is
// thousands of small entries between a few large ones).
bool WriteAll(int fd, std::span<const std::string_view> pieces) {
  // Holds the pieces not yet fully written. It is topped up before each call and never exceeds
  // IOV_MAX, beyond which writev refuses the whole call.
  std::vector<iovec> batch;
  batch.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
  std::size_t next = 0;
  while (next < pieces.size() || !batch.empty()) {
    while (next < pieces.size() && batch.size() < IOV_MAX) {
      const std::string_view piece = pieces[next++];
      // Empty pieces are left out, so a batch that is still empty after filling means nothing
      // remains. The const_cast is needed because iovec has no const form; writev only reads the
      // bytes.
      if (!piece.empty()) batch.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    if (batch.empty()) break;
    ssize_t n = ::writev(fd, batch.data(), static_cast<int>(batch.size()));
    if (n < 0) {
      // An interrupted call wrote nothing, so the unchanged batch is simply sent again. Other
      // errors leave errno for the caller to describe.
      if (errno == EINTR) continue;
      return false;
    }
    // Drops what was written, keeping the rest of a piece written in part.
    auto done = static_cast<std::size_t>(n);
    // With pieces of 10, 5 and 8 bytes and 12 written, the first is dropped, `done` falls to 2,
    // and the second continues 2 bytes in with 3 left.
    std::size_t whole = 0;
    while (whole < batch.size() && done >= batch[whole].iov_len) done -= batch[whole++].iov_len;
    batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(whole));
    if (!batch.empty()) {
      batch.front().iov_base = static_cast<char*>(batch.front().iov_base) + done;
      batch.front().iov_len -= done;
    }
  }
  return true;
}

// Some file systems cannot sync a folder (EINVAL); there the rename is as durable as it gets.
bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
  // fsync needs a descriptor, and a folder can only be opened for reading. O_DIRECTORY makes
  // anything else fail here.
  int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    SetError(error, Describe("cannot open the folder", folder, errno));
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) SetError(error, Describe("cannot flush the folder", folder, errno));
  ::close(fd);
  return ok;
}

const char* FileTypeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

// An open descriptor on a regular file and its size, or -1 with `error`. Opened without
// blocking: a FIFO in the file's place would otherwise wait for a writer forever.
int OpenRegularFile(const std::filesystem::path& path, std::size_t* size, std::string* error) {
  int fd = -1;
  // An injected fault sets errno and leaves `fd` at -1, so it takes the same path as a real
  // failure to open.
  if (int fault = InjectedFault(FileStep::OpenForRead, path))
    errno = fault;
  else
    fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    SetError(error, Describe("cannot open", path, errno));
    return -1;
  }
  struct stat info {};
  // Asks the open descriptor rather than the path, so type and size belong to the very file that
  // will be read, even if the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    SetError(error, Describe("cannot read", path, errno));
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    SetError(error, fmt::format("cannot read {}: it is {}, not a file", path.string(),
                                FileTypeName(info.st_mode)));
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *size = static_cast<std::size_t>(info.st_size);
  return fd;
}

}  // namespace

std::optional<PendingReplacement> PendingReplacement::Write(const std::filesystem::path& target,
                                                            std::string_view bytes,
                                                            std::string* error) {
  return Write(target, std::span<const std::string_view>(&bytes, 1), error);
}

std::optional<PendingReplacement> PendingReplacement::Write(
    const std::filesystem::path& link, std::span<const std::string_view> pieces,
    std::string* error) {
  // Links are followed first because a rename over a link would replace the link itself, not the
  // file it leads to.
  const std::filesystem::path target = FollowLinks(link);
  // Kept in the target's folder because a rename cannot cross file systems. The process id keeps
  // two processes writing the same target apart.
  std::filesystem::path temp = target;
  temp += fmt::format("{}{}", kTempMarker, ::getpid());

  int fd = -1;
  if (int fault = InjectedFault(FileStep::CreateTemp, temp))
    errno = fault;
  else
    fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    SetError(error, Describe("cannot create", temp, errno));
    return std::nullopt;
  }
  // Holds the first failure; empty means success so far. The fsync comes before any rename, since
  // otherwise a crash could leave the target's name on a file whose data never reached the disk.
  std::string why;
  if (int fault = InjectedFault(FileStep::WriteTemp, temp))
    why = Describe("cannot write", temp, fault);
  else if (!WriteAll(fd, pieces))
    why = Describe("cannot write", temp, errno);
  else if (::fsync(fd) != 0)
    why = Describe("cannot flush", temp, errno);
  // Closing can still report a delayed write error, so it counts as a failure, but it does not
  // hide an earlier one.
  if (::close(fd) != 0 && why.empty()) why = Describe("cannot close", temp, errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    SetError(error, std::move(why));
    return std::nullopt;
  }
  // From here the returned object is responsible for deleting the temporary file.
  return PendingReplacement(target, std::move(temp));
}

// A moved-from path has no guaranteed value, so the source is emptied explicitly. Otherwise its
// destructor could delete the file the new object now owns.
PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::exchange(other.temp_, {})) {}

PendingReplacement::~PendingReplacement() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool PendingReplacement::Rename(std::string* error) {
  int fault = InjectedFault(FileStep::Rename, target_);
  // An injected fault short-circuits the test, so the real rename is not attempted.
  if (fault != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    SetError(error, fmt::format("cannot rename {} to {}: {}", temp_.string(), target_.string(),
                                std::strerror(fault != 0 ? fault : errno)));
    return false;  // the destructor removes the temporary file
  }
  // Disarms the destructor: the temporary name no longer exists.
  temp_.clear();
  return true;
}

bool PendingReplacement::SyncFolder(std::string* error) const {
  std::filesystem::path folder = target_.parent_path();
  // A bare name such as "save.dat" has no parent path, and its folder is the current one.
  if (folder.empty()) folder = ".";
  // Qualified because the plain name would find this member function instead of the helper.
  return gravelon::SyncFolder(folder, error);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
  auto pending = PendingReplacement::Write(target, bytes, error);
  // Stops at the first step that fails; `pending` then goes out of scope and removes the temporary
  // file if it was not renamed.
  return pending && pending->Rename(error) && pending->SyncFolder(error);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
  std::size_t size = 0;
  int fd = OpenRegularFile(path, &size, error);
  if (fd < 0) return std::nullopt;
  std::string bytes(size, '\0');
  std::size_t done = 0;
  // A read may return fewer bytes than asked for, so it repeats until the size seen at opening is
  // reached. Bytes appended after that are not picked up.
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, Describe("cannot read", path, errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;  // the file shrank since fstat
    done += static_cast<std::size_t>(n);
  }
  // Cuts off the zero filling left at the end when the file turned out shorter than expected.
  bytes.resize(done);
  ::close(fd);
  return bytes;
}

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::string* error) {
  std::size_t size = 0;
  int fd = OpenRegularFile(path, &size, error);
  if (fd < 0) return std::nullopt;
  // mmap rejects a length of zero, so an empty file becomes a view with no mapping behind it,
  // which the destructor then skips.
  if (size == 0) {
    ::close(fd);
    return MappedFile(nullptr, 0);
  }
  int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;  // one pass of page-table setup instead of a fault per page
#endif
  void* data = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
  // Saved before the close, which may overwrite errno. The mapping itself stays valid once the
  // descriptor is closed.
  int mapError = errno;
  ::close(fd);
  if (data == MAP_FAILED) {
    SetError(error, Describe("cannot map", path, mapError));
    return std::nullopt;
  }
  return MappedFile(data, size);
}

// Emptying the source leaves one owner, so the region is unmapped once.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this check, assigning an object to itself would unmap the view and then keep the dead
  // pointer.
  if (this != &other) {
    if (data_) ::munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(data_, size_);
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit, against link loops
  std::filesystem::path at = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code ec;
    // Looks at the link itself rather than what it leads to. A missing file or a failed lookup
    // does not count as a link, so the path reached so far is returned.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
    std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    // A relative link is resolved from the folder that holds it: "/a/b/link" pointing to "../c"
    // becomes "/a/b/../c".
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

void RemoveStaleTempFiles(const std::filesystem::path& link) {
  const std::filesystem::path target = FollowLinks(link);
  std::error_code ec;
  const std::string prefix = target.filename().string() + std::string(kTempMarker);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // Best effort: a folder that cannot be opened or listed further ends the loop without a report.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with(prefix)) {
      // Kept apart from `ec`, so that one file that cannot be deleted does not stop the loop from
      // reaching the rest.
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

void SetFileFaultHookForTests(FaultHook hook) {
  std::lock_guard lock(hookMutex);
  // An empty hook is stored as a null pointer, which InjectedFault takes as no fault. A call
  // already under way finishes with the old hook.
  faultHook = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
}

}  // namespace gravelon
