/*
 * Gives objects their ids and their slots in the handle table, reusing the slots of dead objects.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextId = 1;
}  // namespace

std::uint32_t ObjectTable::Acquire(Object* o) {
    if (!freeSlots.empty()) {
        std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        slots[index].object = o;
        return index;
    }
    slots.push_back(Slot{o, 1});
    return static_cast<std::uint32_t>(slots.size() - 1);
}

void ObjectTable::Release(std::uint32_t index) {
    Slot& s = slots[index];
    s.object = nullptr;
    // A handle to slot 3, generation 1 stops matching once this makes it 2, even when Acquire
    // gives the slot to another object.
    ++s.generation;
    freeSlots.push_back(index);
}

Object::Object() : _id(nextId++), _slot(ObjectTable::Acquire(this)) {}

Object::Object(std::string name) : Object() { _name = std::move(name); }

// Runs after the derived destructors, so handles still find the object during those.
Object::~Object() { ObjectTable::Release(_slot); }

std::uint32_t Object::handleGeneration() const { return ObjectTable::Generation(_slot); }

}  // namespace engine
