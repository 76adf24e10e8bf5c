#pragma once
// The profile store's write of its file, as a task the upload awaits before it reads the
// file back. The store on this branch writes synchronously, so the task has ended when it
// is returned; with the store's background writes it is the store's own Flush task.
#include "engine/task.h"

namespace gravelon {

// True once the file holds the store's values.
engine::Task<bool> FlushProfile();

}  // namespace gravelon
