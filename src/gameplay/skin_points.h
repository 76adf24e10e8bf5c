#pragma once
// Named sets of rider attachment points on a vehicle: where the rider's spine and feet
// go in each pose. Entry 0 is the normal riding pose; a motorcycle's 1 to 10 are its
// wheelie tricks. Data only.
#include <string>
#include <vector>

#include "engine/object.h"

namespace gravelon {

struct RidePoints {
  std::string name;
  engine::Handle<engine::Entity> spine, leftFoot, rightFoot;
};

class SkinPoints : public engine::Component {
 public:
  std::vector<RidePoints> ridePoints;
};

}  // namespace gravelon
