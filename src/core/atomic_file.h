#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gravelon {

// Writes `bytes` to a temporary file beside `target` ("<name>.tmp-<pid>"), flushes it to
// disk, renames it over `target` and flushes the folder, so that after a crash at any
// moment `target` holds either its old or its new content. On failure returns false,
// describes why in `error` (when given), leaves `target` untouched and removes the
// temporary file. When `target` is a symbolic link, the file it leads to is replaced
// (the temporary file sits beside that one) and the link stays.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error);

// WriteFileAtomically in its three steps, for a writer that must be able to give up
// between them: a temporary file beside `target`, fully written and flushed to disk,
// that replaces `target` in one rename. Dropped before Rename, it removes its temporary
// file and `target` is untouched.
class PendingReplacement {
 public:
  // nullopt (and `error`) when the temporary file cannot be created, written or flushed.
  // `target` may be a symbolic link: see WriteFileAtomically.
  static std::optional<PendingReplacement> Write(const std::filesystem::path& target,
                                                 std::string_view bytes, std::string* error);
  // The same with the bytes in pieces, written one after the other as if joined.
  static std::optional<PendingReplacement> Write(const std::filesystem::path& target,
                                                 std::span<const std::string_view> pieces,
                                                 std::string* error);
  PendingReplacement(PendingReplacement&& other) noexcept;
  PendingReplacement& operator=(PendingReplacement&&) = delete;
  ~PendingReplacement();

  // Renames the temporary file over the target: from here on a reader finds the new bytes.
  bool Rename(std::string* error);
  // Flushes the target's folder, so that the rename survives a crash. After Rename.
  bool SyncFolder(std::string* error) const;

 private:
  PendingReplacement(std::filesystem::path target, std::filesystem::path temp)
      : target_(std::move(target)), temp_(std::move(temp)) {}
  std::filesystem::path target_, temp_;  // temp_ empty once renamed or moved from
};

// The whole content of a file, read with one read of its size; nullopt (and `error`)
// when it cannot be opened or read, or is not a regular file (a FIFO, a folder...:
// those are refused without blocking).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error);

// A read-only view of a whole file, mapped rather than copied (opening a profile reads
// tens of megabytes). The view lives as long as the object; the file must not be
// truncated meanwhile, which WriteFileAtomically never does: it replaces files by rename.
class MappedFile {
 public:
  static std::optional<MappedFile> Open(const std::filesystem::path& path, std::string* error);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// Deletes the temporary files an interrupted WriteFileAtomically of `target` left behind.
void RemoveStaleTempFiles(const std::filesystem::path& target);

// Where `path` leads once every symbolic link on its last component is followed (a link
// to a missing file gives the missing file); `path` itself when it is no link.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Test seam for faults a test cannot make for real (a full disk; an unreadable file when
// tests run as root): the hook is asked before each step below with the path it works
// on, from whichever thread runs it, and a non-zero answer is the errno the step then
// fails with. At OpenForRead, CreateTemp and WriteTemp it may also block, to hold a
// background write there (a writer may hold its lock around Rename). Empty: none.
enum class FileStep { OpenForRead, CreateTemp, WriteTemp, Rename };
void SetFileFaultHookForTests(std::function<int(FileStep, const std::filesystem::path&)> hook);

}  // namespace gravelon
