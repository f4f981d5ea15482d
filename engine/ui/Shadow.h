#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// A copy of the graphic on the same object, drawn just under it, offset and in one colour.
class Shadow : public Component
{
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f}; ///< reference units; +y is up
    bool useGraphicAlpha = true;           ///< multiply in the graphic's own alpha
};

} // namespace engine
