#pragma once

namespace engine {

// Facts fixed when the program was built. They live in one translation unit so that the
// rest of the build does not depend on where the checkout sits (the compile cache is
// shared between checkouts).
struct BuildInfo {
    static const char* version();
    // The assets folder of the checkout the program was built from.
    static const char* defaultAssets();
};

}  // namespace engine
