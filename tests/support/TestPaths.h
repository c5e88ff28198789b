#pragma once

// Folders of the checkout and the build the tests come from.
namespace cirrus::test {

const char* SourceDir();     // the repository root
const char* AssetsDir();     // its assets/
const char* ReferenceDir();  // independently computed values, tests/fixtures/reference
const char* ProgramDir();    // the build folder holding cirrus and cirrus-dev

}  // namespace cirrus::test

#define CIRRUS_SOURCE_DIR (::cirrus::test::SourceDir())
#define CIRRUS_TEST_ASSETS (::cirrus::test::AssetsDir())
#define CIRRUS_REFERENCE_DIR (::cirrus::test::ReferenceDir())
