/*
 * Returns the release string, "0.0.0" unless the build defines GRAVELON_VERSION.
 */
#include "server/version.h"

#ifndef GRAVELON_VERSION
#define GRAVELON_VERSION "0.0.0"
#endif

namespace server {

const char* ServerVersion() { return GRAVELON_VERSION; }

}  // namespace server
