#pragma once
// What a player's and a room's custom properties may hold. The server refuses an update
// that breaks a rule (nothing of it reaches the others); a client may check before it
// sends, and checks again what it receives.
#include <string>
#include <string_view>

#include "protocol/property_value.h"

namespace protocol {

// Every key of `update` must be a known appearance key with a value of its type and
// within its bounds. On a refusal `why` names the key and the rule.
bool CheckPlayerProperties(const PropertyTable& update, std::string* why);

// Room properties: at most kMaxRoomProperties keys of bounded length, values that are
// bounded strings, integers, finite floats or booleans.
bool CheckRoomProperties(const PropertyTable& update, std::string* why);

// The room name rule of shown_text.h.
bool IsValidRoomName(std::string_view name);

}  // namespace protocol
