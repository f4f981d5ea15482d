/*
 * Holds the pointer, key and touch state that the game reads during a frame. BeginFrame drops the
 * one-frame flags and ages the touches, then the feeding methods apply events on top, so it must
 * run before them. Events within a frame add up: a press and release between two BeginFrame calls
 * leave both down and up set, with held false. Capture and Restore copy this state out and back
 * for recording and replay.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame()
{
    pointerDown = false;
    pointerUp = false;
    keyDown.fill(false);
    keyUp.fill(false);
    // Ended touches are gone the frame after; the others stand still until moved.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                  touches.end());
    for (Touch& t : touches)
    {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
}

void Input::PressPointer(glm::vec2 position)
{
    pointerDown = true;
    pointerHeld = true;
    pointerPosition = position;
}

void Input::MovePointer(glm::vec2 position)
{
    pointerPosition = position;
}

void Input::ReleasePointer(glm::vec2 position)
{
    // A release with no press before it moves the pointer but reports no up.
    if (pointerHeld)
        pointerUp = true;
    pointerHeld = false;
    pointerPosition = position;
}

void Input::PressKey(Key key)
{
    const int i = Index(key);
    // Repeated presses of a key already held raise no second down.
    if (!keyHeld[i])
        keyDown[i] = true;
    keyHeld[i] = true;
}

void Input::ReleaseKey(Key key)
{
    const int i = Index(key);
    if (keyHeld[i])
        keyUp[i] = true;
    keyHeld[i] = false;
}

Touch* Input::FindTouch(int fingerId)
{
    for (Touch& t : touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

void Input::TouchBegan(int fingerId, glm::vec2 position)
{
    // With multi-touch off, a second finger is ignored while the list holds a touch, even one that
    // ended this frame. Its later moves and end find no entry and do nothing.
    if (!multiTouchEnabled && !touches.empty() && !FindTouch(fingerId))
        return;
    if (Touch* t = FindTouch(fingerId))
    {
        // A finger already listed reuses its entry, so each id appears once.
        t->position = position;
        t->phase = TouchPhase::Began;
        return;
    }
    touches.push_back(Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
}

void Input::TouchMoved(int fingerId, glm::vec2 position)
{
    if (Touch* t = FindTouch(fingerId))
    {
        // Moves within a frame are summed: x going 10, 13, 18 gives 3 + 5 = 8.
        t->deltaPosition += position - t->position;
        t->position = position;
        // Began is kept through moves in the same frame, or the game would miss the start of the
        // touch.
        if (t->phase != TouchPhase::Began)
            t->phase = TouchPhase::Moved;
    }
}

void Input::TouchEnded(int fingerId, glm::vec2 position)
{
    if (Touch* t = FindTouch(fingerId))
    {
        t->deltaPosition += position - t->position;
        t->position = position;
        t->phase = TouchPhase::Ended;
    }
}

void Input::ReleaseAll()
{
    // Goes through the normal release, so the game also sees the up flag.
    if (pointerHeld)
        ReleasePointer(pointerPosition);
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (keyHeld[i])
            ReleaseKey(static_cast<Key>(i));
    // Ended touches stay listed until the next BeginFrame removes them.
    for (Touch& t : touches)
        t.phase = TouchPhase::Ended;
}

bool InputState::operator==(const InputState& o) const
{
    auto sameTouch = [](const Touch& a, const Touch& b) {
        return a.fingerId == b.fingerId && a.position == b.position && a.deltaPosition == b.deltaPosition &&
               a.phase == b.phase;
    };
    return pointerDown == o.pointerDown && pointerHeld == o.pointerHeld && pointerUp == o.pointerUp &&
           pointerPosition == o.pointerPosition && keysDown == o.keysDown && keysHeld == o.keysHeld &&
           keysUp == o.keysUp &&
           std::equal(touches.begin(), touches.end(), o.touches.begin(), o.touches.end(), sameTouch);
}

InputState Input::Capture() const
{
    InputState s;
    s.pointerDown = pointerDown;
    s.pointerHeld = pointerHeld;
    s.pointerUp = pointerUp;
    s.pointerPosition = pointerPosition;
    s.touches = touches;
    // Slot 0 is skipped because Index sends out-of-range keys there. Counting upward gives the
    // lists their key order.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
    {
        if (keyDown[i])
            s.keysDown.push_back(static_cast<Key>(i));
        if (keyHeld[i])
            s.keysHeld.push_back(static_cast<Key>(i));
        if (keyUp[i])
            s.keysUp.push_back(static_cast<Key>(i));
    }
    return s;
}

void Input::Restore(const InputState& s)
{
    pointerDown = s.pointerDown;
    pointerHeld = s.pointerHeld;
    pointerUp = s.pointerUp;
    pointerPosition = s.pointerPosition;
    touches = s.touches;
    // The lists name only the set keys, so the flags fed before must be cleared first.
    keyDown.fill(false);
    keyHeld.fill(false);
    keyUp.fill(false);
    for (Key k : s.keysDown)
        keyDown[Index(k)] = true;
    for (Key k : s.keysHeld)
        keyHeld[Index(k)] = true;
    for (Key k : s.keysUp)
        keyUp[Index(k)] = true;
}

} // namespace engine
