#pragma once
// Networked objects are created by resource path, and only vehicles of the catalogue
// may be created: "Vehicles/Motorbikes/<category>/<n>" or "Vehicles/Cars/<category>/<n>".
#include <string_view>

namespace protocol {

// The shop's category folders, as the garage writes them, in the catalogue's category
// order.
inline constexpr std::string_view kVehicleFolders[] = {"Vehicles/Motorbikes/scooter/",
                                                       "Vehicles/Motorbikes/offroad/",
                                                       "Vehicles/Motorbikes/chopper/",
                                                       "Vehicles/Motorbikes/sport/",
                                                       "Vehicles/Cars/classic/",
                                                       "Vehicles/Cars/sport/",
                                                       "Vehicles/Cars/suv/"};

// True for a path of the vehicle catalogue's form: a known folder and a 1-based number
// in plain decimal (no sign, no leading zero).
bool IsVehicleResourcePath(std::string_view path);

}  // namespace protocol
