// A display name body, then the name rule: whatever is accepted is well-formed UTF-8 of 4 to
// 10 UTF-16 units, since other players' screens show it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/accounts/display_name.h"
#include "server/http/request_bodies.h"

using namespace server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The raw bytes as a name too: the rule must hold for any byte string, not only JSON's.
  for (const auto& name : {std::string(bytes), ParseDisplayNameBody(bytes).ok()
                                                   ? ParseDisplayNameBody(bytes)->displayName
                                                   : std::string()}) {
    if (!CheckDisplayName(name)) continue;
    const auto units = Utf16Length(name);
    if (!units || *units < kDisplayNameMinUnits || *units > kDisplayNameMaxUnits) std::abort();
  }
  return 0;
}
