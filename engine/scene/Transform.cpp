/*
 * Stores only local values and derives every world value by recursing through the parents, so a
 * getter's cost grows with depth and a change to a parent shows at once in its children. World
 * setters run the other way: they undo the parent's transform and write the local fields.
 * Reparenting goes through the owner's scene, while sibling order lives in the parent's child list
 * or, for an object without a parent, in one of the scene's two root lists. The upward walks end
 * only at a null parent, so the tree must stay free of cycles.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const LifeToken& Transform::Life() const
{
    return owner.Life();
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

Transform& Transform::GetChild(int index) const
{
    ENGINE_ASSERT(index >= 0 && index < ChildCount(), "GetChild: index out of range on " + owner.name);
    return *children[static_cast<size_t>(index)];
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    ENGINE_ASSERT(newParent != this, "SetParent: an object cannot be its own parent (" + owner.name + ")");
    // IsChildOf walks up from newParent, so meeting this object there means the move would close a
    // loop, and walks such as Root() would then never end.
    ENGINE_ASSERT(!newParent || !newParent->IsChildOf(*this),
                  "SetParent: would make " + owner.name + " a descendant of itself");
    // Read before Reparent: these getters go through the parent, so afterwards they would give the
    // pose under the new one.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    owner.GetScene().Reparent(*this, newParent);
    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // LossyScale multiplies down the chain, so dividing by the new parent's scale inverts it:
        // a world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent's
        // scale is 0 keeps the world value instead of dividing by zero.
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
}

int Transform::SiblingIndex() const
{
    if (parent)
    {
        const auto& sib = parent->children;
        // An object absent from the list would give the list's size, since std::find then returns
        // end().
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    const auto& roots = owner.kept ? owner.GetScene().keptRoots : owner.GetScene().roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), &owner) - roots.begin());
}

namespace {
// Moves the item so that it ends up at index. The clamp follows the erase because the list is then
// one shorter: moving A to 1 in A, B, C leaves B, C and gives B, A, C. An item that isn't in the
// list changes nothing.
template <class T> void MoveInVector(std::vector<T*>& v, T* item, int index)
{
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end())
        return;
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, item);
}
} // namespace

void Transform::SetSiblingIndex(int index)
{
    if (parent)
        MoveInVector(parent->children, this, index);
    else
        MoveInVector(owner.kept ? owner.GetScene().keptRoots : owner.GetScene().roots, &owner, index);
}

void Transform::SetAsLastSibling()
{
    // Far beyond any real list, so the clamp in MoveInVector turns it into the end.
    SetSiblingIndex(1 << 30);
}

void Transform::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor)
            return true;
    return false;
}

// Matches the first name here and hands the rest to the child: "arm/hand" looks for "arm", then
// calls Find("hand") on it. When siblings share a name, a failed search below one goes on to the
// next. Matching is exact, and inactive steps such as an empty name get no special handling.
Transform* Transform::Find(std::string_view path) const
{
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children)
    {
        if (child->owner.name != head)
            continue;
        if (slash == std::string_view::npos)
            return child;
        if (Transform* found = child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

glm::mat4 Transform::LocalToWorld() const
{
    // The rightmost factor acts first: a point is scaled, then rotated, then moved. Another order
    // would let the scale or rotation alter the translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent ? parent->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const
{
    // Needs a nonzero scale on each axis up the chain, as a matrix flattened by a zero has no
    // inverse.
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const
{
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world)
{
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const
{
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world)
{
    // Cancels the parent's rotation from the left, mirroring the product in Rotation().
    // Normalizing keeps rounding errors from building up in the stored quaternion.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * world) : glm::normalize(world);
}

glm::vec3 Transform::EulerAngles() const
{
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees)
{
    SetRotation(Euler(degrees));
}

glm::vec3 Transform::LocalEulerAngles() const
{
    return ToEuler(localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    localRotation = Euler(degrees);
}

glm::vec3 Transform::LossyScale() const
{
    // Multiplies axis by axis and ignores rotations between levels, so under a rotated parent with
    // uneven scale it only approximates the real world scale.
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::Forward() const
{
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Transform::Right() const
{
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 Transform::Up() const
{
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::SetForward(const glm::vec3& direction)
{
    // Too short to normalize, so the present rotation stays.
    if (glm::length(direction) < 1e-6f)
        return;
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), {0.0f, 1.0f, 0.0f}));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const
{
    return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const
{
    return glm::inverse(Rotation()) * world;
}

void Transform::Rotate(const glm::vec3& localDegrees)
{
    // The new turn is on the right, so it acts before the existing rotation and thus about the
    // object's own axes.
    localRotation = glm::normalize(localRotation * Euler(localDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp)
{
    const glm::vec3 dir = worldTarget - Position();
    if (glm::length(dir) < 1e-6f)
        return;
    glm::vec3 up = worldUp;
    // An up vector within about 0.8 degrees of the view line leaves no usable sideways axis. A
    // target straight overhead with up (0, 1, 0) gives a dot product of 1, so z takes over as up.
    if (std::abs(glm::dot(glm::normalize(dir), glm::normalize(up))) > 0.9999f)
        up = {0.0f, 0.0f, 1.0f};
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::quat Transform::Euler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q)
{
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    const glm::mat3 m = glm::toMat3(glm::normalize(q));
    // m[col][row]; R(1,2) = -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Away from x = +-90 degrees, cos(x) is a common factor of both atan2 arguments and cancels
    // out.
    if (std::abs(sx) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Near +-90 degrees y and z turn about the same line, and only their combination can be
        // recovered. All of it goes to y: Euler(90, 30, 10) reads back as (90, 20, 0), the same
        // rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings an angle into 0 up to 360: fmod keeps the sign, so -90 becomes 270. Values a rounding
    // error below 360 become 0, so an unrotated axis doesn't flicker between the two.
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0.0f)
            d += 360.0f;
        if (d >= 359.9999f)
            d = 0.0f;
        return d;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

} // namespace engine
