#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent, and its place in the tree.
/// World space is x right, y up, z forward (the course runs towards +z); angles are degrees.
/// Euler angles apply z, then x, then y. World values are computed from the parents on each call.
class Transform
{
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    explicit Transform(SceneObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner; }
    const LifeToken& Life() const;

    // The tree.
    Transform* Parent() const { return parent; }
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const; ///< asserts on a bad index
    const std::vector<Transform*>& Children() const { return children; }
    /// Moves this object under `newParent` (nullptr: to the scene's roots), as the last child.
    /// worldPositionStays keeps the world pose; otherwise the local values stay as they are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const; ///< true for itself too
    /// A direct child by name, or a path of names separated by '/'; nullptr when not found.
    Transform* Find(std::string_view path) const;

    // World space.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const; ///< degrees, world
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const; ///< degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    glm::vec3 Forward() const; ///< world +z of this object
    glm::vec3 Right() const;   ///< world +x
    glm::vec3 Up() const;      ///< world +y
    void SetForward(const glm::vec3& direction);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const; ///< rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& localDegrees); ///< about the object's own axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    /// Euler angles (degrees, applied z, x, y) as a rotation, and back.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    friend class Scene;
    SceneObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children; // in order; the scene keeps the roots' order
};

} // namespace engine
