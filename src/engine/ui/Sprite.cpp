/*
 * Finds shared sprites by name in one cache, asking the installed provider only for names the
 * cache lacks. Registered sprites go into that cache too, so they are found before the provider is
 * asked. The plain sprite is kept apart, resolved once when set.
 */
#include "engine/ui/Sprite.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}
Sprite::Provider& CurrentProvider() {
    static Sprite::Provider provider;
    return provider;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (CurrentProvider()) sprite = CurrentProvider()(name);
    if (!sprite) {
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            Log::Warning("Sprite: no sprite named " + name + "; drawing plain colour");
        // The miss isn't cached: a sprite registered later under this name, or one from a new
        // provider, is found on the next call.
        return nullptr;
    }
    cache[name] = sprite;
    return sprite;
}

void Sprite::Register(std::shared_ptr<Sprite> sprite) {
    if (sprite) Cache()[sprite->name] = std::move(sprite);
}

void Sprite::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

namespace {
std::shared_ptr<Sprite>& PlainSprite() {
    static std::shared_ptr<Sprite> plain;
    return plain;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Plain() { return PlainSprite(); }

// Resolved now and not by name later, so registering a replacement afterwards leaves the plain
// sprite unchanged.
void Sprite::SetPlainSprite(const std::string& name) { PlainSprite() = name.empty() ? nullptr : Get(name); }

}  // namespace engine
