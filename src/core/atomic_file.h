#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core {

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

// Deletes the temporary files an interrupted WriteFileAtomically of `target` left behind.
void RemoveStaleTempFiles(const std::filesystem::path& target);

}  // namespace core
