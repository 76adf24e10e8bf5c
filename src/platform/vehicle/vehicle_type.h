#pragma once
#include <cstdint>

namespace platform {

// Stored and sent as its number, so the values never change.
enum class VehicleType : std::int32_t { Motorcycle = 0, Car = 1 };

}  // namespace platform
