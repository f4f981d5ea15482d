#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

/// Keys the game and the developer tools use. Letters and digits have their ASCII values.
enum class Key : int
{
    Unknown = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Num0 = '0',
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Left = 200,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
};

struct Touch
{
    int fingerId = 0;
    glm::vec2 position{0.0f};      ///< pixels, origin bottom left, y up
    glm::vec2 deltaPosition{0.0f}; ///< pixels moved since last frame
    TouchPhase phase = TouchPhase::Began;
};

/// Size of the drawable screen in pixels.
struct Screen
{
    int width = 720;
    int height = 1280;
    float dpi = 160.0f;
    /// Set by the game during a frame in which it only waits for a tap (a menu standing still): the window
    /// may then draw the picture less often while nobody touches the screen. Cleared as each frame begins;
    /// the game itself runs every frame either way.
    bool waitingForTap = false;

    float Aspect() const
    {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

/// One frame's input exactly as the game reads it: what --record writes and --replay puts back.
struct InputState
{
    bool pointerDown = false;
    bool pointerHeld = false;
    bool pointerUp = false;
    glm::vec2 pointerPosition{0.0f};
    std::vector<Touch> touches;
    std::vector<Key> keysDown, keysHeld, keysUp; ///< in key order

    bool operator==(const InputState& other) const;
};

/// This frame's input. Back ends feed it between BeginFrame() and the frame's hooks; game code reads it.
/// Pointer positions are pixels with the origin at the bottom left and y up.
class Input
{
public:
    // Reading (game code).
    bool PointerDown() const { return pointerDown; } ///< pressed this frame
    bool PointerHeld() const { return pointerHeld; } ///< held now (also true in the frame it went down)
    bool PointerUp() const { return pointerUp; }     ///< released this frame
    glm::vec2 PointerPosition() const { return pointerPosition; }
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    bool KeyDown(Key key) const { return keyDown[Index(key)]; } ///< pressed this frame
    bool KeyHeld(Key key) const { return keyHeld[Index(key)]; }
    bool KeyUp(Key key) const { return keyUp[Index(key)]; }
    bool multiTouchEnabled = false; ///< false: only the first touch is reported

    // Feeding (back ends and tests).
    void BeginFrame(); ///< clears this-frame flags, ages touches
    void PressPointer(glm::vec2 position);
    void MovePointer(glm::vec2 position);
    void ReleasePointer(glm::vec2 position);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void TouchBegan(int fingerId, glm::vec2 position);
    void TouchMoved(int fingerId, glm::vec2 position);
    void TouchEnded(int fingerId, glm::vec2 position);
    void ReleaseAll(); ///< focus lost: nothing stays held

    /// The whole state, for recording; Restore puts a recorded one back in place of what was fed.
    InputState Capture() const;
    void Restore(const InputState& state);

private:
    static int Index(Key key)
    {
        return static_cast<int>(key) >= 0 && key < Key::Count ? static_cast<int>(key) : 0;
    }
    Touch* FindTouch(int fingerId);

    bool pointerDown = false;
    bool pointerHeld = false;
    bool pointerUp = false;
    glm::vec2 pointerPosition{0.0f};
    std::vector<Touch> touches;
    std::array<bool, static_cast<int>(Key::Count)> keyDown{};
    std::array<bool, static_cast<int>(Key::Count)> keyHeld{};
    std::array<bool, static_cast<int>(Key::Count)> keyUp{};
};

} // namespace engine
