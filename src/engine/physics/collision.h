#pragma once
// What a collision callback is told. Pointers are valid during the callback only: keep a Ref if the
// other side is needed later.
#include "engine/core/math.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // points from the other collider towards this one
    float separation = 0.f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, or null for a static collider
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
    Transform* transform = nullptr;    // of gameObject
    // Velocity of the other side relative to this one at the contact, just before the impact.
    glm::vec3 relativeVelocity{0.f};
    // Total impulse the contact applied to this side in the step it began.
    glm::vec3 impulse{0.f};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
