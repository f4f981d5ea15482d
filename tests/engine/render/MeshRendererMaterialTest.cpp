/*
 * Checks when a renderer shares its materials and when it gets copies of its own. Two renderers
 * start on the same two material pointers, so comparing pointers shows whether a slot is still
 * shared. Writing through the non-const `materials` list gives that slot its own copy, setting
 * shared materials drops the copy, and reading leaves the sharing as it was.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessEngine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

namespace {
// Two cars of one template: both renderers start on the same two materials.
struct TwoRenderers
{
    // The order of the members matters: Make uses the engine and both materials, so all three must
    // be initialised before `a` and `b`.
    engine::HeadlessEngine headless;
    std::shared_ptr<Material> body = std::make_shared<Material>("Body", Color(0.2f, 0.4f, 0.9f, 1));
    std::shared_ptr<Material> trim = std::make_shared<Material>("Trim", Color::White());
    MeshRenderer& a = Make("A");
    MeshRenderer& b = Make("B");

    MeshRenderer& Make(const char* name)
    {
        MeshRenderer& r = headless.ActiveScene().Create(name).Add<MeshRenderer>();
        r.SetSharedMaterials({body, trim});
        return r;
    }
};
} // namespace

TEST(MeshRendererMaterials, WritingThroughOneRendererChangesItAlone)
{
    struct Case
    {
        const char* what;
        const char* property;
        size_t slot;
    };
    const Case cases[] = {
        {"blinking: emission of slot 0", "_EmissionColor", 0},
        {"road colour: colour of slot 1", "_Color", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a copy made for one slot cannot affect the next case.
        TwoRenderers s;
        // Fetched before the write, while the slot still holds the shared material; afterwards it
        // serves as the reference for both renderers.
        const std::shared_ptr<Material> shared = s.a.SharedMaterials()[c.slot];
        const Color before = shared->GetColor(c.property);
        // Differs from the starting value of either case, black emission and white trim, so a
        // write leaking into the shared material would show.
        const Color red(1, 0, 0, 1);

        // The copy has to be in the slot before SetColor runs, because SetColor acts on a material
        // and not on the renderer that uses it.
        s.a.materials[c.slot]->SetColor(c.property, red);

        EXPECT_EQ(s.a.MaterialFor(c.slot)->GetColor(c.property), red) << "drawn with its own copy";
        EXPECT_NE(s.a.MaterialFor(c.slot), shared);
        EXPECT_EQ(s.a.MaterialFor(c.slot)->name, shared->name);
        EXPECT_EQ(s.b.MaterialFor(c.slot), shared) << "the other renderer keeps the shared one";
        EXPECT_EQ(shared->GetColor(c.property), before);
        // With two slots, 1 - slot names the other one: 0 gives 1, and 1 gives 0.
        EXPECT_EQ(s.a.MaterialFor(1 - c.slot), s.b.MaterialFor(1 - c.slot)) << "the other slot stays shared";

        // Later writes go to the same copy: one copy per slot, not one per write.
        const std::shared_ptr<Material> copy = s.a.MaterialFor(c.slot);
        s.a.materials[c.slot]->SetColor(c.property, Color::Black());
        EXPECT_EQ(s.a.MaterialFor(c.slot), copy);
        EXPECT_EQ(copy->GetColor(c.property), Color::Black());
    }
}

TEST(MeshRendererMaterials, SettingSharedMaterialsReplacesTheCopies)
{
    TwoRenderers s;
    s.a.materials[0]->SetColor("_EmissionColor", {1, 1, 0, 1});
    // An assertion that stops the test: without an own copy here, the checks that it gets replaced
    // would prove nothing.
    ASSERT_TRUE(s.a.materials.IsOwn(0));

    // The car's set-up hands the road its two colour materials.
    auto roadTop = std::make_shared<Material>("RoadTop", Color(0, 1, 0, 1));
    auto roadSide = std::make_shared<Material>("RoadSide", Color(0, 0.5f, 0, 1));
    s.a.SetSharedMaterials({roadTop, roadSide});
    EXPECT_EQ(s.a.MaterialFor(0), roadTop);
    EXPECT_EQ(s.a.MaterialFor(1), roadSide);
    EXPECT_FALSE(s.a.materials.IsOwn(0));

    // Shared again: the next write copies the new material, never changing the one handed in.
    s.a.materials[0]->SetColor("_Color", {1, 0, 1, 1});
    EXPECT_EQ(roadTop->GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(s.a.MaterialFor(0)->GetColor("_Color"), Color(1, 0, 1, 1));

    // SetMaterial puts a shared one into slot 0 and leaves slot 1 as it was.
    s.a.materials[1]->SetColor("_Color", Color::Black());
    // Slot 1 now holds a black copy of roadSide; the pointer is kept to show that setting slot 0
    // does not touch it.
    const std::shared_ptr<Material> ownSide = s.a.MaterialFor(1);
    s.a.SetMaterial(s.body);
    EXPECT_EQ(s.a.MaterialFor(0), s.body);
    EXPECT_EQ(s.a.MaterialFor(1), ownSide);
    EXPECT_TRUE(s.a.materials.IsOwn(1));
    // Index 5 in a list of two falls back to index 1, so it returns the same own copy.
    EXPECT_EQ(s.a.MaterialFor(5), ownSide) << "the last slot serves the sub-meshes beyond the list";
}

TEST(MeshRendererMaterials, ReadingThroughAConstListCopiesNothing)
{
    TwoRenderers s;
    // The const reference selects the const access to `materials`; the same expression on `s.a`
    // would be the writing kind and would copy.
    const MeshRenderer& view = s.a;
    EXPECT_EQ(view.materials[0]->GetColor("_Color"), s.body->GetColor("_Color"));
    EXPECT_EQ(view.material(), s.body);
    for (const std::shared_ptr<Material>& m : s.a.materials) // a range-for reads, never copies
        EXPECT_TRUE(m == s.body || m == s.trim);
    EXPECT_FALSE(s.a.materials.IsOwn(0));
    EXPECT_FALSE(s.a.materials.IsOwn(1));
}
