#pragma once
// The provider's signing keys, fetched from its JWKS URL and kept as long as its
// Cache-Control allows. A token naming a key the cache does not hold triggers one
// refetch, and refetches are spaced by at least `minimumRefetchInterval`, so a stream of
// tokens with made-up key ids costs the provider one request per interval, not one each.
// Safe to use from several threads; a fetch holds the others back until it ends.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/identity/http_fetcher.h"
#include "server/identity/json_web_key_set.h"
#include "server/identity/wall_clock.h"

namespace server::identity {

struct KeySetCacheConfig {
  std::string url;
  // How long keys are kept when the answer carries no max-age.
  std::chrono::seconds defaultLifetime{std::chrono::minutes(5)};
  // Also the shortest time keys are kept, whatever max-age says.
  std::chrono::seconds minimumRefetchInterval{std::chrono::seconds(30)};
};

struct KeyLookup {
  enum class Status { Found, UnknownKeyId, Unavailable } status = Status::Unavailable;
  std::optional<RsaPublicKey> key;
  std::string reason;  // for Unavailable
};

class KeySetCache {
 public:
  // `fetcher` must outlive the cache.
  KeySetCache(KeySetCacheConfig config, HttpFetcher& fetcher, WallClock clock);
  KeyLookup Find(std::string_view keyId);
  // How many times the provider was asked so far.
  int fetches() const;

 private:
  // Fetches when the last attempt is old enough; false with `reason` when it failed.
  bool RefreshLocked(std::chrono::system_clock::time_point now, std::string& reason);

  KeySetCacheConfig config_;
  HttpFetcher& fetcher_;
  WallClock clock_;
  mutable std::mutex mutex_;
  KeysById keys_;
  bool haveKeys_ = false;
  std::chrono::system_clock::time_point expiresAt_{};
  std::optional<std::chrono::system_clock::time_point> lastAttempt_;
  std::string lastFailure_;
  int fetches_ = 0;
};

}  // namespace server::identity
