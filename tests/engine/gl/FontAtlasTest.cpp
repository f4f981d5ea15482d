// A font atlas lets its pixels go once the GPU holds them: glyphs baked later travel as patches, and the
// atlas rasterises itself whole again when it grows or the copy is lost. The copy must end up as an
// atlas that never let go would be. The window test runs under a virtual display (test.sh starts Xvfb).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/FontLibrary.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlTextureCache.h"
#include "tests/showcase/RenderShowcase.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Text.h"
#include "support/TestWindow.h"

namespace {
using engine::FontAtlas;

std::shared_ptr<engine::FontFace> DefaultFace()
{
    return engine::FontFace::Load(engine::FontLibrary::defaultFont, nullptr);
}

void BakeAll(FontAtlas& atlas, const std::string& text)
{
    for (char c : text)
        atlas.Glyph(static_cast<unsigned char>(c));
}

// What a GPU copy taken at the release holds after the patches went up.
std::vector<uint8_t> Patched(std::vector<uint8_t> copy, const FontAtlas& atlas)
{
    for (const FontAtlas::Patch& p : atlas.Patches())
        for (int row = 0; row < p.height; ++row)
            std::copy_n(p.bytes.begin() + static_cast<long>(row) * p.width, p.width,
                        copy.begin() + static_cast<long>(p.y + row) * atlas.Width() + p.x);
    return copy;
}

TEST(FontAtlas, GlyphsBakedAfterTheReleaseArePatchesThatMakeTheWholeAtlas)
{
    auto face = DefaultFace();
    ASSERT_NE(face, nullptr);
    for (int embolden : {0, 2})
    {
        SCOPED_TRACE(embolden);
        FontAtlas released(face, 40, embolden), whole(face, 40, embolden);
        BakeAll(released, "PLAY");
        const std::vector<uint8_t> copy = released.Pixels();
        released.ReleasePixels();
        EXPECT_TRUE(released.Pixels().empty()) << "the bytes are not held twice";
        EXPECT_EQ(released.ReleasedAt(), released.Version());

        // A space has no bitmap; a codepoint the face lacks is drawn as '?'.
        for (FontAtlas* atlas : {&released, &whole})
        {
            BakeAll(*atlas, "PLAYED! ");
            atlas->Glyph(0xE000);
        }
        ASSERT_EQ(released.Glyph(0xE000).x, released.Glyph('?').x) << "drawn as '?'";
        ASSERT_TRUE(released.PixelsReleased()) << "still the height it had";
        EXPECT_EQ(released.Patches().size(), 4u) << "E, D, ! and ?";
        EXPECT_EQ(released.Height(), whole.Height());
        EXPECT_EQ(Patched(copy, released), whole.Pixels());

        released.RestorePixels();
        EXPECT_FALSE(released.PixelsReleased());
        EXPECT_TRUE(released.Patches().empty());
        EXPECT_EQ(released.Pixels(), whole.Pixels()) << "rasterised again, every glyph in its place";
    }
}

TEST(FontAtlas, AReleasedAtlasThatGrowsIsWholeAgain)
{
    auto face = DefaultFace();
    ASSERT_NE(face, nullptr);
    FontAtlas released(face, 120), whole(face, 120);
    BakeAll(released, "AB");
    BakeAll(whole, "AB");
    released.ReleasePixels();
    const int height = released.Height();
    const std::string more = "CDEFGHIJKLMNOPQRSTUVWXYZ";
    BakeAll(released, more);
    BakeAll(whole, more);
    EXPECT_GT(released.Height(), height);
    EXPECT_FALSE(released.PixelsReleased());
    EXPECT_EQ(released.Pixels(), whole.Pixels());

    FontAtlas empty(face, 20);
    empty.ReleasePixels();
    EXPECT_FALSE(empty.PixelsReleased()) << "nothing baked: the first glyph starts it whole";
}

// The showcase (a bold label on a button) in a hidden window.
struct ShowcaseWindow : testsupport::TestWindow
{
    engine::SceneObject* label = nullptr;

    /// False: the test has been skipped or failed (TestWindow::Open).
    bool Open()
    {
        if (!TestWindow::Open())
            return false;
        engine::RenderShowcase::Build(eng->scene);
        label = eng->scene.Find("Label");
        EXPECT_NE(label, nullptr) << "the showcase has its label";
        return label != nullptr;
    }
    void Show(const std::string& text)
    {
        label->Get<engine::Text>()->text = text;
        engine::RunFrame(*eng);
    }
    std::vector<uint8_t> Pixels(int* width = nullptr)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(platform->Renderer().ReadFrame(rgba, w, h));
        if (width)
            *width = w;
        return rgba;
    }
};

// The label drawn with its text changed after the first frame (new glyphs go up as patches), frame by
// frame; empty when the window did not open (the test has been skipped or failed).
std::vector<uint8_t> LabelFrame(const std::vector<std::string>& texts)
{
    ShowcaseWindow window;
    if (!window.Open())
        return {};
    for (const std::string& text : texts)
        window.Show(text);
    return window.Pixels();
}

// The largest difference of any channel between two frames.
int MostApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

TEST(FontAtlas, PatchedCopyDrawsAsAFreshOne)
{
    const std::vector<uint8_t> fresh = LabelFrame({"PLAY", "PLAY"});
    if (fresh.empty())
        return;
    // The P comes second, as a patch, to another place in the atlas: sampled there, the picture may
    // differ in the last bit of a channel, not by a glyph's edge.
    const std::vector<uint8_t> patched = LabelFrame({"LAY", "PLAY"});
    ASSERT_FALSE(patched.empty());
    EXPECT_LE(MostApart(patched, fresh), 2);
    EXPECT_GT(MostApart(LabelFrame({"LAY", "LAY"}), fresh), 64) << "the P shows in the picture";
}

// How wide the label's white ink is across its rectangle on the green button, in pixels of a frame
// `width` wide.
int InkWidth(const std::vector<uint8_t>& rgba, int width)
{
    const float k = static_cast<float>(width) / 720.0f; // the showcase is laid out for 720 across
    const engine::Rect b = engine::RenderShowcase::labelRect;
    int lo = width, hi = -1;
    for (int y = static_cast<int>(b.y * k); y < static_cast<int>(b.yMax() * k); ++y)
        for (int x = static_cast<int>(b.x * k); x < static_cast<int>(b.xMax() * k); ++x)
        {
            const uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            if (p[0] > 230 && p[1] > 230 && p[2] > 230)
                lo = std::min(lo, x), hi = std::max(hi, x);
        }
    return hi >= lo ? hi - lo + 1 : 0;
}

TEST(FontAtlas, AScaledTextIsStretchedFromItsDesignSizesAtlas)
{
    ShowcaseWindow window;
    if (!window.Open())
        return;
    window.Show("PLAY");
    int width = 0;
    const std::vector<uint8_t> first = window.Pixels(&width);
    const int full = InkWidth(first, width);
    ASSERT_GT(full, 40);
    const uint64_t uploads = window.platform->Renderer().Textures().Uploads();
    // A pop-up grows from nothing: each of its sizes is the same atlas, stretched.
    int half = 0;
    for (float s : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.1f})
    {
        window.label->transform.localScale = glm::vec3(s, s, 1.0f);
        engine::RunFrame(*window.eng);
        if (s == 0.5f)
            half = InkWidth(window.Pixels(), width);
    }
    EXPECT_EQ(window.platform->Renderer().Textures().Uploads(), uploads) << "no atlas baked on the way";
    EXPECT_NEAR(half, full / 2, full / 10) << "drawn at half the width";
}

} // namespace
