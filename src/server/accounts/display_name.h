#pragma once
// The display name rule: the one every shown text follows (protocol/shown_text.h), 4 to
// 10 UTF-16 code units as the game counts them.
#include <string_view>

#include "protocol/limits.h"
#include "protocol/shown_text.h"
#include "server/result.h"

namespace server {

inline constexpr int kDisplayNameMinUnits = protocol::kMinNameUnits;
inline constexpr int kDisplayNameMaxUnits = protocol::kMaxNameUnits;

using protocol::Utf16Length;

// Ok when `name` follows the rule; else kInvalidDisplayName with the rule's message.
Status CheckDisplayName(std::string_view name);

}  // namespace server
