#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// A rim around the graphic on the same object: eight copies in one colour, `width` away in the eight
/// directions, drawn just under it (over a Shadow of the same object). Keeps a text readable on any
/// background.
class Outline : public Component
{
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    float width = 3.0f;          ///< reference units
    bool useGraphicAlpha = true; ///< multiply in the graphic's own alpha

    /// The eight unit directions the copies are pushed in: the sides, then the corners.
    static constexpr glm::vec2 directions[8] = {{1, 0},           {-1, 0},           {0, 1},
                                                {0, -1},          {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                                {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
};

} // namespace engine
