/*
 * Finds the main camera and converts between world space, GL clip space and screen pixels. The
 * matrices and the three point conversions take separate routes: the conversions work in the
 * camera's own axes with +z forward and never use the matrices. Both rest on the same transform,
 * fieldOfView and Aspect(), so a change to the projection has to be made in both to keep picking
 * in line with drawing.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Camera* Camera::Main()
{
    if (!Engine::HasCurrent())
        return nullptr;
    // Searches the scene on every call and keeps no result, so a camera that is disabled or
    // retagged drops out at once.
    for (Camera* c : Engine::Current().scene.FindObjectsOfType<Camera>())
        if (c->Enabled() && !c->IsDestroyed() && c->Object().ActiveInHierarchy() &&
            c->Object().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

Screen Camera::CurrentScreen()
{
    return Engine::HasCurrent() ? Engine::Current().screen : Screen{};
}

float Camera::Aspect() const
{
    if (aspectOverride)
        return *aspectOverride;
    return CurrentScreen().Aspect();
}

glm::mat4 Camera::WorldToCameraMatrix() const
{
    // The world is left-handed (+z forward); GL's view space looks down -z, so flip z after the inverse.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const Transform& t = GetTransform();
    // Built from position and rotation alone, so scale on the object does not distort the view. A
    // point 5 units ahead ends up at view z = -5.
    const glm::mat4 rigid = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return flip * glm::inverse(rigid);
}

glm::mat4 Camera::ProjectionMatrix() const
{
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Camera::Ray Camera::ScreenPointToRay(glm::vec2 pixels) const
{
    const Screen s = CurrentScreen();
    // Maps 0..width to -1..1: on a 720 pixel wide screen, x = 540 gives 0.5.
    const float ndcX = 2.0f * pixels.x / static_cast<float>(s.width) - 1.0f;
    const float ndcY = 2.0f * pixels.y / static_cast<float>(s.height) - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point at depth 1 in the camera's own axes (x right, y up, z forward).
    const glm::vec3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
    const glm::quat rot = GetTransform().Rotation();
    Ray ray;
    // local has depth 1, so multiplying by nearClipPlane puts the origin on the near plane, before
    // normalizing changes that depth.
    ray.origin = GetTransform().Position() + rot * (local * nearClipPlane);
    ray.direction = glm::normalize(rot * local);
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const Screen s = CurrentScreen();
    const glm::vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's plane has no projection, and the divisions below would blow up.
    // Behind the camera z is negative, which mirrors x and y; ScreenToWorldPoint multiplies by the
    // same z and so undoes it.
    if (std::fabs(local.z) < 1e-12f)
        return {0.0f, 0.0f, 0.0f};
    const float ndcX = local.x / (local.z * tanHalf * Aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(s.width),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(s.height), local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    const Screen s = CurrentScreen();
    const float ndcX = 2.0f * screen.x / static_cast<float>(s.width) - 1.0f;
    const float ndcY = 2.0f * screen.y / static_cast<float>(s.height) - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Scales by depth, not by distance along the ray; z = 0 gives the camera's position for any
    // pixel.
    const glm::vec3 local(ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return GetTransform().Position() + GetTransform().Rotation() * local;
}

} // namespace engine
