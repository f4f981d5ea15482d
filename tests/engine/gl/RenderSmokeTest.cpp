// Renders the showcase scene in a real (hidden) window and checks the written PNG: not blank, and the
// known colours where the scene puts them. Runs under a virtual display (test.sh starts Xvfb).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/GlRenderer.h"
#include "tests/showcase/RenderShowcase.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {
using engine::Color;

struct Png
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // rows top down, as the file stores them

    // Pixel at screen pixels with the origin bottom left (the engine's convention).
    Color At(float x, float y) const
    {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const unsigned char* p = &rgba[static_cast<size_t>((py * width + px) * 4)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

bool Near(const Color& a, const Color& b, float tolerance)
{
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

float Luma(const Color& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

std::string Describe(const Color& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class RenderSmoke : public testsupport::WindowTest
{
protected:
    void SetUp() override { (void)Open(); }

    Png Shoot(int frames)
    {
        engine::RunLoop(*eng, frames);
        const std::string file = (dir.Path() / "frame.png").string();
        std::string error;
        EXPECT_TRUE(platform->SaveScreenshot(file, &error)) << error;
        // VELKORIS_KEEP_FRAMES=DIR keeps each test's last frame for a look.
        if (const char* keep = std::getenv("VELKORIS_KEEP_FRAMES"))
        {
            std::error_code ec;
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        Png png;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
        if (data)
        {
            png.rgba.assign(data,
                            data + static_cast<size_t>(png.width) * static_cast<size_t>(png.height) * 4);
            stbi_image_free(data);
        }
        return png;
    }

    // Reference units of the 720 x 1280 design to screen pixels.
    float Scale() const
    {
        const engine::Canvas* canvas = eng->scene.FindObjectOfType<engine::Canvas>();
        return canvas ? canvas->ScaleFactor() : 1.0f;
    }
    glm::vec2 Ref(float x, float y) const
    {
        const float s = Scale();
        const glm::vec2 design(720.0f * s, 1280.0f * s);
        const glm::vec2 screen(static_cast<float>(eng->screen.width), static_cast<float>(eng->screen.height));
        return (screen - design) * 0.5f + glm::vec2(x, y) * s; // the canvas is centred when wider
    }

    testsupport::TempDir dir;
};

TEST_F(RenderSmoke, ShowcaseShowsItsColoursWhereTheyBelong)
{
    engine::RenderShowcase::Build(eng->scene);
    const Png png = Shoot(3);
    ASSERT_EQ(png.width, eng->screen.width);
    ASSERT_EQ(png.height, eng->screen.height);
    ASSERT_FALSE(png.rgba.empty());
    using S = engine::RenderShowcase;

    // Not blank: the sky's colour and plenty of others.
    EXPECT_TRUE(Near(png.At(5.0f, static_cast<float>(png.height) - 5.0f), S::skyColor, 0.03f));
    int differentFromSky = 0;
    for (int y = 0; y < png.height; y += 16)
        for (int x = 0; x < png.width; x += 16)
            if (!Near(png.At(static_cast<float>(x), static_cast<float>(y)), S::skyColor, 0.05f))
                ++differentFromSky;
    EXPECT_GT(differentFromSky, 200);

    struct Probe
    {
        const char* what;
        glm::vec2 at;
        Color want;
        bool equal; // false: the colour must not be there
    };
    const engine::Rect b = S::buttonRect;
    const engine::Rect f = S::fillRect;
    const engine::Rect g = S::gradientRect;
    const Probe probes[] = {
        {"button face left of its label", Ref(b.x + 40, b.y + b.height * 0.5f), S::buttonColor, true},
        {"button face right of its label", Ref(b.xMax() - 40, b.y + b.height * 0.5f), S::buttonColor, true},
        // The corner is rounded away (radius 50): its very tip shows what is behind.
        {"rounded corner cut", Ref(b.x + 3, b.yMax() - 3), S::buttonColor, false},
        {"fill upper left quarter", Ref(f.x + f.width * 0.25f, f.y + f.height * 0.75f), S::fillColor, true},
        {"fill lower left quarter", Ref(f.x + f.width * 0.25f, f.y + f.height * 0.25f), S::fillColor, true},
        {"fill upper right quarter", Ref(f.x + f.width * 0.75f, f.y + f.height * 0.75f), S::fillColor, true},
        {"fill's open quarter, lower right", Ref(f.x + f.width * 0.75f, f.y + f.height * 0.25f), S::fillColor,
         false},
        {"gradient bottom", Ref(g.x + g.width * 0.5f, g.y + 2), S::gradientBottom, true},
        {"gradient top", Ref(g.x + g.width * 0.5f, g.yMax() - 2), S::gradientTop, true},
        {"gradient middle is a blend",
         Ref(g.x + g.width * 0.5f, g.y + g.height * 0.5f),
         {0.5f, 0.5f, 0.5f},
         true},
    };
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(p.what);
        const Color got = png.At(p.at.x, p.at.y);
        EXPECT_EQ(Near(got, p.want, p.equal ? 0.08f : 0.25f), p.equal) << "got " << Describe(got);
    }

    // The label's white inside its rectangle, and nowhere else on the button.
    int white = 0;
    const engine::Rect l = S::labelRect;
    for (float y = l.y; y < l.yMax(); y += 1.0f)
        for (float x = l.x; x < l.xMax(); x += 1.0f)
        {
            const glm::vec2 at = Ref(x, y);
            if (Near(png.At(at.x, at.y), S::labelColor, 0.1f))
                ++white;
        }
    EXPECT_GT(white, 200) << "the bold label's pixels";

    // The cube's shadow darkens the ground beside it; the lit ground stays bright.
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 shadowed = camera->WorldToScreenPoint(S::shadowedPoint);
    const glm::vec3 lit = camera->WorldToScreenPoint(S::litPoint);
    const float shadowLuma = Luma(png.At(shadowed.x, shadowed.y));
    const float litLuma = Luma(png.At(lit.x, lit.y));
    EXPECT_LT(shadowLuma, litLuma - 0.2f) << "shadow " << shadowLuma << ", lit " << litLuma;

    // The particles' billboards are magenta at their centre.
    const glm::vec3 spark = camera->WorldToScreenPoint(S::particlePoint);
    EXPECT_TRUE(Near(png.At(spark.x, spark.y), S::particleColor, 0.15f))
        << Describe(png.At(spark.x, spark.y));
}

TEST_F(RenderSmoke, QualitySettingsGetTheNearestOfferedSampleCountAtOrAboveTheAsked)
{
    // llvmpipe offers 4x only: 2x asked is drawn at 4x, not without (the counts the driver offers are read
    // from GL; SampleCountTest has the rule).
    engine::RenderShowcase::Build(eng->scene);
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    struct Case
    {
        int antiAliasing;
        bool multisampled;
    };
    for (const Case c : {Case{4, true}, Case{2, true}, Case{0, false}})
    {
        SCOPED_TRACE(c.antiAliasing);
        eng->GetSystem<engine::QualitySettings>().antiAliasing = c.antiAliasing;
        engine::RunLoop(*eng, 1);
        if (c.multisampled && most >= c.antiAliasing)
        {
            EXPECT_GE(platform->Renderer().Samples(), c.antiAliasing);
            EXPECT_LE(platform->Renderer().Samples(), std::max(4, c.antiAliasing));
        }
        else
        {
            EXPECT_EQ(platform->Renderer().Samples(), 0);
        }
    }
}

TEST_F(RenderSmoke, MotionBlurSmearsWhenTheCameraMoves)
{
    engine::RenderShowcase::Build(eng->scene);
    engine::SceneObject& volumeObj = eng->scene.Create("Post");
    engine::PostProcessVolume& volume = volumeObj.Add<engine::PostProcessVolume>();
    volume.motionBlur.enabled = true;
    volume.motionBlur.shutterAngle = 360.0f;
    volume.motionBlur.sampleCount = 12;
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    auto frameAfterMove = [&](float step) {
        camera->GetTransform().Translate({step, 0.0f, 0.0f});
        return Shoot(1);
    };
    Shoot(1);
    const Png still = frameAfterMove(0.0f);
    EXPECT_FALSE(platform->Renderer().MotionBlurApplied()) << "a camera standing still has nothing to smear";
    const Png moved = frameAfterMove(0.6f);
    EXPECT_TRUE(platform->Renderer().MotionBlurApplied());
    // The box's edges: a sharp frame has few in-between colours along a row, a blurred one many.
    auto blends = [](const Png& png) {
        int count = 0;
        for (int y = png.height / 3; y < png.height * 2 / 3; y += 8)
            for (int x = 1; x < png.width; ++x)
            {
                const float d = std::fabs(Luma(png.At(static_cast<float>(x), static_cast<float>(y))) -
                                          Luma(png.At(static_cast<float>(x - 1), static_cast<float>(y))));
                if (d > 0.12f)
                    ++count;
            }
        return count;
    };
    EXPECT_LT(blends(moved), blends(still)) << "blur softens the hard edges of the moved frame";
}

} // namespace
