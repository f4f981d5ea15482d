/*
 * Lays out, hit-tests and paints a two-button dialog. LayoutFor derives every rectangle from the
 * screen size alone, and Draw calls it itself, so Press and Release need a layout for the same
 * size to hit what is painted. Press keeps the button under the pointer in `pressed`; Release
 * compares it with the button under the pointer by then.
 */
#include "engine/device/AlertPanel.h"

#include <algorithm>

#include "engine/gl/GlRenderer.h"

namespace engine {

AlertPanel::Layout AlertPanel::LayoutFor(int w, int h)
{
    Layout l;
    // The smaller ratio keeps the panel whole on the screen: 1920 x 1080 gives min(2.67, 0.84), so
    // the height decides.
    l.scale = std::min(static_cast<float>(w) / 720.0f, static_cast<float>(h) / 1280.0f);
    const float s = l.scale;
    const float pw = 620.0f * s;
    const float ph = 460.0f * s;
    l.panel = {(static_cast<float>(w) - pw) * 0.5f, (static_cast<float>(h) - ph) * 0.5f, pw, ph};
    const float pad = 36.0f * s;
    l.title = {l.panel.x + pad, l.panel.yMax() - pad - 60.0f * s, pw - 2 * pad, 60.0f * s};
    const float buttonH = 96.0f * s;
    // Pads left, right and between the buttons leave (620 - 108) / 2 = 256 design units for each.
    const float buttonW = (pw - 3 * pad) * 0.5f;
    l.neutral = {l.panel.x + pad, l.panel.y + pad, buttonW, buttonH};
    l.positive = {l.panel.x + 2 * pad + buttonW, l.panel.y + pad, buttonW, buttonH};
    const float messageBottom = l.neutral.yMax() + pad * 0.5f;
    // The message fills the gap between buttons and title, half a pad off both: 364 - 18 - 150 =
    // 196 design units high.
    l.message = {l.panel.x + pad, messageBottom, pw - 2 * pad, l.title.y - pad * 0.5f - messageBottom};
    return l;
}

int AlertPanel::ButtonAt(const Layout& layout, glm::vec2 at) const
{
    if (layout.positive.Contains(at))
        return 1;
    if (layout.neutral.Contains(at))
        return 0;
    return none;
}

void AlertPanel::Press(const Layout& layout, glm::vec2 at)
{
    pressed = ButtonAt(layout, at);
}

bool AlertPanel::Release(const Layout& layout, glm::vec2 at, AlertQueue::Button& answered)
{
    const int was = pressed;
    // Cleared before either return, so a release off the button ends the press too.
    pressed = none;
    // ButtonAt also gives `none` off the buttons; without the first test, a press and release both
    // outside would match and answer Neutral.
    if (was == none || ButtonAt(layout, at) != was)
        return false;
    answered = was == 1 ? AlertQueue::Button::Positive : AlertQueue::Button::Neutral;
    return true;
}

void AlertPanel::Draw(GlRenderer& renderer, const AlertDef& alert, int w, int h) const
{
    const Layout l = LayoutFor(w, h);
    const float s = l.scale;
    GlUiPainter& p = renderer.Painter();
    PaintRect dim;
    dim.rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
    p.Draw(dim);
    PaintRect panel;
    panel.rect = {l.panel.x, l.panel.y, l.panel.width, l.panel.height};
    panel.color = {0.97f, 0.97f, 0.98f, 1.0f};
    panel.radii = glm::vec4(28.0f * s);
    p.Draw(panel);
    auto button = [&](const Rect& r, const Color& c, const std::string& label) {
        PaintRect b;
        b.rect = {r.x, r.y, r.width, r.height};
        b.color = c;
        // Half the height as radius makes the ends half circles.
        b.radii = glm::vec4(r.height * 0.5f);
        p.Draw(b);
        renderer.Interface().DrawText(label, FontLibrary::defaultFont, 34.0f * s, true, 1, 1, r,
                                      Color::White(), false, true);
    };
    button(l.neutral, {0.55f, 0.58f, 0.63f, 1.0f}, alert.neutralLabel);
    button(l.positive, {0.16f, 0.55f, 0.95f, 1.0f}, alert.positiveLabel);
    renderer.Interface().DrawText(alert.title, FontLibrary::defaultFont, 42.0f * s, true, 1, 1, l.title,
                                  {0.1f, 0.1f, 0.12f, 1.0f}, true, true);
    renderer.Interface().DrawText(alert.message, FontLibrary::defaultFont, 30.0f * s, false, 1, 1, l.message,
                                  {0.2f, 0.2f, 0.24f, 1.0f}, true, true);
}

} // namespace engine
