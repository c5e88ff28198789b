/*
 * Keeps one process-wide list of asset kinds, with at most one entry per name. Every method takes
 * the same mutex for its whole run, so a search never sees a half-made change. The list's order is
 * the order in which KindsFor returns kinds.
 */
#include "engine/assets/AssetRegistry.h"

#include <mutex>

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<AssetKind> kinds;
};

// Function-local so registrars in other files can run in any static-init order.
Registry& State() {
    static Registry r;
    return r;
}

}  // namespace

void AssetRegistry::Register(AssetKind kind) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& k : r.kinds) {
        if (k.name == kind.name) {
            // Replacing in place keeps the kind's position in the probing order.
            k = std::move(kind);
            return;
        }
    }
    r.kinds.push_back(std::move(kind));
}

void AssetRegistry::Unregister(const std::string& name) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.kinds, [&](const AssetKind& k) { return k.name == name; });
}

std::vector<AssetKind> AssetRegistry::KindsFor(std::type_index type) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Copies stay usable after the lock is released, even if a kind is then replaced or
    // unregistered.
    std::vector<AssetKind> out;
    for (auto& k : r.kinds)
        if (k.type == type) out.push_back(k);
    return out;
}

bool AssetRegistry::Has(const std::string& name) {
    Registry& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& k : r.kinds)
        if (k.name == name) return true;
    return false;
}

}  // namespace engine
