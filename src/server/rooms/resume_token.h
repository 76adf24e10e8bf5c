#pragma once
// The secret a Welcome hands out so that a player whose link drops can take its seat
// back: random from OpenSSL's generator, compared in constant time.
#include <string>
#include <string_view>

namespace server::rooms {

// 32 random bytes as 64 hex digits (the protocol's kMaxResumeTokenBytes).
std::string NewResumeToken();
bool SameResumeToken(std::string_view a, std::string_view b);

}  // namespace server::rooms
