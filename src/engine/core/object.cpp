/*
 * Keeps the table that turns an ObjectId into a live object. Each object takes a slot on
 * construction and gives it back on destruction, when the raised generation makes older ids for
 * that slot read as null.
 */
#include "engine/core/object.h"

namespace engine {
namespace {

struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};

// Main-thread only, like every scene object.
struct Slots {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};

Slots& Table() {
    // Never freed, so objects destroyed during static teardown still find the table.
    static Slots* t = new Slots();
    return *t;
}

}  // namespace

Object::Object() {
    Slots& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].ptr = this;
    m_id = {index, t.slots[index].generation};
}

Object::~Object() {
    Slots& t = Table();
    Slot& s = t.slots[m_id.index];
    s.ptr = nullptr;
    // An id {3, 1} stops matching here; the next object in slot 3 gets {3, 2}.
    ++s.generation;
    t.freeList.push_back(m_id.index);
}

Object* Object::Find(ObjectId id) {
    Slots& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
}

}  // namespace engine
