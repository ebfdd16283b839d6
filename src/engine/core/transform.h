#pragma once
// Placement of a scene object: local position, rotation and scale under a parent.
//
// World placements are cached. Every change to a transform's local pose or parent takes a new
// stamp from a clock shared by all transforms; a cached value is good while nothing on the way up
// to the root has a newer stamp than it. The cached values are the same expressions evaluated the
// same way as without the cache, so they are equal to the bit.
#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : m_owner(owner) { Touch(true); }

    GameObject* gameObject() const { return m_owner; }
    Transform* Parent() const { return m_parent; }
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int i) const;
    Transform* Root();
    Transform* Find(const std::string& childName) const;  // direct child by name
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // Moves under `parent` (null: to the scene root). With worldStays the world placement is kept.
    void SetParent(Transform* parent, bool worldStays = true);
    bool IsChildOf(const Transform* other) const;

    const glm::vec3& LocalPosition() const { return m_localPosition; }
    const glm::quat& LocalRotation() const { return m_localRotation; }
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        m_localPosition = p;
        Touch(false);
    }
    void SetLocalRotation(const glm::quat& q) {
        m_localRotation = glm::normalize(q);
        Touch(false);
    }
    void SetLocalScale(const glm::vec3& s) {
        m_localScale = s;
        Touch(true);
    }
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(m_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& e) {
        m_localRotation = EulerToQuat(e);
        Touch(false);
    }

    // The change clock: a stamp taken now is older than any change made after it.
    using Stamp = std::uint64_t;
    static Stamp Now() { return s_clock; }
    // Whether this transform or one above it changed (pose or parent) after `since`; with `upTo`
    // the walk stops below that ancestor (its own changes and those above it do not count).
    bool ChangedSince(Stamp since, const Transform* upTo = nullptr) const {
        for (const Transform* t = this; t && t != upTo; t = t->m_parent)
            if (t->m_changed > since) return true;
        return false;
    }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) { SetPosition(p); SetRotation(q); }
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }

    glm::vec3 Forward() const { return Rotation() * kForward; }
    glm::vec3 Right() const { return Rotation() * kRight; }
    glm::vec3 Up() const { return Rotation() * kUp; }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(Rotation()) * world; }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = kUp);

private:
    friend class GameObject;
    friend class World;
    // Marks a change of the local pose or the parent (`scale`: of the scale or the parent).
    void Touch(bool scale) {
        m_changed = ++s_clock;
        if (scale) m_scaleChanged = m_changed;
    }
    bool ScaleChangedSince(Stamp since) const {
        for (const Transform* t = this; t; t = t->m_parent)
            if (t->m_scaleChanged > since) return true;
        return false;
    }

    static inline Stamp s_clock = 0;  // main thread only, as every transform is

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};

    Stamp m_changed = 0, m_scaleChanged = 0;
    // Caches, each with the clock's stamp when it was taken (0: never).
    mutable Stamp m_localAt = 0, m_worldAt = 0, m_rotationAt = 0, m_scaleAt = 0;
    mutable glm::mat4 m_local{1.f}, m_world{1.f};
    mutable glm::quat m_rotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 m_scale{1.f};
};

}  // namespace engine
