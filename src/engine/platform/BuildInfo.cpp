/*
 * Returns the version and asset folder that compile-time macros supply.
 */
#include "engine/platform/BuildInfo.h"

namespace engine {

const char* BuildInfo::version() { return CIRRUS_VERSION; }
const char* BuildInfo::defaultAssets() { return CIRRUS_DEFAULT_ASSETS; }

}  // namespace engine
