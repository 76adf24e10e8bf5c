#pragma once
// Bounds that both ends of the room transport check: the server before it stores or
// relays a value, the receiving client again before it applies one. Every cap is at
// least what the garage can produce.
#include <cstddef>
#include <cstdint>

namespace protocol {

// The most PNG bytes a decal may have (4 MiB). The game's own copy is
// platform::painting::kMaxDecalPngBytes in src/platform/painting/decal_limits.h; a test
// on the game side asserts the two are equal.
inline constexpr std::size_t kMaxDecalPngBytes = std::size_t{4} << 20;
// The decal loader's largest side in pixels (platform/painting/png_codec.h).
inline constexpr std::uint32_t kMaxDecalSidePixels = 2048;

// One message, in bytes: a whole decal plus room for the rest of its update.
inline constexpr std::size_t kMaxMessageBytes = kMaxDecalPngBytes + (std::size_t{64} << 10);

// Text lengths in bytes of UTF-8.
inline constexpr std::size_t kMaxNicknameBytes = 64;
inline constexpr std::size_t kMaxPlayerNameBytes = 64;
// Ten characters of up to four bytes: what the garage's plate field takes.
inline constexpr std::size_t kMaxPlateBytes = 40;
inline constexpr std::size_t kMaxChatBytes = 512;
inline constexpr std::size_t kMaxTicketBytes = 4096;
inline constexpr std::size_t kMaxResumeTokenBytes = 64;
inline constexpr std::size_t kMaxPasswordBytes = 64;
inline constexpr std::size_t kMaxRoomPropertyKeyBytes = 32;
inline constexpr std::size_t kMaxRoomPropertyStringBytes = 64;
inline constexpr std::size_t kMaxRoomProperties = 16;
inline constexpr std::size_t kMaxResourcePathBytes = 64;
inline constexpr std::size_t kMaxMethodNameBytes = 32;

// Display names and room names count UTF-16 code units, as the game's name dialogs do.
inline constexpr int kMinNameUnits = 4;
inline constexpr int kMaxNameUnits = 10;

// Seats: the three sizes a room may have; an unset maximum means the largest.
inline constexpr int kRoomSizes[] = {5, 10, 15};
inline constexpr int kDefaultMaxPlayers = 15;

// The one scene a room host may load for the whole room (the game scene).
inline constexpr int kGameSceneIndex = 2;

// Vehicle state: positions are metres from the city's origin, Y up.
inline constexpr float kCityHalfExtentMeters = 20000.0f;
inline constexpr float kMinAltitudeMeters = -500.0f;
inline constexpr float kMaxAltitudeMeters = 5000.0f;
// No vehicle of the catalogue reaches 540 km/h.
inline constexpr float kMaxVehicleSpeedMetersPerSecond = 150.0f;
inline constexpr float kMaxAngularSpeedRadiansPerSecond = 100.0f;
inline constexpr std::int32_t kMaxTrickIndex = 10;

// Garage indices (wheel style, patterns, matcaps, horn, rider parts) and tuning values.
inline constexpr std::int32_t kMaxStyleIndex = 1000;
inline constexpr float kMaxTuningMagnitude = 1000.0f;

// Decoding outside input: the largest container and nesting a message may have.
inline constexpr std::size_t kMaxDecodedArray = 256;
inline constexpr std::size_t kMaxDecodedMap = 64;
inline constexpr std::size_t kMaxDecodedString = 8192;
inline constexpr std::size_t kMaxDecodedDepth = 6;

}  // namespace protocol
