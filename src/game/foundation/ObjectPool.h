#pragma once
// A pool of items made by a factory. Items are handed out in turn (the scan starts after the
// one handed out last) and the pool grows by one when every item is in use. Items are never
// destroyed by the pool.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/ObjectPoolContainer.h"

namespace com::quivo::game {

// How an item reads in a log line. Types with a name() (scene objects, handles) print it.
template <typename T>
std::string PoolItemText(const T& item) {
    if constexpr (requires { item->name(); }) {
        return item ? std::string(item->name()) : std::string("null");
    } else if constexpr (requires(std::ostream & os) { os << item; }) {
        std::ostringstream os;
        os << item;
        return os.str();
    } else {
        return "item";
    }
}

template <typename T, typename Hash = std::hash<T>>
class ObjectPool {
public:
    using Container = ObjectPoolContainer<T>;

    ObjectPool(std::function<T()> factory, int initialSize) : factoryFunc(std::move(factory)) {
        list.reserve(static_cast<size_t>(initialSize > 0 ? initialSize : 0));
        lookup.reserve(static_cast<size_t>(initialSize > 0 ? initialSize : 0));
        Warm(initialSize);
    }

    void Warm(int capacity) {
        for (int i = 0; i < capacity; ++i) CreateContainer();
    }

    Container* CreateContainer() {
        list.push_back(std::make_unique<Container>());
        list.back()->item = factoryFunc();
        return list.back().get();
    }

    T GetItem() {
        Container* container = nullptr;
        int count = Count();
        for (int i = 0; i < count; ++i) {
            lastIndex++;
            if (lastIndex > count - 1) lastIndex = 0;
            if (!list[static_cast<size_t>(lastIndex)]->Used) {
                container = list[static_cast<size_t>(lastIndex)].get();
                break;
            }
        }
        if (!container) container = CreateContainer();
        container->Consume();
        lookup[container->item] = container;
        return container->item;
    }

    void ReleaseItem(const T& item) {
        auto it = lookup.find(item);
        if (it == lookup.end()) {
            engine::Log::Warning("This object pool does not contain the item provided: " +
                                 PoolItemText(item));
            return;
        }
        it->second->Release();
        lookup.erase(it);
    }

    int Count() const { return static_cast<int>(list.size()); }
    int CountUsedItems() const { return static_cast<int>(lookup.size()); }

    // Containers in creation order (stable addresses).
    std::vector<std::unique_ptr<Container>> list;
    std::unordered_map<T, Container*, Hash> lookup;
    std::function<T()> factoryFunc;
    int lastIndex = 0;
};

}  // namespace com::quivo::game
