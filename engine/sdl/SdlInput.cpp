/*
 * Turns SDL events into Input calls, with positions in pixels of the picture, origin at its bottom
 * left. Raw positions are scaled to the drawable, flipped and shifted by the viewport; presses
 * must begin on the picture, while later moves and releases are clamped onto it. Mouse and touch
 * share one pointer: either the held mouse button or one leading finger owns it, never both.
 * SetSizes must be given the current sizes before events are converted.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>

namespace engine {

void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH)
{
    // The floor of 1 prevents a division by zero in FromWindow, for instance with a window of size
    // 0. A missing drawable size falls back to the window's.
    windowWidth = windowW > 0 ? windowW : 1;
    windowHeight = windowH > 0 ? windowH : 1;
    drawableWidth = drawableW > 0 ? drawableW : windowWidth;
    drawableHeight = drawableH > 0 ? drawableH : windowHeight;
    // Resets the picture to the whole drawable, so a smaller viewport has to be set after this
    // call.
    viewport = {0, 0, drawableWidth, drawableHeight};
}

glm::vec2 SdlInput::FromWindow(float x, float y) const
{
    // Window units can be coarser than pixels. With a 360 x 640 window, a 720 x 1280 drawable and
    // the viewport at 0, 0, the point (100, 40) becomes (200, 1200).
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    return {x * sx - static_cast<float>(viewport.x),
            static_cast<float>(drawableHeight) - y * sy - static_cast<float>(viewport.y)};
}

glm::vec2 SdlInput::FromFinger(float x, float y) const
{
    // SDL gives finger positions as fractions of the window, y down: (0.5, 0.25) on 720 x 1280 is
    // (360, 960) before the viewport shift.
    return {x * static_cast<float>(drawableWidth) - static_cast<float>(viewport.x),
            (1.0f - y) * static_cast<float>(drawableHeight) - static_cast<float>(viewport.y)};
}

bool SdlInput::OnPicture(glm::vec2 at) const
{
    return at.x >= 0.0f && at.y >= 0.0f && at.x < static_cast<float>(viewport.width) &&
           at.y < static_cast<float>(viewport.height);
}

glm::vec2 SdlInput::OntoPicture(glm::vec2 at) const
{
    // The last pixel is size - 1, so a clamped point also passes OnPicture. The viewport must be
    // at least one pixel each way for the clamp range to be valid.
    return {std::clamp(at.x, 0.0f, static_cast<float>(viewport.width - 1)),
            std::clamp(at.y, 0.0f, static_cast<float>(viewport.height - 1))};
}

// Maps SDL's finger ids to small indices that hold while the finger is down. The lowest free slot
// is reused: if finger 0 lifts while 1 stays, the next touch gets 0 and the other keeps 1. Without
// claim, an unknown finger gives -1.
int SdlInput::FingerSlot(SDL_FingerID finger, bool claim)
{
    for (size_t i = 0; i < fingers.size(); ++i)
        if (slotUsed[i] && fingers[i] == finger)
            return static_cast<int>(i);
    if (!claim)
        return -1;
    for (size_t i = 0; i < fingers.size(); ++i)
        if (!slotUsed[i])
        {
            fingers[i] = finger;
            slotUsed[i] = true;
            return static_cast<int>(i);
        }
    fingers.push_back(finger);
    slotUsed.push_back(true);
    return static_cast<int>(fingers.size() - 1);
}

bool SdlInput::Handle(const SDL_Event& e, Input& input)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    {
        // Touch screens also report emulated mouse events (the hints switch them off; this is the
        // guard for drivers that ignore the hints), so a press never arrives twice.
        const bool fromTouch =
            (e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID;
        if (fromTouch)
            return true;
        if (e.type == SDL_MOUSEMOTION)
        {
            if (primaryFinger < 0)
                input.MovePointer(
                    OntoPicture(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            return true;
        }
        // This can't swallow the release of a held mouse button, because a finger becomes primary
        // only while the mouse isn't held.
        if (e.button.button != SDL_BUTTON_LEFT || primaryFinger >= 0)
            return true;
        const glm::vec2 at = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN)
        {
            // mouseHeld stays false for a press outside the picture, so its release is dropped as
            // well.
            if (!OnPicture(at))
                return true;
            mouseHeld = true;
            input.PressPointer(at);
        }
        else if (mouseHeld)
        {
            mouseHeld = false;
            // Clamped rather than refused, so a press dragged off the picture still gets its
            // release.
            input.ReleasePointer(OntoPicture(at));
        }
        return true;
    }
    case SDL_FINGERDOWN:
    {
        const glm::vec2 at = FromFinger(e.tfinger.x, e.tfinger.y);
        if (!OnPicture(at))
            return true; // not claimed, so its motion and its lift are ignored too
        const int slot = FingerSlot(e.tfinger.fingerId, true);
        input.TouchBegan(slot, at);
        // Each claimed finger is reported as a touch, but only one drives the pointer. When it
        // lifts, fingers already down don't take over; the next new touch does.
        if (primaryFinger < 0 && !mouseHeld)
        {
            primaryFinger = slot;
            input.PressPointer(at);
        }
        return true;
    }
    case SDL_FINGERMOTION:
    {
        const int slot = FingerSlot(e.tfinger.fingerId, false);
        if (slot < 0)
            return true;
        const glm::vec2 at = OntoPicture(FromFinger(e.tfinger.x, e.tfinger.y));
        input.TouchMoved(slot, at);
        if (slot == primaryFinger)
            input.MovePointer(at);
        return true;
    }
    case SDL_FINGERUP:
    {
        const int slot = FingerSlot(e.tfinger.fingerId, false);
        if (slot < 0)
            return true;
        const glm::vec2 at = OntoPicture(FromFinger(e.tfinger.x, e.tfinger.y));
        input.TouchEnded(slot, at);
        // Freed only after TouchEnded, which still needs the index; a later finger may then take
        // it.
        slotUsed[static_cast<size_t>(slot)] = false;
        if (slot == primaryFinger)
        {
            primaryFinger = -1;
            input.ReleasePointer(at);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // Auto-repeat is dropped, so holding a key gives a single PressKey.
        if (e.key.repeat != 0)
            return true;
        const Key key = MapKey(e.key.keysym.sym);
        if (key == Key::Unknown)
            return true;
        if (e.type == SDL_KEYDOWN)
            input.PressKey(key);
        else
            input.ReleaseKey(key);
        return true;
    }
    default:
        // False marks an event type not dealt with here. Input events return true even when they
        // are ignored.
        return false;
    }
}

void SdlInput::ReleaseAll(Input& input)
{
    input.ReleaseAll();
    // Forgetting the slots and the held button means lifts that arrive later find nothing to
    // release and are ignored.
    fingers.clear();
    slotUsed.clear();
    primaryFinger = -1;
    mouseHeld = false;
}

Key SdlInput::MapKey(SDL_Keycode k)
{
    // Works by offset, so Key must list its letters in the same unbroken order as SDL: SDLK_c is
    // Key::A + 2. The digits and F1 to F12 below depend on the same.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k)
    {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape; // a phone's back button reads as Escape
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    default:
        // Handle drops Unknown, so unmapped keys don't reach Input.
        return Key::Unknown;
    }
}

} // namespace engine
