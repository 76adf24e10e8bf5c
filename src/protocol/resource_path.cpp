/*
 * Accepts a path only if it is a known vehicle folder followed directly by a number of one to
 * three digits.
 */
#include "protocol/resource_path.h"

#include "protocol/limits.h"

namespace protocol {
namespace {

// A catalogue list never holds a thousand vehicles.
constexpr std::size_t kMaxIndexDigits = 3;

// "1" and "120" pass; "", "0", "007" and "1000" do not.
bool PlainPositiveNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxIndexDigits || digits.front() == '0') return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool IsVehicleResourcePath(std::string_view path) {
  if (path.size() > kMaxResourcePathBytes) return false;
  for (std::string_view folder : kVehicleFolders) {
    // substr shortens rather than throws when the path is shorter than the folder, so such a path
    // just fails to match.
    if (path.substr(0, folder.size()) == folder)
      return PlainPositiveNumber(path.substr(folder.size()));
  }
  return false;
}

}  // namespace protocol
