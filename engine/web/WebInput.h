#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace engine {

/// Turns the page's touch, mouse and key events into the engine's input. The first finger down while
/// no other is (or the mouse, while no finger is) is the primary pointer; a browser that sends mouse
/// events after touches does not press twice, because the page stops them. Positions come in CSS pixels
/// from the canvas's top left and become drawable pixels with the origin at the bottom left, y up.
/// Plain C++: the browser back end feeds it, and tests feed it directly.
class WebInput
{
public:
    /// The canvas's backing store in pixels and its box on the page in CSS pixels (they differ by the
    /// device pixel ratio).
    void SetSizes(int drawableWidth, int drawableHeight, double cssWidth, double cssHeight);
    glm::vec2 ToScreen(glm::vec2 css) const;

    void TouchBegan(Input& input, int touchId, glm::vec2 css);
    void TouchMoved(Input& input, int touchId, glm::vec2 css);
    void TouchEnded(Input& input, int touchId, glm::vec2 css);
    void MouseDown(Input& input, glm::vec2 css);
    void MouseMoved(Input& input, glm::vec2 css);
    void MouseUp(Input& input, glm::vec2 css);
    /// Focus lost or tab hidden: nothing stays held, and the next press starts afresh.
    void ReleaseAll(Input& input);

    /// A KeyboardEvent.code ("KeyA", "Digit1", "F5", "ArrowLeft", "Escape") as the engine's key.
    static Key MapKey(std::string_view code);

private:
    int FingerSlot(int touchId, bool claim);

    int drawableWidth = 1, drawableHeight = 1;
    double cssWidth = 1.0, cssHeight = 1.0;
    std::vector<int> fingers; // touch identifier per slot; -1 free
    int primaryFinger = -1;   // slot that drives the pointer
    bool mouseHeld = false;
};

} // namespace engine
