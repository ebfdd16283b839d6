#pragma once
// Base of everything that lives in a scene, and generational handles to it: a Ref reads as empty
// once its object is destroyed, so no one keeps a dangling pointer across frames.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }
    // The live object behind an id, or null.
    static Object* Find(ObjectId id);

private:
    ObjectId m_id;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_id(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(Object::Find(m_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_id = {}; }
    ObjectId Id() const { return m_id; }

private:
    ObjectId m_id;
};

}  // namespace engine
