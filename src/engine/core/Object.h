#pragma once
// Base of every scene object (game objects and components): a unique id and a name, plus the
// slot in the handle table that lets Ref<T> detect a destroyed target.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    std::uint64_t id() const { return _id; }
    virtual const std::string& name() const { return _name; }
    virtual void name(std::string v) { _name = std::move(v); }

    // Handle-table slot and generation (used by Ref<T>).
    std::uint32_t handleIndex() const { return _slot; }
    std::uint32_t handleGeneration() const;

private:
    std::uint64_t _id;
    std::uint32_t _slot;
    std::string _name;
};

// The handle table: one slot per living Object. A slot's generation changes when its object
// dies, so stale handles read as empty. Main thread only.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static Object* Lookup(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots.size()) return nullptr;
        const Slot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::uint32_t Generation(std::uint32_t index) { return slots[index].generation; }
    // Living objects (for leak checks in tests).
    static std::size_t LiveCount() { return slots.size() - freeSlots.size(); }

private:
    friend class Object;
    static std::uint32_t Acquire(Object* o);
    static void Release(std::uint32_t index);
    static inline std::vector<Slot> slots;
    static inline std::vector<std::uint32_t> freeSlots;
};

}  // namespace engine
