#include "server/version.h"

#ifndef GRAVELON_VERSION
#define GRAVELON_VERSION "0.0.0"
#endif

namespace gravelon::server {

const char* ServerVersion() { return GRAVELON_VERSION; }

}  // namespace gravelon::server
