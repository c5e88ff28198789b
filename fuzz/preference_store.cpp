// libFuzzer target: arbitrary bytes as the preference file and its backup (split at the
// first zero byte). Opening must never crash, whatever the files hold; and whatever it
// opened must come back unchanged after a save and a reopen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzAssetRoot.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

std::string dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(std::filesystem::exists("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp")) +
          "/cirrus-fuzz-prefs-" + std::to_string(::getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string main = dir + "/" + engine::PreferenceStore::kFileName;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t mainSize = zero ? static_cast<size_t>(zero - data) : size;
    cirrus::fuzz::WriteFile(main, data, mainSize);
    if (zero) cirrus::fuzz::WriteFile(main + ".bak", zero + 1, size - mainSize - 1);

    engine::PreferenceStore store(dir);
    const std::string opened = store.Serialize();
    const char* mark = "FUZZ_MARK";
    const bool writes = !store.HasKey(mark) || store.dirty();
    if (!store.HasKey(mark)) {
        // A grouped change and back: the store is written, holding what it opened.
        {
            engine::PreferenceStore::Batch batch(store);
            store.SetInt(mark, 1);
            store.DeleteKey(mark);
            store.SetInt(mark, 2);
        }
        store.DeleteKey(mark);
    }
    if (!store.Save()) std::abort();
    engine::PreferenceStore reopened(dir);
    if (writes && reopened.source() != engine::PreferenceStore::Source::MainFile) std::abort();
    if (reopened.Serialize() != opened) std::abort();
    return 0;
}
