#pragma once
// The display name rule: 4 to 10 UTF-16 code units, as the game counts them.
#include <optional>
#include <string_view>

#include "server/result.h"

namespace server {

inline constexpr int kDisplayNameMinUnits = 4;
inline constexpr int kDisplayNameMaxUnits = 10;

// UTF-16 code units of well-formed UTF-8 text (a character beyond U+FFFF counts two);
// nullopt for malformed UTF-8 (overlong forms, surrogates, truncated sequences).
std::optional<int> Utf16Length(std::string_view utf8);

// Ok when `name` follows the rule; control characters are refused too, since the name is
// shown to other players.
Status CheckDisplayName(std::string_view name);

}  // namespace server
