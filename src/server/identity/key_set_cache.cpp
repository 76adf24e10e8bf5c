/*
 * Answers key lookups from memory and goes to the provider only when the keys are missing, expired
 * or lack the requested id. Find takes the mutex and holds it through RefreshLocked, which does
 * the fetch and updates keys, expiry and last failure together. A failed fetch leaves the old keys
 * and their expiry alone, so ids already held keep resolving until that expiry.
 */
#include "server/identity/key_set_cache.h"

#include <spdlog/spdlog.h>

#include "server/identity/cache_control.h"

namespace server::identity {

KeySetCache::KeySetCache(KeySetCacheConfig config, HttpFetcher& fetcher, WallClock clock)
    : config_(std::move(config)), fetcher_(fetcher), clock_(std::move(clock)) {}

int KeySetCache::fetches() const {
  std::lock_guard lock(mutex_);
  return fetches_;
}

bool KeySetCache::RefreshLocked(std::chrono::system_clock::time_point now, std::string& reason) {
  if (lastAttempt_ && now < *lastAttempt_ + config_.minimumRefetchInterval) {
    // Too soon to ask again: a failure stands until the interval has passed.
    reason = lastFailure_;
    // True here means the last fetch worked and is recent: with a 30 s interval, an unknown id 10
    // s after a good fetch is reported as unknown without a new request.
    return lastFailure_.empty();
  }
  // Set before the outcome is known, so failed attempts are spaced out too.
  lastAttempt_ = now;
  ++fetches_;
  const HttpAnswer answer = fetcher_.Get(config_.url);
  if (!answer.reached) {
    lastFailure_ = "key set unreachable";
    spdlog::warn("identity: the Google key set could not be fetched ({})", answer.failure);
  } else if (answer.status != 200) {
    lastFailure_ = "key set answered " + std::to_string(answer.status);
    spdlog::warn("identity: the Google key set answered HTTP {}", answer.status);
  } else if (std::optional<KeysById> keys = ParseJsonWebKeySet(answer.body)) {
    keys_ = std::move(*keys);
    haveKeys_ = true;
    lastFailure_.clear();
    // With the default settings, a lifetime of 10 s becomes 30 s and a missing one 5 minutes.
    const std::chrono::seconds lifetime =
        std::max(CacheLifetime(answer.cacheControl).value_or(config_.defaultLifetime),
                 config_.minimumRefetchInterval);
    // Capped so that a huge max-age cannot overflow the time point.
    expiresAt_ = now + std::min<std::chrono::seconds>(lifetime, std::chrono::hours(24 * 365));
    spdlog::info("identity: fetched {} Google signing key(s)", keys_.size());
    return true;
  } else {
    lastFailure_ = "key set malformed";
    spdlog::warn("identity: the Google key set is not a JWKS document");
  }
  reason = lastFailure_;
  return false;
}

KeyLookup KeySetCache::Find(std::string_view keyId) {
  std::lock_guard lock(mutex_);
  const auto now = clock_();
  std::string reason;
  bool refreshed = false;
  if (!haveKeys_ || now >= expiresAt_) {
    if (!RefreshLocked(now, reason)) return {KeyLookup::Status::Unavailable, std::nullopt, reason};
    refreshed = true;
  }
  auto found = keys_.find(keyId);
  if (found == keys_.end() && !refreshed) {
    // The provider may have rotated in a new key since the last fetch.
    if (!RefreshLocked(now, reason) && !reason.empty())
      return {KeyLookup::Status::Unavailable, std::nullopt, reason};
    // The refresh may have replaced the map, which invalidates the earlier iterator.
    found = keys_.find(keyId);
  }
  if (found == keys_.end()) return {KeyLookup::Status::UnknownKeyId, std::nullopt, {}};
  return {KeyLookup::Status::Found, found->second, {}};
}

}  // namespace server::identity
