#pragma once
// Commands that show what a profile or device store file holds, for players' bug
// reports and for scripts. Both accept either kind of file.
#include <filesystem>
#include <iosfwd>

namespace gravelon {

// Prints "key<TAB>type<TAB>value" per key, sorted by key, values as FormatValue writes
// them (keys escaped the same way, without quotes). 0, or 1 with the reason on `err`.
int StoreDumpCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Prints "ok: KIND file, N keys" and answers 0 when the file is intact. When the file's
// name is one the game opens ("user.bin", "game.bin", "device.prefs"), it must also be
// of the kind the game reads under that name ("; the game accepts it as NAME" follows).
// Else 1 with the reason on `err`.
int StoreCheckCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace gravelon
