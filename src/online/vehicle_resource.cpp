/*
 * Resolves a vehicle's resource path to its catalogue entry, accepting one spelling per entry: a
 * known folder followed by a plain number.
 */
#include "online/vehicle_resource.h"

#include <charconv>
#include <iterator>

#include "protocol/resource_path.h"

namespace gravelon {

// The network's folder list is the catalogue's, category for category.
static_assert(static_cast<int>(std::size(protocol::kVehicleFolders)) ==
              VehicleList::kCategoryCount);

VehicleProperties* CatalogueEntryForPath(VehicleList& list, const std::string& path) {
  for (int type = 0; type < VehicleList::kCategoryCount; ++type) {
    const std::string_view folder = protocol::kVehicleFolders[type];
    // The path must be longer than the folder, so digits[0] below exists.
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) continue;
    const std::string_view digits = std::string_view(path).substr(folder.size());
    // At most four characters keeps the number small, and refusing a leading zero stops "01" from
    // naming the same entry as "1".
    if (digits.size() > 4 || digits[0] == '0') return nullptr;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Parsing must use up the whole rest, so "12x" is refused.
    if (error != std::errc() || end != digits.data() + digits.size()) return nullptr;
    std::vector<VehicleProperties*>* entries = list.Category(type);
    if (!entries || number < 1 || number > static_cast<int>(entries->size())) return nullptr;
    return (*entries)[number - 1];
  }
  return nullptr;
}

}  // namespace gravelon
