#pragma once
// Networked objects are created by resource path, and only vehicles of the catalogue
// may be created: "Vehicles/Motorbikes/<category>/<n>" or "Vehicles/Cars/<category>/<n>".
#include <string_view>

namespace protocol {

// True for a path of the vehicle catalogue's form: a known folder and a 1-based number
// in plain decimal (no sign, no leading zero).
bool IsVehicleResourcePath(std::string_view path);

}  // namespace protocol
