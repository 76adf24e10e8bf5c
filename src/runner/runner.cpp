#include "runner/runner.h"

namespace runner {
int Main(int, char**) { return 0; }
}  // namespace runner
