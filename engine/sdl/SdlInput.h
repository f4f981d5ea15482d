#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/sdl/Letterbox.h"

namespace engine {

/// Turns SDL's mouse, finger and key events into the engine's input. The mouse is the primary pointer;
/// so is the first finger down while no other finger is. Positions become drawable pixels with the
/// origin at the bottom left, y up, counted from the corner of the game's picture (the letterbox
/// viewport) rather than of the window. A press that starts on the bars beside the picture is not a press.
class SdlInput
{
public:
    /// The window in window coordinates and its drawable in pixels (they differ on high-DPI screens).
    /// The viewport becomes the whole drawable.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Where in the drawable the game's picture is (after SetSizes).
    void SetViewport(PixelRect rect) { viewport = rect; }
    /// Handles one event; returns true when it was an input event.
    bool Handle(const SDL_Event& event, Input& input);
    /// Focus lost or app paused: nothing stays held, and the next press starts afresh.
    void ReleaseAll(Input& input);

    static Key MapKey(SDL_Keycode key);
    /// Window coordinates (y down) to pixels of the viewport (y up); outside it when on the bars.
    glm::vec2 FromWindow(float x, float y) const;
    /// SDL's finger coordinates (0..1 of the window, y down) to pixels of the viewport (y up).
    glm::vec2 FromFinger(float x, float y) const;
    /// Whether a point from FromWindow or FromFinger lies on the picture.
    bool OnPicture(glm::vec2 at) const;
    /// The point moved onto the picture's nearest edge: a drag that leaves it slides along it.
    glm::vec2 OntoPicture(glm::vec2 at) const;

private:
    int FingerSlot(SDL_FingerID finger, bool claim);

    int windowWidth = 720, windowHeight = 1280;
    int drawableWidth = 720, drawableHeight = 1280;
    PixelRect viewport{0, 0, 720, 1280};
    std::vector<SDL_FingerID> fingers; // slot i holds the SDL finger that is engine finger i (0: free)
    std::vector<bool> slotUsed;
    int primaryFinger = -1; // engine finger driving the pointer, -1: none
    bool mouseHeld = false;
};

} // namespace engine
