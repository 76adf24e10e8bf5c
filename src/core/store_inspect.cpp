/*
 * Decodes a store file without saying which kind it should be, then either prints its entries or
 * checks its kind against its name. Both commands share one loading step that reports failures on
 * the error stream, and turn a failed load into exit code 1.
 */
#include "core/store_inspect.h"

#include <ostream>

#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/store_file.h"

namespace gravelon {
namespace {

// Read errors are printed as they come, while decode errors get the path put in front.
std::optional<DecodedStore> Load(const std::filesystem::path& file, std::ostream& err) {
  std::string error;
  auto bytes = ReadWholeFile(file, &error);
  if (!bytes) {
    err << error << '\n';
    return std::nullopt;
  }
  DecodedStore decoded = DecodeStore(*bytes);
  if (!decoded.ok) {
    err << file.string() << ": " << decoded.error << '\n';
    return std::nullopt;
  }
  return decoded;
}

}  // namespace

int StoreDumpCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto decoded = Load(file, err);
  if (!decoded) return 1;
  for (const auto& [key, value] : decoded->values)
    out << EscapeText(key) << '\t' << TypeName(value) << '\t' << FormatValue(value) << '\n';
  return 0;
}

std::optional<StoreKind> KindTheGameExpects(const std::filesystem::path& file) {
  // Only the last path component counts, compared exactly: "saves/user.bin" is a profile,
  // "user.bin.bak" has no expected kind.
  const std::string name = file.filename().string();
  if (name == "user.bin" || name == "game.bin") return StoreKind::Profile;
  if (name == DeviceStore::kFileName) return StoreKind::Device;
  return std::nullopt;
}

int StoreCheckCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto decoded = Load(file, err);
  if (!decoded) return 1;
  const std::string_view kind = StoreKindName(decoded->kind);
  const std::size_t keys = decoded->values.size();
  const std::string name = file.filename().string();
  const auto expected = KindTheGameExpects(file);
  // An intact file can still fail here: device data named "game.bin" decodes, yet returns 1. Under
  // an unlisted name either kind passes.
  if (expected && *expected != decoded->kind) {
    err << file.string() << ": a " << kind << " file (" << keys << " keys), but the game reads "
        << name << " as a " << StoreKindName(*expected)
        << " file: it would set this one aside as damaged and start empty\n";
    return 1;
  }
  out << "ok: " << kind << " file, " << keys << " keys";
  if (expected) out << "; the game accepts it as " << name;
  out << '\n';
  return 0;
}

}  // namespace gravelon
