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
    if (pointerHeld)
        pointerUp = true;
    pointerHeld = false;
    pointerPosition = position;
}

void Input::PressKey(Key key)
{
    const int i = Index(key);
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
    if (!multiTouchEnabled && !touches.empty() && !FindTouch(fingerId))
        return;
    if (Touch* t = FindTouch(fingerId))
    {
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
        t->deltaPosition += position - t->position;
        t->position = position;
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
    if (pointerHeld)
        ReleasePointer(pointerPosition);
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (keyHeld[i])
            ReleaseKey(static_cast<Key>(i));
    for (Touch& t : touches)
        t.phase = TouchPhase::Ended;
}

} // namespace engine
