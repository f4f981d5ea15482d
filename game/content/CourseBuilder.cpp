/*
 * Turns a Course into scene objects under one root. BuildCourse takes the objects in order and
 * passes each to the function for its kind; ground, ends, stops and props are made here, the rest
 * by the Place functions. For a volume, Placed makes an unscaled object that carries tag and
 * collider, and the visible boxes and discs hang below it with sizes of their own, so a change of
 * looks leaves the collision as it was. One Builder serves a whole build and shares its meshes and
 * materials among the pieces. CourseTemplate keeps a course so that it can be built again and
 * again.
 */
#include "game/content/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Transform.h"

namespace content {
namespace {

// A course object's own colour replaces groundTop on a ground, endUpTop on an EndUp deck and
// kerbWhite on a prop; the other colours here are fixed.
constexpr engine::Color groundTop{0.36f, 0.78f, 0.42f};
constexpr engine::Color groundSide{0.55f, 0.36f, 0.25f};
constexpr engine::Color kerbRed{0.93f, 0.22f, 0.24f};
constexpr engine::Color kerbWhite{0.97f, 0.97f, 0.95f};
constexpr engine::Color edgeYellow{1.0f, 0.82f, 0.18f};
constexpr engine::Color checkerDark{0.12f, 0.12f, 0.16f};
constexpr engine::Color endUpTop{1.0f, 0.78f, 0.2f};
constexpr engine::Color endUpSide{0.86f, 0.36f, 0.16f};
constexpr engine::Color targetRed{0.92f, 0.2f, 0.3f};
constexpr engine::Color targetBlue{0.2f, 0.5f, 0.95f};
constexpr engine::Color pillarColor{0.95f, 0.95f, 0.98f};

// A factor above 1 brightens, as for the ground's lane: green 0.78 * 1.12 gives 0.87. The result
// is not clamped, and alpha is kept.
engine::Color Shade(engine::Color c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}

/// One course build: shares meshes and one material per colour between the course's pieces.
class Builder
{
public:
    // Holds the scene by reference, so a Builder must not outlive it.
    explicit Builder(engine::Scene& s) : scene(s) {}

    engine::SceneObject& Piece(const char* name, engine::SceneObject& parent,
                               const std::shared_ptr<engine::Mesh>& mesh, engine::Color color,
                               glm::vec3 position, glm::vec3 scale, bool glow = false,
                               glm::vec3 euler = glm::vec3(0.0f))
    {
        engine::SceneObject& obj = scene.Create(name, parent);
        obj.transform.localPosition = position;
        obj.transform.localScale = scale;
        obj.transform.localRotation = engine::Transform::Euler(euler);
        obj.Add<engine::MeshRenderer>(mesh, Material(color, glow));
        return obj;
    }

    // The cube has edges of 1, so the scale is the box's size in its parent's units.
    engine::SceneObject& Box(const char* name, engine::SceneObject& parent, engine::Color color,
                             glm::vec3 position, glm::vec3 scale, bool glow = false)
    {
        return Piece(name, parent, cube, color, position, scale, glow);
    }

    /// A flat disc lying on a surface (cylinder squashed to `height`).
    engine::SceneObject& Disc(const char* name, engine::SceneObject& parent, engine::Color color,
                              glm::vec3 position, float diameter, float height,
                              glm::vec3 euler = glm::vec3(0.0f))
    {
        // Halved because the cylinder is 2 high: a height of 0.04 becomes a scale of 0.02.
        return Piece(name, parent, cylinder, color, position, {diameter, height * 0.5f, diameter}, false,
                     euler);
    }

    // Looks the colour up and makes a material only on the first request. The key compares the
    // floats exactly and includes glow, as a glowing and a plain piece of one colour need
    // different materials. A returned material may be in use by other pieces, so changing it
    // changes them too.
    std::shared_ptr<engine::Material> Material(engine::Color c, bool glow)
    {
        const auto key = std::make_tuple(c.r, c.g, c.b, c.a, glow);
        auto it = materials.find(key);
        if (it != materials.end())
            return it->second;
        auto mat = std::make_shared<engine::Material>("Course", c);
        if (glow)
        {
            mat->emission = true;
            mat->SetColor("_EmissionColor", Shade(c, 0.8f));
        }
        // Alpha below 1 is enough to make a material transparent; a colour given as #rrggbb has
        // alpha 1 and stays opaque.
        mat->transparent = c.a < 1.0f;
        materials.emplace(key, mat);
        return mat;
    }

    engine::Scene& scene;
    std::shared_ptr<engine::Mesh> cube = engine::Primitives::Cube();
    std::shared_ptr<engine::Mesh> cylinder = engine::Primitives::Cylinder();
    std::shared_ptr<engine::Mesh> sphere = engine::Primitives::Sphere();

private:
    std::map<std::tuple<float, float, float, float, bool>, std::shared_ptr<engine::Material>> materials;
};

// Sets position and rotation but no scale. Collider sizes and child positions are therefore in
// course units, and both turn with the object.
engine::SceneObject& Placed(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                            const CourseObject& o)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    obj.transform.localPosition = o.position;
    obj.transform.localRotation = engine::Transform::Euler(o.rotation);
    return obj;
}

// Ground: the slab hangs below y = 0; a bright top, kerbs along its sides, a yellow lip where it ends.
void BuildGround(Builder& b, engine::SceneObject& root, const CourseObject& o, int index)
{
    engine::SceneObject& g = Placed(b.scene, root, "Ground", o);
    g.tag = "Ground";
    const glm::vec3 s = o.size;
    // Taller by 0.5 and raised by half of that, so the bottom stays put and only the top moves up.
    // A slab 2 high at y -1 gets a trigger from -2 to 0.5.
    g.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {s.x, s.y + groundTriggerAbove, s.z},
                                                      .center = {0.0f, groundTriggerAbove * 0.5f, 0.0f},
                                                      .isTrigger = true});

    // Without a colour of its own, each second ground is a little darker, which tells neighbouring
    // slabs apart. The index counts grounds only, not other objects.
    const engine::Color top = o.color.value_or(index % 2 ? Shade(groundTop, 0.9f) : groundTop);
    // At most half the slab, so a thin one keeps a body: a height of 0.3 splits into 0.15 and
    // 0.15.
    const float topLayer = std::min(0.25f, s.y * 0.5f);
    // Body and top fill the slab without overlap. At height 2 the body spans -1 to 0.75 around the
    // centre, and the top 0.75 to 1.
    b.Box("Body", g, groundSide, {0.0f, -topLayer * 0.5f, 0.0f}, {s.x, s.y - topLayer, s.z});
    b.Box("Top", g, top, {0.0f, s.y * 0.5f - topLayer * 0.5f, 0.0f}, {s.x, topLayer, s.z});
    // A lighter lane down the middle reads as "the way on" from the chase camera.
    if (s.x >= 6.0f)
        b.Box("Lane", g, Shade(top, 1.12f), {0.0f, s.y * 0.5f + 0.005f, 0.0f}, {s.x * 0.45f, 0.01f, s.z});

    // Kerbs: red and white blocks of about 3 units along both long sides.
    const int blocks = std::max(1, static_cast<int>(std::round(s.z / 3.0f)));
    // Stretched so that whole blocks fill the side: 10 units round to 3 blocks of 3.33 each. A
    // slab too short for one block still gets one.
    const float blockLength = s.z / blocks;
    // 8 percent of the width, up to 0.6, which is reached at a width of 7.5; narrow roads keep
    // most of their surface.
    const float kerbWidth = std::min(0.6f, s.x * 0.08f);
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < blocks; ++k)
            b.Box("Kerb", g, k % 2 ? kerbWhite : kerbRed,
                  {side * (s.x * 0.5f - kerbWidth * 0.5f), s.y * 0.5f + 0.03f,
                   -s.z * 0.5f + blockLength * (k + 0.5f)},
                  {kerbWidth, 0.06f, blockLength});
    // Lips at both ends mark where drawing starts to cost ink.
    for (int end = -1; end <= 1; end += 2)
        b.Box("Lip", g, edgeYellow, {0.0f, s.y * 0.5f + 0.02f, end * (s.z * 0.5f - 0.2f)},
              {s.x, 0.04f, 0.4f});
}

// Course end: the trigger plus a checkered finish gate over its front face.
void BuildEnd(Builder& b, engine::SceneObject& root, const CourseObject& o)
{
    // The gate hangs below this object, so it turns with the trigger.
    engine::SceneObject& e = Placed(b.scene, root, "End", o);
    e.tag = "End";
    e.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = o.size, .isTrigger = true});

    engine::SceneObject& gate = b.scene.Create("FinishGate", e);
    // The side facing the arriving cars, which drive toward +z.
    const float front = -o.size.z * 0.5f;
    const float bottom = -o.position.y; // gate stands on y = 0 whatever the trigger's height
    const float halfWidth = o.size.x * 0.5f + 0.6f;
    // The banner hangs high: the chase camera rides up behind the car as it climbs the run-out ramp and
    // passes under it, and the run-out and swing-back views look past it, never through it.
    const float height = finishBannerTop;
    for (int side = -1; side <= 1; side += 2)
    {
        // Pillars are 4 longer than the banner's height and their centre is 2 lower, so the top
        // meets the banner's top at 22 and the foot reaches 4 below y = 0.
        b.Box("Pillar", gate, pillarColor, {side * halfWidth, bottom + height * 0.5f - 2.0f, front},
              {0.8f, height + 4.0f, 0.8f});
        // Bands at heights 1, 4, 7 and so on to 19, seven per pillar, ending below the banner. At
        // 0.9 they are wider than the 0.8 pillar, so their faces do not coincide with it.
        for (float band = 1.0f; band < height - 2.0f; band += 3.0f)
            b.Box("PillarBand", gate, targetRed, {side * halfWidth, bottom + band, front}, {0.9f, 0.6f, 0.9f});
    }
    // Tiles of about 1.2, at least 4 across. An end 12 wide has pillars 13.2 apart, which gives 11
    // columns.
    const int columns = std::max(4, static_cast<int>(std::round(halfWidth * 2.0f / 1.2f)));
    // Used for width and height, so the tiles are square and the banner hangs two tiles down from
    // the top.
    const float tile = halfWidth * 2.0f / columns;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < columns; ++c)
            b.Box("Checker", gate, (row + c) % 2 ? kerbWhite : checkerDark,
                  {-halfWidth + tile * (c + 0.5f), bottom + height - tile * (row + 0.5f), front},
                  {tile, tile, 0.3f});
    // A glowing line where the road crosses the end.
    b.Box("FinishLine", gate, kerbWhite, {0.0f, bottom + 0.02f, front}, {o.size.x, 0.04f, 0.5f}, true);
}

// "EndUp": a deck to land on, or, standing taller than deep, a catch wall showing a target board.
void BuildEndUp(Builder& b, engine::SceneObject& root, const CourseObject& o)
{
    engine::SceneObject& u = Placed(b.scene, root, "EndUp", o);
    u.tag = "EndUp";
    const glm::vec3 s = o.size;
    // Solid, unlike the ground, end and stop volumes, since cars have to land on it or be caught
    // by it.
    u.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = s});
    const engine::Color top = o.color.value_or(endUpTop);

    // Height against depth decides: 20 high and 2 deep is a wall, 2 high and 50 deep a deck. Equal
    // values make a deck.
    if (s.y > s.z)
    {
        b.Box("Wall", u, endUpSide, glm::vec3(0.0f), s);
        // Just in front of the wall's -z face, so the board does not flicker against it.
        const float face = -s.z * 0.5f - 0.02f;
        const float d = std::min(s.x, s.y) * 0.9f;
        // Five discs from large to small, at 100, 81, 62, 43 and 24 percent of d. Each lies 0.03
        // nearer the viewer than the last and so shows on top of it. The 90 degrees about x stand
        // them upright.
        for (int r = 0; r < 5; ++r)
            b.Disc("Bullseye", u, r % 2 ? kerbWhite : (r == 4 ? edgeYellow : targetRed),
                   {0.0f, 0.0f, face - 0.03f * r}, d * (1.0f - 0.19f * r), 0.04f, {90.0f, 0.0f, 0.0f});
        for (int side = -1; side <= 1; side += 2)
        {
            b.Box("WallEdge", u, targetBlue, {side * (s.x * 0.5f + 0.25f), 0.0f, 0.0f},
                  {0.5f, s.y, s.z + 0.5f}, true);
            // One unit wider than the wall, to cover the ends of the 0.5 thick side strips and
            // close the corners.
            b.Box("WallRim", u, targetBlue, {0.0f, side * (s.y * 0.5f + 0.25f), 0.0f},
                  {s.x + 1.0f, 0.5f, s.z + 0.5f}, true);
        }
        return;
    }

    // Leaves the top 0.3 of the box to the deck tiles; lowering the centre by 0.15 keeps the
    // underside where the collider ends.
    b.Box("Platform", u, endUpSide, {0.0f, -0.15f, 0.0f}, {s.x, s.y - 0.3f, s.z});
    // Checkered deck of two warm colours, tiles about 6 units.
    const int across = std::max(2, static_cast<int>(std::round(s.x / 6.0f)));
    const int along = std::max(2, static_cast<int>(std::round(s.z / 6.0f)));
    // The vector's y is the tile's length along z. Lengths are fitted to the deck: 50 units make 8
    // rows of 6.25.
    const glm::vec2 tile{s.x / across, s.z / along};
    for (int i = 0; i < across; ++i)
        for (int k = 0; k < along; ++k)
            b.Box("Deck", u, (i + k) % 2 ? Shade(top, 0.85f) : top,
                  {-s.x * 0.5f + tile.x * (i + 0.5f), s.y * 0.5f - 0.15f, -s.z * 0.5f + tile.y * (k + 0.5f)},
                  {tile.x, 0.3f, tile.y});
    // Glowing rails along the sides.
    for (int side = -1; side <= 1; side += 2)
        b.Box("Rail", u, targetBlue, {side * (s.x * 0.5f + 0.25f), s.y * 0.5f + 0.25f, 0.0f},
              {0.5f, 0.5f, s.z}, true);
    // A target where a short jump lands: rings lying on the deck.
    const float ringZ = -s.z * 0.5f + std::min(16.0f, s.z * 0.3f);
    // Diameters from the outside in, each ring 0.01 higher than the one it covers. On a narrow
    // deck they are capped at 90 percent of its width: 10 wide gives 9, 9, 7 and 3.5, so the white
    // ring hides the outermost red one.
    const float rings[] = {14.0f, 10.5f, 7.0f, 3.5f};
    for (int r = 0; r < 4; ++r)
        b.Disc("Ring", u, r % 2 ? kerbWhite : targetRed, {0.0f, s.y * 0.5f + 0.01f + 0.01f * r, ringZ},
               std::min(rings[r], s.x * 0.9f), 0.02f);
}

// A bare trigger with nothing to see.
void BuildStop(Builder& b, engine::SceneObject& root, const CourseObject& o)
{
    engine::SceneObject& s = Placed(b.scene, root, "Stop", o);
    s.tag = "Stop";
    s.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = o.size, .isTrigger = true});
}

// Decoration only: no tag and no collider, so cars pass through it.
void BuildProp(Builder& b, engine::SceneObject& root, const CourseObject& o)
{
    const std::shared_ptr<engine::Mesh>& mesh =
        o.shape == PropShape::Sphere ? b.sphere : (o.shape == PropShape::Cylinder ? b.cylinder : b.cube);
    // The cylinder primitive is 2 high: halve y so "size" is the full height for every shape.
    const glm::vec3 scale = o.shape == PropShape::Cylinder ? o.size * glm::vec3(1.0f, 0.5f, 1.0f) : o.size;
    b.Piece("Prop", root, mesh, o.color.value_or(kerbWhite), o.position, scale, o.glow, o.rotation);
}

} // namespace

// Takes the course as it is and checks none of its rules; that is the work of ParseCourse and
// CheckCourse. The returned root belongs to the scene.
engine::SceneObject& BuildCourse(engine::Scene& scene, const Course& course)
{
    // Lives for this call, so materials are shared within a course but not between two builds.
    Builder b(scene);
    engine::SceneObject& root = scene.Create("Course");
    int grounds = 0;
    for (const CourseObject& o : course.objects)
    {
        switch (o.kind)
        {
        case CourseKind::Ground:
            BuildGround(b, root, o, grounds++);
            break;
        case CourseKind::End:
            BuildEnd(b, root, o);
            break;
        case CourseKind::EndUp:
            BuildEndUp(b, root, o);
            break;
        case CourseKind::Stop:
            BuildStop(b, root, o);
            break;
        case CourseKind::Item:
            PlaceItem(scene, root, o);
            break;
        case CourseKind::Obstacle:
            PlaceObstacle(scene, root, o);
            break;
        case CourseKind::TutorialGlow:
            PlaceTutorialGlow(scene, root, o);
            break;
        case CourseKind::Prop:
            BuildProp(b, root, o);
            break;
        }
    }
    return root;
}

// The course is moved into shared, constant storage: copies of the template point at one Course,
// and no build can alter what the next one reads.
engine::Template CourseTemplate(Course course)
{
    return [c = std::make_shared<const Course>(std::move(course))](
               engine::Scene& scene) -> engine::SceneObject& { return BuildCourse(scene, *c); };
}

} // namespace content
