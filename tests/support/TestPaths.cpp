/*
 * Source and program folders are build-time definitions; derived paths are built once in function
 * statics, so the returned pointers outlive the call.
 */
#include "support/TestPaths.h"

#include <string>

namespace cirrus::test {

const char* SourceDir() { return CIRRUS_TEST_SOURCE_ROOT; }

const char* ProgramDir() { return CIRRUS_TEST_PROGRAM_DIR; }

const char* AssetsDir() {
    static const std::string dir = std::string(SourceDir()) + "/assets";
    return dir.c_str();
}

const char* ReferenceDir() {
    static const std::string dir = std::string(SourceDir()) + "/tests/fixtures/reference";
    return dir.c_str();
}

}  // namespace cirrus::test
