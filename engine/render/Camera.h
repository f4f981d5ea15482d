#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Input.h"
#include "engine/scene/Component.h"

namespace engine {

/// A perspective camera at its object's transform, looking along the object's +z with +y up.
/// It fills the whole screen; screen points are pixels with the origin bottom left, like engine::Input.
class Camera : public Component
{
public:
    /// A ray in world space; `direction` has length 1.
    struct Ray
    {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.0f;    ///< degrees, vertical
    float nearClipPlane = 0.3f;   ///< world units
    float farClipPlane = 1000.0f; ///< world units
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f; ///< cameras draw from low to high depth

    /// The first enabled camera on an active object tagged "MainCamera", in scene order; else null.
    static Camera* Main();

    /// Width over height: the screen's unless SetAspect overrides it.
    float Aspect() const;
    void SetAspect(float widthOverHeight) { aspectOverride = widthOverHeight; }
    void ResetAspect() { aspectOverride.reset(); }

    /// World to view space in the GL convention (the camera looks down view -z), so that
    /// ProjectionMatrix() * WorldToCameraMatrix() maps the visible world into GL clip space.
    glm::mat4 WorldToCameraMatrix() const;
    /// GL perspective projection from fieldOfView, Aspect() and the clip planes.
    glm::mat4 ProjectionMatrix() const;

    /// The ray from the near plane through a screen point (pixels).
    Ray ScreenPointToRay(glm::vec2 pixels) const;
    /// x, y: pixels; z: world units in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    /// The engine's current screen size (720 x 1280 when no engine runs).
    static Screen CurrentScreen();

private:
    std::optional<float> aspectOverride;
};

} // namespace engine
