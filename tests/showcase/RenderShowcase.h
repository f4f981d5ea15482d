#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"

namespace engine {

class Scene;

/// A small fixed scene that uses every part of the renderer: lit meshes with a material list, a hard
/// shadow on the ground, particles, a rounded button with a shadow and a bold label, a radial image
/// fill and a run-time gradient. The render smoke test checks its colours; the benchmark times it.
/// Positions are for a 720 x 1280 screen (the canvas scales with other sizes).
class RenderShowcase
{
public:
    RenderShowcase() = delete;

    static constexpr Color skyColor{0.45f, 0.70f, 0.95f, 1.0f};
    static constexpr Color groundColor{0.85f, 0.85f, 0.85f, 1.0f};
    static constexpr Color buttonColor{0.10f, 0.75f, 0.30f, 1.0f};
    static constexpr Color labelColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color fillColor{1.0f, 0.55f, 0.0f, 1.0f};
    static constexpr Color particleColor{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr Color gradientBottom{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr Color gradientTop{1.0f, 1.0f, 0.0f, 1.0f};

    // Interface rectangles in reference units (720 x 1280, origin bottom left).
    static constexpr Rect buttonRect{160.0f, 200.0f, 400.0f, 140.0f};
    static constexpr float buttonRadius = 50.0f;
    static constexpr Rect labelRect{260.0f, 220.0f, 200.0f, 100.0f};
    static constexpr Rect fillRect{460.0f, 1000.0f, 200.0f, 200.0f};
    static constexpr Rect gradientRect{60.0f, 1000.0f, 60.0f, 200.0f};

    // World points: on the ground in the cube's shadow, on the lit ground, the particles' emitter.
    static constexpr glm::vec3 shadowedPoint{0.9f, 0.0f, 0.0f};
    static constexpr glm::vec3 litPoint{-2.5f, 0.0f, 0.0f};
    static constexpr glm::vec3 particlePoint{-2.0f, 2.5f, 2.0f};

    /// Builds the scene into `scene` (camera tagged "MainCamera", a sun, meshes, particles, a canvas).
    static void Build(Scene& scene);
};

} // namespace engine
