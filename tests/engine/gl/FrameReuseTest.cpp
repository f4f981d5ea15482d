// A frame made of what the last one was made of is shown again instead of drawn again; any change to what
// the picture is made of must show in the very next frame. Runs in a hidden window (test.sh starts Xvfb).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/GlRenderer.h"
#include "tests/showcase/RenderShowcase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "support/TestWindow.h"

namespace {
// Each test starts from a freshly built showcase scene. The tests pair two checks: LastFrameDrawn
// tells whether the renderer drew or reused a frame, and the pixels read back tell whether the
// picture is right. Either alone would miss a case, such as a redraw made from stale data.
class FrameReuse : public testsupport::WindowTest
{
public: // the table of changes below reaches in
    void SetUp() override
    {
        // Without an open window there is no engine whose scene could be filled, so set-up ends
        // here.
        if (!Open())
            return;
        engine::RenderShowcase::Build(eng->scene);
    }
    std::vector<uint8_t> Pixels()
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // A failed read is recorded as a test failure but does not stop the caller, which then
        // gets whatever the buffer holds.
        EXPECT_TRUE(platform->Renderer().ReadFrame(rgba, w, h));
        return rgba;
    }
    // The name must be one the showcase builds, since the callers use the reference at once.
    engine::SceneObject& Object(const char* name)
    {
        engine::SceneObject* o = eng->scene.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(FrameReuse, StillSceneIsDrawnOnceThenShownAgain)
{
    // The first frame has no earlier one to reuse, so it has to be drawn.
    engine::RunFrame(*eng);
    EXPECT_TRUE(platform->LastFrameDrawn());
    const std::vector<uint8_t> first = Pixels();
    for (int i = 0; i < 5; ++i)
    {
        engine::RunFrame(*eng);
        // The first pass of the loop is the second frame overall, hence i + 2 in the message.
        EXPECT_FALSE(platform->LastFrameDrawn()) << "frame " << i + 2;
    }
    // Showing a frame again must leave the same picture, byte for byte, after five reuses.
    EXPECT_EQ(Pixels(), first);
}

struct Change
{
    const char* what;
    std::function<void(FrameReuse&)> apply;
};

TEST_F(FrameReuse, ChangeAfterAnIdleStretchShowsInTheNextFrame)
{
    // Looked up before any change runs, so the entry that switches the pillar back on needs no
    // search by name while it is inactive.
    engine::SceneObject* pillar = &Object("Pillar");
    // The entries run in order on one scene and their effects pile up. The pillar must be back on
    // before its mesh is edited, or the edit would not be seen, so keep this order when adding
    // entries.
    const Change changes[] = {
        {"object moved",
         [](FrameReuse& t) {
             t.Object("Box").transform.Translate({0.4f, 0.0f, 0.0f});
         }},
        {"object switched off", [pillar](FrameReuse&) { pillar->SetActive(false); }},
        {"object switched on again", [pillar](FrameReuse&) { pillar->SetActive(true); }},
        {"material colour",
         [](FrameReuse& t) {
             t.Object("Box").Get<engine::MeshRenderer>()->material()->SetColor({0, 1, 0, 1});
         }},
        {"emission colour",
         [](FrameReuse& t) {
             t.Object("Ball").Get<engine::MeshRenderer>()->material()->SetColor("_EmissionColor",
                                                                                {1, 0, 1, 1});
         }},
        {"mesh edited in place",
         [](FrameReuse& t) {
             engine::Mesh& m = *t.Object("Pillar").Get<engine::MeshRenderer>()->mesh;
             for (glm::vec3& v : m.vertices)
                 v.x *= 2.0f;
             // The renderer keeps the same Mesh object and only its vertices differ, so the edit
             // is announced here.
             m.MarkChanged();
         }},
        {"light dimmed", [](FrameReuse& t) { t.Object("Sun").Get<engine::Light>()->intensity = 0.3f; }},
        {"ambient light",
         [](FrameReuse& t) {
             t.eng->GetSystem<engine::RenderSettings>().ambientLight = {1, 0, 0, 1};
         }},
        {"camera clear colour",
         [](FrameReuse& t) {
             t.Object("Main Camera").Get<engine::Camera>()->clearColor = {1, 1, 0, 1};
         }},
        {"camera turned",
         [](FrameReuse& t) {
             t.Object("Main Camera").transform.LookAt({1.0f, 0.5f, 0.0f});
         }},
        {"particles cleared",
         [](FrameReuse& t) { t.Object("Sparks").Get<engine::ParticleSystem>()->Clear(); }},
        {"text changed", [](FrameReuse& t) { t.Object("Label").Get<engine::Text>()->text = "STOP"; }},
        {"text colour",
         [](FrameReuse& t) {
             t.Object("Label").Get<engine::Text>()->color = {0, 0, 0, 1};
         }},
        {"image fill", [](FrameReuse& t) { t.Object("Fill").Get<engine::Image>()->fillAmount = 0.3f; }},
        {"texture pixels",
         [](FrameReuse& t) {
             engine::Texture& tex = *t.Object("Gradient").Get<engine::RawImage>()->texture;
             tex.SetPixel(0, 0, {1, 0, 0, 1});
             tex.SetPixel(0, 1, {1, 0, 0, 1});
             // Both pixels are written first and handed over with one Apply.
             tex.Apply();
         }},
        {"texture replaced at once",
         [](FrameReuse& t) {
             // Here the texture object itself is swapped, while the entry above edits pixels
             // inside the one already shown.
             auto tex = std::make_shared<engine::Texture>(1, 1);
             tex->SetPixel(0, 0, {0, 0, 1, 1});
             tex->Apply();
             t.Object("Gradient").Get<engine::RawImage>()->texture = tex;
         }},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        // Three frames let the previous entry's change be drawn and then settle, so the last of
        // them is a reused one.
        for (int i = 0; i < 3; ++i)
            engine::RunFrame(*eng);
        // If the scene were still being redrawn, a drawn frame after the change would prove
        // nothing.
        ASSERT_FALSE(platform->LastFrameDrawn()) << "the scene should stand still before the change";
        const std::vector<uint8_t> before = Pixels();
        c.apply(*this);
        engine::RunFrame(*eng);
        EXPECT_TRUE(platform->LastFrameDrawn());
        // The frame must also look different, so a redraw that missed the change fails here.
        EXPECT_NE(Pixels(), before);
    }
}

TEST_F(FrameReuse, OverlayAndRenderEmptyForceTheNextFrame)
{
    for (int i = 0; i < 3; ++i)
        engine::RunFrame(*eng);
    ASSERT_FALSE(platform->LastFrameDrawn());
    const std::vector<uint8_t> scene = Pixels();
    platform->RenderEmpty(); // draws over the frame
    // Nothing in the scene changed, yet the frame on screen is no longer the scene's, so reuse
    // would show the wrong picture.
    engine::RunFrame(*eng);
    EXPECT_TRUE(platform->LastFrameDrawn());
    EXPECT_EQ(Pixels(), scene);

    // The same rule for an overlay: the mark is painted outside RunFrame, so no scene object
    // records it.
    platform->Renderer().BeginOverlay();
    engine::PaintRect mark;
    mark.rect = {0.0f, 0.0f, 50.0f, 50.0f};
    platform->Renderer().Painter().Draw(mark);
    platform->Renderer().EndOverlay();
    engine::RunFrame(*eng);
    EXPECT_TRUE(platform->LastFrameDrawn());
    // Equal pixels show that no trace of the mark is left.
    EXPECT_EQ(Pixels(), scene);
}
TEST_F(FrameReuse, ParticleOnlyFramesWaitWhileThePointerIsUp)
{
    platform->Renderer().SetIdleParticleInterval(4);
    engine::ParticleSystem& sparks = *Object("Sparks").Get<engine::ParticleSystem>();
    // Applies the change, runs one frame and notes 1 for drawn or 0 for reused, so a whole run
    // compares as one string and a mismatch shows which frame was off.
    auto drawnOf = [&](int frames, const std::function<void(int)>& each) {
        std::string drawn;
        for (int i = 0; i < frames; ++i)
        {
            each(i);
            engine::RunFrame(*eng);
            drawn += platform->LastFrameDrawn() ? '1' : '0';
        }
        return drawn;
    };
    for (int i = 0; i < 3; ++i)
        engine::RunFrame(*eng);
    ASSERT_FALSE(platform->LastFrameDrawn());
    // After a still stretch the first particle change shows at once (a particle emitted now is drawn from
    // the next frame on), then every fourth frame.
    EXPECT_EQ(drawnOf(9, [&](int) { sparks.Emit(1); }), "010001000");
    // A change to anything else shows in the very next frame, particles or not.
    EXPECT_EQ(drawnOf(1,
                      [&](int) {
                          sparks.Emit(1);
                          Object("Box").transform.Translate({0.4f, 0.0f, 0.0f});
                      }),
              "1");
    // A held pointer: every frame is drawn.
    eng->input.PressPointer({10.0f, 10.0f});
    // The interval is still 4, but no frame waits while the pointer is down. The first frame is
    // drawn too, because particles emitted before it are already there to show.
    EXPECT_EQ(drawnOf(4, [&](int) { sparks.Emit(1); }), "1111");
    eng->input.ReleasePointer({10.0f, 10.0f});
}
} // namespace
