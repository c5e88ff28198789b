// libFuzzer target: arbitrary bytes as a prefab file. Whatever the input, the loader must
// either build a hierarchy or report errors, never crash, and leave nothing behind on failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    engine::Runtime runtime;
    engine::PrefabLoader loader("fuzz/Input");
    // Nested placements resolve to nothing: the fuzzer explores this file's own structure.
    loader.prefabSource([](const std::string&, std::string& error) -> std::shared_ptr<const engine::Prefab> {
        error = "no prefabs while fuzzing";
        return nullptr;
    });
    engine::GameObject* root = loader.Load(json, runtime.scene());
    if (!root && runtime.scene().objectCount() != 0) std::abort();
    if (root) runtime.Frame();
    return 0;
}
