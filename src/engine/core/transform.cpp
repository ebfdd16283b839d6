#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < ChildCount() ? m_children[static_cast<size_t>(i)] : nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : m_children)
        if (c->m_owner->Name() == childName) return c;
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!m_parent) return 0;
    auto& v = m_parent->m_children;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldStays) {
    m_owner->SetParent(parent ? parent->m_owner : nullptr, worldStays);
}

glm::mat4 Transform::LocalMatrix() const {
    if (m_localAt >= m_changed) return m_local;
    glm::mat4 m = glm::translate(glm::mat4(1.f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    m_local = glm::scale(m, m_localScale);
    m_localAt = s_clock;
    return m_local;
}

// Each product is formed from this transform up to the root, in that order, as it always was:
// a parent's cached matrix cannot stand in for the chain above the child (float products do not
// regroup), so each transform caches its own.
glm::mat4 Transform::LocalToWorld() const {
    if (m_worldAt != 0 && !ChangedSince(m_worldAt)) return m_world;
    glm::mat4 m = LocalMatrix();
    for (const Transform* p = m_parent; p; p = p->m_parent) m = p->LocalMatrix() * m;
    m_world = m;
    m_worldAt = s_clock;
    return m;
}

glm::vec3 Transform::Position() const {
    if (!m_parent) return m_localPosition;
    return glm::vec3(m_parent->LocalToWorld() * glm::vec4(m_localPosition, 1.f));
}

glm::quat Transform::Rotation() const {
    if (m_rotationAt != 0 && !ChangedSince(m_rotationAt)) return m_rotation;
    glm::quat q = m_localRotation;
    for (const Transform* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
    m_rotation = q;
    m_rotationAt = s_clock;
    return q;
}

glm::vec3 Transform::LossyScale() const {
    if (m_scaleAt != 0 && !ScaleChangedSince(m_scaleAt)) return m_scale;
    glm::vec3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
    m_scale = s;
    m_scaleAt = s_clock;
    return s;
}

void Transform::SetPosition(const glm::vec3& world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Touch(false);
}

void Transform::SetRotation(const glm::quat& world) {
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->Rotation()) * world : world);
    Touch(false);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(m_localRotation * r);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    const glm::vec3 d = worldTarget - Position();
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

}  // namespace engine
