#pragma once
// Ref<T>: a weak, generation-checked handle to a scene object. It reads as empty (false,
// get() == nullptr) as soon as the target is destroyed, so code holding a reference to a
// destroyed object sees "absent" instead of a dangling pointer. Copyable, trivially cheap.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    // A Ref to a derived type converts to a Ref to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(static_cast<T*>(other.get()));
    }

    T* get() const {
        Object* o = ObjectTable::Lookup(_index, _generation);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Dereferencing an empty or dead Ref is a programmer error: test it (if (ref)) first.
    T* operator->() const {
        T* target = get();
        CIRRUS_ASSERT(target, "empty Ref dereferenced");
        return target;
    }
    T& operator*() const {
        T* target = get();
        CIRRUS_ASSERT(target, "empty Ref dereferenced");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void Reset(T* target = nullptr) {
        if (target) {
            const Object* o = target;
            _index = o->handleIndex();
            _generation = o->handleGeneration();
        } else {
            _index = kNone;
            _generation = 0;
        }
    }

    // Two refs are equal when they name the same living object, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t _index = kNone;
    std::uint32_t _generation = 0;
};

}  // namespace engine
