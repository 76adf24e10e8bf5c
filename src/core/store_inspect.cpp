#include "core/store_inspect.h"

#include <ostream>

#include "core/atomic_file.h"
#include "core/store_file.h"

namespace gravelon {
namespace {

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

int StoreCheckCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto decoded = Load(file, err);
  if (!decoded) return 1;
  out << "ok: " << decoded->values.size() << " keys\n";
  return 0;
}

}  // namespace gravelon
