#pragma once

#include <glm/vec2.hpp>

#include "engine/core/AppServices.h"
#include "engine/render/Rect.h"
#include "engine/device/AlertQueue.h"

namespace engine {

class GlRenderer;

/// The two-button alert dialog drawn in the game: a dimmed screen, a panel with title and message, the
/// neutral button on the left and the positive one on the right. While it stands it takes every press;
/// a button answers when pressed and released on it.
class AlertPanel
{
public:
    struct Layout
    {
        Rect panel, title, message, neutral, positive; ///< screen pixels, origin bottom left
        float scale = 1.0f;                            ///< pixels per unit of the 720 x 1280 design
    };
    static Layout LayoutFor(int screenWidth, int screenHeight);

    /// Pointer went down / up at screen pixels. Returns the button answered on release, if any.
    void Press(const Layout& layout, glm::vec2 at);
    bool Release(const Layout& layout, glm::vec2 at, AlertQueue::Button& answered);
    /// Forgets a half-made press (the dialog changed or focus went).
    void Reset() { pressed = none; }

    void Draw(GlRenderer& renderer, const AlertDef& alert, int screenWidth, int screenHeight) const;

private:
    static constexpr int none = -1;
    int ButtonAt(const Layout& layout, glm::vec2 at) const;
    int pressed = none; // 0 neutral, 1 positive
};

} // namespace engine
