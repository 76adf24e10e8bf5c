/*
 * Checks how a Cache-Control header becomes a key lifetime, with zero (do not cache) kept distinct
 * from nullopt (no usable max-age).
 */
#include "server/identity/cache_control.h"

#include <gtest/gtest.h>

namespace {

using server::identity::CacheLifetime;
using std::chrono::seconds;

TEST(CacheControl, ReadsMaxAgeAndNoCaching) {
  struct Case {
    const char* header;
    std::optional<seconds> lifetime;
  };
  // A no-cache directive beats the max-age=600 beside it and gives zero.
  const Case cases[] = {
      {"public, max-age=19842, must-revalidate, no-transform", seconds(19842)},
      {"MAX-AGE=60", seconds(60)},
      {"max-age=\"60\"", seconds(60)},
      {"max-age=0", seconds(0)},
      {"no-store", seconds(0)},
      {"max-age=600, no-cache", seconds(0)},
      {"public", std::nullopt},
      {"", std::nullopt},
      {"max-age=-5", std::nullopt},
      {"max-age=12abc", std::nullopt},
      {"max-age=", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CacheLifetime(c.header), c.lifetime) << c.header;
  // The number exceeds 64 bits and must come out large; nullopt would fail too, since it compares
  // below any value.
  EXPECT_GT(CacheLifetime("max-age=99999999999999999999999"), seconds(1'000'000'000));
}

}  // namespace
