#pragma once
// Our tyre: the force one tyre puts on the ground in a sub-step, from its load, its
// slip and what the driver asks of it. Longitudinal and lateral forces share one
// friction circle; a tyre asked for more than it holds locks (braking) or spins
// (driving) and slides at the sliding grip. At low speed the forces are capped to what
// stops the slip within the sub-step, so a parked vehicle neither shakes nor creeps.
// Newtons, metres per second, seconds.

namespace platform {

struct TyreInput {
  float load = 0;  // N along the ground normal
  // The load the side force works from, when it differs (a motorcycle's weight moved by
  // its brakes grips along the heading, not across it); 0: `load`.
  float sideLoad = 0;
  float grip = 1;             // peak friction coefficient on this ground
  float slidingGrip = 0.75f;  // share of the peak left when sliding
  float stiffness = 14;       // slip-angle curve: higher peaks earlier
  // The grip falls by this share for each share of `restLoad` the load is above it (and
  // rises below it); 0, or no rest load: the grip holds whatever the load.
  float loadSensitivity = 0;
  float restLoad = 0;            // N, the tyre's load standing still
  float forwardSpeed = 0;        // contact velocity along the tyre's heading
  float sideSpeed = 0;           // across it
  float driveForce = 0;          // wanted, along the heading (from the engine)
  float brakeForce = 0;          // wanted, against the rolling direction, >= 0
  bool antiLock = false;         // ABS: brake at the grip's edge, never lock
  bool tractionControl = false;  // TCS: drive at the grip's edge, never spin
  float massShare = 300;         // kg this tyre holds back: caps the low-speed forces
  // Gravity's pull along the heading and across it (m/s²), which a tyre at rest holds.
  float slopeForward = 0, slopeSide = 0;
  float seconds = 1.0f / 150;
};

struct TyreOutput {
  float forward = 0;  // N along the heading
  float side = 0;     // N across it
  bool locked = false, spinning = false;
  float slipAngle = 0;  // degrees
  float slipSpeed = 0;  // m/s of sliding, for smoke and the skid sound
};

TyreOutput TyreForce(const TyreInput& in);

}  // namespace platform
