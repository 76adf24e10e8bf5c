#pragma once
// Property values between the wire's types and the game's (a vec3 is glm's in the game).
#include "platform/network/player_properties.h"
#include "protocol/property_value.h"

namespace gravelon {

platform::network::PropertyValue FromWire(const protocol::PropertyValue& value);
protocol::PropertyValue ToWire(const platform::network::PropertyValue& value);
platform::network::PlayerProperties FromWire(const protocol::PropertyTable& table);

}  // namespace gravelon
