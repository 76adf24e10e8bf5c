#pragma once
// What the open profile's file holds, read back as the next start would read it.
#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "core/profile_store.h"
#include "core/store_file.h"

namespace gravelon::testing {

// The keys of the open profile's file now; none when there is no file.
inline StoreMap ProfileOnDisk() {
  auto bytes = ReadWholeFile(ProfileStore::FilePath(), nullptr);
  if (!bytes) return {};
  DecodedStore decoded = DecodeStore(*bytes, StoreKind::Profile);
  EXPECT_TRUE(decoded.ok) << decoded.error;
  return decoded.values;
}

}  // namespace gravelon::testing
