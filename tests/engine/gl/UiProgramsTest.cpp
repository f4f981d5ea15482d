// The interface painter draws each run with the least program that paints it: plain boxes, glyphs and
// pictures that nothing cuts take the lean programs, rounded corners and cut clips the shaped ones. The
// picture must not tell which ran. Runs in a hidden window (test.sh starts Xvfb).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/gl/FontLibrary.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlUiPainter.h"
#include "engine/render/Rect.h"
#include "support/TestWindow.h"

namespace {
using Program = engine::GlUiPainter::Program;

class UiPrograms : public testsupport::WindowTest
{
public: // the table of cases below reaches in
    void SetUp() override
    {
        if (!Open())
            return;
        // A 4 x 4 picture of four colours, some see-through: sampled, it shows whether the texture ran.
        const uint8_t quarter[4][4] = {{255, 40, 40, 255}, {40, 255, 40, 160}, {40, 40, 255, 255}, {250, 250, 30, 90}};
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.insert(pixels.end(), quarter[(y / 2) * 2 + x / 2], quarter[(y / 2) * 2 + x / 2] + 4);
        glGenTextures(1, &picture);
        glBindTexture(GL_TEXTURE_2D, picture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        platform->RenderEmpty(); // the frame's size, and a background of black with a white quad
        width = platform->Renderer().FrameWidth();
        height = platform->Renderer().FrameHeight();
    }
    void TearDown() override
    {
        if (picture != 0)
            glDeleteTextures(1, &picture);
        WindowTest::TearDown();
    }

    engine::GlUiPainter& Painter() { return platform->Renderer().Painter(); }

    // `paint` onto the empty frame, lean programs or not; the frame read back.
    template <typename Paint>
    std::vector<uint8_t> Picture(bool lean, Paint paint, std::vector<Program>* programs = nullptr)
    {
        engine::GlRenderer& r = platform->Renderer();
        r.RenderEmpty(width, height);
        Painter().UseLeanPrograms(lean);
        r.BeginOverlay();
        paint();
        r.EndOverlay();
        Painter().UseLeanPrograms(true);
        if (programs)
            *programs = Painter().LastPrograms();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(r.ReadFrame(rgba, w, h));
        return rgba;
    }

    engine::PaintRect Box(float x, float y, float w, float h)
    {
        engine::PaintRect p;
        p.rect = {x, y, w, h};
        return p;
    }

    GLuint picture = 0;
    int width = 0, height = 0;
};

TEST_F(UiPrograms, EachRunTakesTheLeastProgramThatPaintsIt)
{
    struct Case
    {
        const char* what;
        std::function<engine::PaintRect(UiPrograms&)> make;
        Program expected;
    };
    const std::vector<Case> cases = {
        {"plain box at fractions of a pixel",
         [](UiPrograms& t) { return t.Box(10.3f, 20.7f, 40.2f, 30.5f); }, Program::PlainColour},
        {"a clip that holds the box wholly",
         [](UiPrograms& t) {
             engine::PaintRect p = t.Box(10, 10, 40, 40);
             p.clip = {10, 10, 50, 50};
             return p;
         },
         Program::PlainColour},
        {"one rounded corner",
         [](UiPrograms& t) {
             engine::PaintRect p = t.Box(10, 10, 40, 40);
             p.radii = {0, 0, 3, 0};
             return p;
         },
         Program::ShapedColour},
        {"a clip that cuts one side",
         [](UiPrograms& t) {
             engine::PaintRect p = t.Box(10, 10, 40, 40);
             p.clip = {-1e9f, -1e9f, 49.9f, 1e9f};
             return p;
         },
         Program::ShapedColour},
        {"a picture",
         [](UiPrograms& t) {
             engine::PaintRect p = t.Box(10, 10, 40, 40);
             p.texture = t.picture;
             return p;
         },
         Program::PlainTexture},
        {"a rounded picture",
         [](UiPrograms& t) {
             engine::PaintRect p = t.Box(10, 10, 40, 40);
             p.texture = t.picture;
             p.radii = glm::vec4(8.0f);
             return p;
         },
         Program::ShapedTexture},
        {"the white texture named: a plain colour",
         [](UiPrograms& t) {
             engine::PaintRect p = t.Box(10, 10, 40, 40);
             p.texture = t.Painter().WhiteTexture();
             return p;
         },
         Program::PlainColour},
    };
    for (const Case& c : cases)
    {
        std::vector<Program> programs;
        const engine::PaintRect p = c.make(*this);
        Picture(true, [&] { Painter().Draw(p); }, &programs);
        EXPECT_EQ(programs, std::vector<Program>{c.expected}) << c.what;
        Picture(false, [&] { Painter().Draw(p); }, &programs);
        EXPECT_EQ(programs, std::vector<Program>{Program::ShapedTexture}) << c.what << ", reference";
    }

    // A fill's triangles: judged by where the triangles lie, not the whole rectangle.
    engine::PaintRect fill = Box(10, 10, 100, 100);
    fill.clip = {-1e9f, -1e9f, 60.0f, 1e9f}; // cuts the rectangle's right half only
    std::vector<Program> programs;
    Picture(true, [&] { Painter().DrawTriangles(fill, {{0, 0}, {0.5f, 0}, {0, 1}}); }, &programs);
    EXPECT_EQ(programs, std::vector<Program>{Program::PlainColour}) << "left half";
    Picture(true, [&] { Painter().DrawTriangles(fill, {{0, 0}, {1, 0}, {0, 1}}); }, &programs);
    EXPECT_EQ(programs, std::vector<Program>{Program::ShapedColour}) << "over the clip";

    // Runs break where the program changes, and only there, in the order drawn.
    Picture(true,
            [&] {
                Painter().Draw(Box(0, 0, 10, 10));
                Painter().Draw(Box(20, 0, 10, 10));
                engine::PaintRect round = Box(40, 0, 10, 10);
                round.radii = glm::vec4(2.0f);
                Painter().Draw(round);
                Painter().Draw(Box(60, 0, 10, 10));
            },
            &programs);
    EXPECT_EQ(programs, (std::vector<Program>{Program::PlainColour, Program::ShapedColour, Program::PlainColour}));
}

TEST_F(UiPrograms, LeanProgramsPaintWhatTheShapedOnePaints)
{
    engine::GlUiRenderer& ui = platform->Renderer().Interface();
    const float cx = static_cast<float>(width) * 0.5f, cy = static_cast<float>(height) * 0.5f;
    auto paint = [&] {
        // Over the black and the white of the empty frame, at fractions of a pixel, see-through.
        engine::PaintRect plain = Box(cx - 200.4f, cy - 150.6f, 230.3f, 120.8f);
        plain.color = engine::Color(0.9f, 0.3f, 0.1f, 0.7f);
        Painter().Draw(plain);
        engine::PaintRect rounded = Box(cx - 60.25f, cy - 20.5f, 180.0f, 90.3f);
        rounded.color = engine::Color(0.1f, 0.5f, 0.9f, 0.8f);
        rounded.radii = {30.0f, 0.0f, 12.5f, 45.0f};
        Painter().Draw(rounded);
        engine::PaintRect pic = Box(cx - 150.7f, cy + 40.2f, 97.3f, 61.9f);
        pic.texture = picture;
        pic.color = engine::Color(1.0f, 1.0f, 1.0f, 0.9f);
        Painter().Draw(pic);
        engine::PaintRect cut = pic;
        cut.rect.x += 120.0f;
        cut.clip = {cut.rect.x + 20.0f, -1e9f, 1e9f, cut.rect.y + 40.0f};
        Painter().Draw(cut);
        engine::PaintRect fill = Box(cx + 60.5f, cy - 180.0f, 120.0f, 100.0f);
        fill.color = engine::Color(0.2f, 0.9f, 0.3f, 0.6f);
        Painter().DrawTriangles(fill, {{0, 0}, {1, 0}, {0.3f, 1}, {0.3f, 1}, {1, 0}, {1, 0.6f}});
        // Glyphs: a line that fits, and one cut by its box (clipped), in one atlas.
        ui.DrawText("Lean glyphs, same picture", engine::FontLibrary::defaultFont, 26.0f, false, 0, 0,
                    engine::Rect(cx - 250.0f, cy - 260.0f, 500.0f, 40.0f), engine::Color(1.0f, 1.0f, 1.0f, 0.95f),
                    false, true);
        ui.DrawText("Cut by the clip at both ends", engine::FontLibrary::defaultFont, 30.0f, true, 1, 1,
                    engine::Rect(cx - 120.0f, cy + 150.0f, 240.0f, 24.0f), engine::Color(0.1f, 0.1f, 0.1f, 1.0f),
                    false, true);
    };
    std::vector<Program> programs;
    const std::vector<uint8_t> lean = Picture(true, paint, &programs);
    // Every program ran in the lean picture, so each one's picture is held against the reference.
    for (Program p : {Program::PlainColour, Program::PlainTexture, Program::ShapedColour, Program::ShapedTexture})
        EXPECT_NE(std::find(programs.begin(), programs.end(), p), programs.end()) << static_cast<int>(p);
    const std::vector<uint8_t> reference = Picture(false, paint);
    ASSERT_EQ(lean.size(), reference.size());
    size_t differing = 0;
    for (size_t i = 0; i < lean.size(); ++i)
        differing += lean[i] != reference[i];
    EXPECT_EQ(differing, 0u) << "channels that differ from the shaped program's picture";
    EXPECT_NE(lean, Picture(true, [] {})) << "something was painted";
}

TEST_F(UiPrograms, ClipStaysWithThePaintingInALetterboxedWindow)
{
    // The painting starts 40 pixels into the window; its clip is in the painting's pixels, as its boxes.
    engine::GlRenderer& r = platform->Renderer();
    r.KeepFrame(false); // drawn into the window itself, where the painting's corner is not the window's
    const int inset = 40;
    r.RenderEmpty(width - inset, height, {width, height, inset, 0});
    r.BeginOverlay();
    engine::PaintRect p = Box(0, 0, 100, 20);
    p.color = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    p.clip = {0.0f, 0.0f, 30.0f, 20.0f};
    Painter().Draw(p);
    r.EndOverlay();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(r.ReadFrame(rgba, w, h)); // the painting's rectangle, bottom row first
    ASSERT_EQ(w, width - inset);
    auto red = [&](int x) { return rgba[static_cast<size_t>(10 * w + x) * 4]; };
    EXPECT_EQ(red(5), 255) << "inside the clip";
    EXPECT_EQ(red(25), 255) << "inside the clip";
    EXPECT_EQ(red(35), 0) << "past the clip";
    EXPECT_EQ(red(90), 0) << "past the clip";
}
} // namespace
