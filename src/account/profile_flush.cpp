/*
 * Wraps the store's flush result in a finished task; false arrives as its value, not as a failed
 * task.
 */
#include "account/profile_flush.h"

#include "core/profile_store.h"

namespace gravelon {

engine::Task<bool> FlushProfile() {
  engine::TaskSource<bool> source;
  source.SetResult(ProfileStore::Flush());
  return source.task();
}

}  // namespace gravelon
