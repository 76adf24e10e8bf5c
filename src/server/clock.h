#pragma once
// The server's idea of now, replaceable in tests (sessions that expire after 30 days).
#include <chrono>
#include <cstdint>
#include <functional>

namespace server {

// Unix time in milliseconds; called from several threads at once.
using Clock = std::function<std::int64_t()>;

inline std::int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace server
