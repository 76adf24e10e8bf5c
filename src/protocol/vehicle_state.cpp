/*
 * Decides whether a vehicle's reported numbers could be real. IsPlausible builds on
 * IsPlausiblePlacement, so creation and later updates share the same bounds for position and
 * rotation.
 */
#include "protocol/vehicle_state.h"

#include <cmath>

#include "protocol/limits.h"

namespace protocol {
namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Squaring a huge finite component can overflow to infinity, which then fails the `<=` limits in
// IsPlausible.
float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
bool InUnitRange(float v) { return std::isfinite(v) && v >= -1.0f && v <= 1.0f; }

bool InCity(const Vec3& p) {
  return Finite(p) && std::fabs(p.x) <= kCityHalfExtentMeters &&
         std::fabs(p.z) <= kCityHalfExtentMeters && p.y >= kMinAltitudeMeters &&
         p.y <= kMaxAltitudeMeters;
}

// Senders normalise; the slack allows for float rounding and a little drift.
bool UnitQuaternion(const Quat& q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
    return false;
  // This is the squared length, so lengths from about 0.95 to 1.05 pass. An all-zero quaternion
  // gives 0 and is refused.
  const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return norm > 0.9f && norm < 1.1f;
}

}  // namespace

bool IsPlausiblePlacement(const Vec3& position, const Quat& rotation) {
  return InCity(position) && UnitQuaternion(rotation);
}

bool IsPlausible(const VehicleState& s) {
  return IsPlausiblePlacement(s.position, s.rotation) && Finite(s.velocity) &&
         Length(s.velocity) <= kMaxVehicleSpeedMetersPerSecond && Finite(s.angularVelocity) &&
         Length(s.angularVelocity) <= kMaxAngularSpeedRadiansPerSecond && InUnitRange(s.steer) &&
         InUnitRange(s.throttle) && s.trick >= 0 && s.trick <= kMaxTrickIndex;
}

}  // namespace protocol
