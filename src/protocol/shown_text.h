#pragma once
// The short texts a player writes that other players' screens show: the number plate, the
// player's name in a room, the display name and a room's name. One rule for all of them,
// used where the player types the text (the garage, the name dialogs) and again by the
// servers before they store or pass it on: well-formed UTF-8, within its length, and none
// of the characters that would change how the text around it is shown.
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

enum class ShownText { kPlate, kPlayerName, kDisplayName, kRoomName };

// UTF-16 code units of well-formed UTF-8 text (a character beyond U+FFFF counts two), as
// the name rules count characters; nullopt for malformed UTF-8 (overlong forms,
// surrogates, values past U+10FFFF, truncated sequences).
std::optional<int> Utf16Length(std::string_view utf8);

// Empty when `text` may be shown as `kind`, else why not, in words the player is shown:
// malformed UTF-8; a control character (U+0000..U+001F, U+007F..U+009F); a bidi control
// (U+202A..U+202E, U+2066..U+2069, U+200E, U+200F, U+061C) or a zero-width character
// (U+200B..U+200D, U+2060, U+FEFF); or a length outside the kind's bounds (display and
// room names: 4 to 10 UTF-16 units, with the dialogs' own messages; plates and player
// names: their byte caps in limits.h).
std::string ShownTextProblem(ShownText kind, std::string_view text);

}  // namespace protocol
