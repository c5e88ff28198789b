#pragma once
// CIRRUS_ASSERT(condition, message): a programmer error, never bad content. On in builds
// without NDEBUG (the debug preset): a false condition logs "assert failed" with the file,
// line, condition and message, then stops the program. Off in release, where the condition
// is not evaluated. Content problems (a missing file, a bad value in a prefab) log an error
// and carry on instead.
//
// CIRRUS_UNREACHABLE(message): a branch that cannot run; stops in debug, does nothing in
// release (the code after it must still be safe).
namespace engine {

// Logs the failure and stops.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace engine

#ifdef NDEBUG
#define CIRRUS_ASSERTS_ON 0
#define CIRRUS_ASSERT(condition, message) ((void)0)
#define CIRRUS_UNREACHABLE(message) ((void)0)
#else
#define CIRRUS_ASSERTS_ON 1
#define CIRRUS_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::engine::AssertFailed(__FILE__, __LINE__, #condition, message))
#define CIRRUS_UNREACHABLE(message) ::engine::AssertFailed(__FILE__, __LINE__, "unreachable", message)
#endif
