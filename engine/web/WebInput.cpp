/*
 * Tracks which touches and whether the mouse button are down, and passes them to Input in drawable
 * pixels. Browser touch identifiers are mapped to small reusable slots; one slot or the mouse
 * holds the pointer at a time, and the other cannot press it until it is let go. SetSizes has to
 * run before positions are converted, since the defaults describe a canvas of one pixel.
 */
#include "engine/web/WebInput.h"

#include <algorithm>
#include <string>

namespace engine {

// Sizes stay above zero because ToScreen divides by the CSS size; a missing CSS size becomes the
// drawable one, a ratio of 1.
void WebInput::SetSizes(int drawableW, int drawableH, double cssW, double cssH)
{
    drawableWidth = std::max(1, drawableW);
    drawableHeight = std::max(1, drawableH);
    cssWidth = cssW > 0.0 ? cssW : drawableWidth;
    cssHeight = cssH > 0.0 ? cssH : drawableHeight;
}

// With a drawable of 800 x 600 over a 400 x 300 box, CSS (100, 50) becomes (200, 500).
glm::vec2 WebInput::ToScreen(glm::vec2 css) const
{
    const float sx = static_cast<float>(drawableWidth / cssWidth);
    const float sy = static_cast<float>(drawableHeight / cssHeight);
    return {css.x * sx, static_cast<float>(drawableHeight) - css.y * sy};
}

// Returns the slot of a touch, or -1. With `claim`, an unknown touch takes the lowest free slot or
// a new one at the end: in {7, -1, 9}, claiming 12 returns 1.
int WebInput::FingerSlot(int touchId, bool claim)
{
    for (size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] == touchId)
            return static_cast<int>(i);
    if (!claim)
        return -1;
    for (size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] < 0)
        {
            fingers[i] = touchId;
            return static_cast<int>(i);
        }
    fingers.push_back(touchId);
    return static_cast<int>(fingers.size() - 1);
}

void WebInput::TouchBegan(Input& input, int touchId, glm::vec2 css)
{
    if (FingerSlot(touchId, false) >= 0)
        return; // already down: a repeated start changes nothing
    const int slot = FingerSlot(touchId, true);
    const glm::vec2 at = ToScreen(css);
    input.TouchBegan(slot, at);
    // A finger that lands while the pointer is taken stays a plain touch, even after the primary
    // one lifts.
    if (primaryFinger < 0 && !mouseHeld)
    {
        primaryFinger = slot;
        input.PressPointer(at);
    }
}

void WebInput::TouchMoved(Input& input, int touchId, glm::vec2 css)
{
    const int slot = FingerSlot(touchId, false);
    if (slot < 0)
        return;
    const glm::vec2 at = ToScreen(css);
    input.TouchMoved(slot, at);
    if (slot == primaryFinger)
        input.MovePointer(at);
}

void WebInput::TouchEnded(Input& input, int touchId, glm::vec2 css)
{
    const int slot = FingerSlot(touchId, false);
    if (slot < 0)
        return;
    const glm::vec2 at = ToScreen(css);
    input.TouchEnded(slot, at);
    // Marked free, not erased, so the other fingers keep their slot numbers.
    fingers[static_cast<size_t>(slot)] = -1;
    if (slot == primaryFinger)
    {
        primaryFinger = -1;
        input.ReleasePointer(at);
    }
}

void WebInput::MouseDown(Input& input, glm::vec2 css)
{
    // A refused press leaves `mouseHeld` as it was, so during a touch the matching MouseUp is
    // ignored too.
    if (primaryFinger >= 0 || mouseHeld)
        return;
    mouseHeld = true;
    input.PressPointer(ToScreen(css));
}

void WebInput::MouseMoved(Input& input, glm::vec2 css)
{
    if (primaryFinger < 0)
        input.MovePointer(ToScreen(css));
}

void WebInput::MouseUp(Input& input, glm::vec2 css)
{
    if (!mouseHeld)
        return;
    mouseHeld = false;
    input.ReleasePointer(ToScreen(css));
}

void WebInput::ReleaseAll(Input& input)
{
    input.ReleaseAll();
    // Fingers still on the screen are forgotten; their later moves and ends find no slot and do
    // nothing.
    fingers.clear();
    primaryFinger = -1;
    mouseHeld = false;
}

Key WebInput::MapKey(std::string_view code)
{
    // Relies on the letters being consecutive in Key: "KeyC" is Key::A + 2. Digits and function
    // keys work alike.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    // At most two digits get through, so stoi cannot overflow; "F0" and "F13" give Unknown.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' &&
        std::all_of(code.begin() + 1, code.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    {
        const int n = std::stoi(std::string(code.substr(1)));
        if (n >= 1 && n <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + (n - 1));
        return Key::Unknown;
    }
    static constexpr struct
    {
        std::string_view code;
        Key key;
    } named[] = {
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
    };
    for (const auto& n : named)
        if (code == n.code)
            return n.key;
    return Key::Unknown;
}

} // namespace engine
