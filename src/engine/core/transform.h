#pragma once
// Placement of a scene object: local position, rotation and scale under a parent.
#include "engine/core/math.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : m_owner(owner) {}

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
    void SetLocalPosition(const glm::vec3& p) { m_localPosition = p; }
    void SetLocalRotation(const glm::quat& q) { m_localRotation = glm::normalize(q); }
    void SetLocalScale(const glm::vec3& s) { m_localScale = s; }
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(m_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& e) { m_localRotation = EulerToQuat(e); }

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
    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};
};

}  // namespace engine
