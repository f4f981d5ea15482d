// A frame drawn straight into the window is the frame the renderer keeps offscreen for reading back; the
// letterbox bars stay black; a scene drawn at a smaller scale leaves the interface at full resolution.
// Frames drawn into the window are read from its back buffer before the swap.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/GlRenderer.h"
#include "tests/showcase/RenderShowcase.h"
#include "engine/render/QualitySettings.h"
#include "engine/sdl/SdlPlatform.h"
#include "support/TestWindow.h"

namespace {
class WindowFrame : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        engine::SdlPlatformDef def = testsupport::TestWindowDef();
        def.keepFrame = false;
        if (!Open(def))
            return;
        engine::RenderShowcase::Build(eng->scene);
        engine::RunFrame(*eng); // uploads, programs
        width = platform->Viewport().width;
        height = platform->Viewport().height;
    }
    // The frame drawn again at `scale`, kept or into the window, read back.
    std::vector<uint8_t> Draw(bool keep, float scale, engine::GlWindowPlace place = {})
    {
        engine::GlRenderer& r = platform->Renderer();
        r.KeepFrame(keep);
        r.SetSceneScale(scale);
        r.Invalidate();
        EXPECT_TRUE(r.Render(*eng, width, height, place));
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(r.ReadFrame(rgba, w, h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        return rgba;
    }
    // Pixels whose colour differs by more than `by` in a channel.
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int by = 0)
    {
        if (a.size() != b.size())
            return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(a[i + k] - b[i + k]) > by)
                {
                    ++n;
                    break;
                }
        return n;
    }

    int width = 0, height = 0;
};

TEST_F(WindowFrame, DrawnIntoTheWindowAsTheKeptFrameWithAndWithoutMultisampling)
{
    for (int samples : {0, 4})
    {
        SCOPED_TRACE(samples);
        eng->GetSystem<engine::QualitySettings>().antiAliasing = samples;
        const std::vector<uint8_t> kept = Draw(true, 1.0f);
        const std::vector<uint8_t> direct = Draw(false, 1.0f);
        // The window's depth buffer is not the kept frame's texture: a depth tie may fall the other way at a
        // few pixels (a handful of 921,600), never more.
        EXPECT_LE(Differing(kept, direct), 20);
        EXPECT_GT(Differing(kept, Draw(false, 0.75f)), 1000) << "and a scaled scene is seen to differ";
        EXPECT_FALSE(platform->Renderer().KeepsFrame());
    }
}

TEST_F(WindowFrame, LetterboxBarsStayBlackAndTheFrameSitsInItsRectangle)
{
    eng->GetSystem<engine::QualitySettings>().antiAliasing = 0;
    engine::GlRenderer& r = platform->Renderer();
    r.KeepFrame(false);
    r.SetSceneScale(1.0f);
    // A full frame first, so the bars would keep its pixels if they were left alone.
    r.Invalidate();
    ASSERT_TRUE(r.Render(*eng, width, height));
    // Letterboxed in the real window: a frame smaller than the window, off its corner.
    const int smallW = width / 2, smallH = height / 2, sx = width / 8, sy = height / 5;
    r.Invalidate();
    (void)r.Render(*eng, smallW, smallH, {width, height, sx, sy});
    std::vector<uint8_t> whole(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, whole.data());
    auto at = [&](int px, int py) {
        return &whole[(static_cast<size_t>(py) * static_cast<size_t>(width) + px) * 4];
    };
    int barsLit = 0, insideBlack = 0, inside = 0;
    for (int py = 0; py < height; py += 7)
        for (int px = 0; px < width; px += 7)
        {
            const uint8_t* p = at(px, py);
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            if (px >= sx && px < sx + smallW && py >= sy && py < sy + smallH)
            {
                ++inside;
                insideBlack += black;
            }
            else
                barsLit += !black;
        }
    EXPECT_EQ(barsLit, 0) << "the bars are black";
    EXPECT_LT(insideBlack, inside / 10) << "the frame fills its rectangle";
}

TEST_F(WindowFrame, ASmallerSceneScaleLeavesTheInterfaceAtFullResolution)
{
    eng->GetSystem<engine::QualitySettings>().antiAliasing = 0;
    const std::vector<uint8_t> full = Draw(false, 1.0f);
    const std::vector<uint8_t> half = Draw(false, 0.5f);
    EXPECT_EQ(platform->Renderer().SceneWidth(), (width + 1) / 2);
    EXPECT_EQ(platform->Renderer().SceneHeight(), (height + 1) / 2);
    EXPECT_GT(Differing(full, half), 1000) << "the scene is drawn at half the pixels, stretched";
    // Inside the button (clear of its rounded corners and shadow) only the interface shows: the label's
    // glyphs and the face, pixel for pixel as at full scale.
    const float sx = static_cast<float>(width) / 720.0f, sy = static_cast<float>(height) / 1280.0f;
    const engine::Rect& b = engine::RenderShowcase::buttonRect;
    const float inset = engine::RenderShowcase::buttonRadius;
    int differ = 0, pixels = 0;
    for (int py = static_cast<int>((b.y + inset) * sy); py < static_cast<int>((b.y + b.height - inset) * sy);
         ++py)
        for (int px = static_cast<int>((b.x + inset) * sx);
             px < static_cast<int>((b.x + b.width - inset) * sx); ++px)
        {
            const size_t i =
                (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4;
            ++pixels;
            differ += full[i] != half[i] || full[i + 1] != half[i + 1] || full[i + 2] != half[i + 2];
        }
    ASSERT_GT(pixels, 1000);
    EXPECT_EQ(differ, 0);
}
} // namespace
