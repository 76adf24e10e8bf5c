#pragma once
// How long a provider lets its answer be kept, from a Cache-Control header.
#include <chrono>
#include <optional>
#include <string_view>

namespace server::identity {

// The max-age directive in seconds; zero for no-store or no-cache; nullopt when the
// header says nothing about freshness.
std::optional<std::chrono::seconds> CacheLifetime(std::string_view cacheControl);

}  // namespace server::identity
