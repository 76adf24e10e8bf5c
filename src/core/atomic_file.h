#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gravelon {

// Writes `bytes` to a temporary file beside `target` ("<name>.tmp-<pid>"), flushes it to
// disk, renames it over `target` and flushes the folder, so that after a crash at any
// moment `target` holds either its old or its new content. On failure returns false,
// describes why in `error` (when given), leaves `target` untouched and removes the
// temporary file.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error);

// The whole content of a file, read with one read of its size; nullopt (and `error`)
// when it cannot be opened or read.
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

}  // namespace gravelon
