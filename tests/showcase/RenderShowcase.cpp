/*
 * Fills a scene with fixed meshes, particles and interface elements whose colours and positions a
 * caller can predict. Build first sets the engine-wide ambient light and shadow quality, then
 * creates the camera, the sun and the world objects, and last a canvas with its children. The
 * colours and rectangles that have to be found again in the picture come from the class's
 * constants, so a change there moves the drawing and the expectation together.
 */
#include "tests/showcase/RenderShowcase.h"

#include <memory>

#include "engine/scene/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// A UI object at a fixed rectangle of the canvas (anchored bottom left).
RectTransform& Place(SceneObject& obj, const Rect& r)
{
    // Equal anchors make sizeDelta the full size, and the zero pivot makes anchoredPosition the
    // lower left corner. So buttonRect (160, 200, 400, 140) covers x 160 to 560 and y 200 to 340.
    RectTransform& rt = obj.Add<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.pivot = {0.0f, 0.0f};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return rt;
}

// Each call makes a new material, so changing one, as the glowing ball does, leaves the other
// objects alone.
std::shared_ptr<Material> Lit(const char* name, Color c)
{
    return std::make_shared<Material>(name, c);
}
} // namespace

void RenderShowcase::Build(Scene& scene)
{
    Engine& engine = scene.GetEngine();
    RenderSettings& settings = engine.GetSystem<RenderSettings>();
    settings.ambientLight = {0.35f, 0.35f, 0.35f, 1.0f};
    settings.ambientMode = AmbientMode::Flat;
    QualitySettings& quality = engine.GetSystem<QualitySettings>();
    quality.shadows = ShadowQuality::HardOnly;
    quality.shadowDistance = 100.0f;

    SceneObject& cam = scene.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.SetPosition({0.0f, 7.0f, -9.0f});
    // Aimed after the position is set, because the direction depends on where the camera stands.
    cam.transform.LookAt({0.0f, 0.5f, 0.0f});
    Camera& camera = cam.Add<Camera>();
    camera.fieldOfView = 50.0f;
    camera.clearColor = skyColor;

    SceneObject& sun = scene.Create("Sun");
    // At 60 degrees a cube of side 1 casts a shadow 1 / tan 60 = 0.58 long. From its side at x 0.5
    // that reaches x 1.08, which covers shadowedPoint at x 0.9; a steeper sun could uncover it.
    sun.transform.SetEulerAngles({60.0f, 90.0f, 0.0f}); // down and towards +x
    Light& light = sun.Add<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.0f;
    light.shadows = LightShadows::Hard;
    light.shadowStrength = 0.8f;

    SceneObject& ground = scene.Create("Ground");
    ground.Add<MeshRenderer>(Primitives::Plane(), Lit("Ground", groundColor));

    // A cube drawn with two materials: its triangles split into two sub-meshes.
    std::shared_ptr<Mesh> cube = Primitives::Cube();
    // A copy, since the clear below destroys the original list.
    std::vector<uint32_t> all = cube->subMeshes.front();
    // Dividing before multiplying keeps the split on a whole triangle: 36 indices give 18, and 39
    // would also give 18, leaving 7 triangles for the second part.
    const size_t half = all.size() / 6 * 3;
    cube->subMeshes.clear();
    cube->AddSubMesh(std::vector<uint32_t>(all.begin(), all.begin() + static_cast<long>(half)));
    cube->AddSubMesh(std::vector<uint32_t>(all.begin() + static_cast<long>(half), all.end()));
    SceneObject& box = scene.Create("Box");
    box.transform.SetPosition({0.0f, 0.5f, 0.0f});
    MeshRenderer& boxRenderer = box.Add<MeshRenderer>(cube, Lit("BoxA", {0.9f, 0.15f, 0.1f, 1.0f}));
    // Order matters: the second material belongs to the second sub-mesh.
    boxRenderer.materials.push_back(Lit("BoxB", {0.1f, 0.2f, 0.9f, 1.0f}));

    SceneObject& pillar = scene.Create("Pillar");
    pillar.transform.SetPosition({-2.5f, 1.0f, 3.0f});
    pillar.transform.localScale = {0.6f, 1.0f, 0.6f};
    pillar.Add<MeshRenderer>(Primitives::Cylinder(), Lit("Pillar", {0.9f, 0.8f, 0.2f, 1.0f}));

    SceneObject& ball = scene.Create("Ball");
    ball.transform.SetPosition({2.5f, 0.6f, 2.5f});
    auto glow = Lit("Glow", {0.2f, 0.2f, 0.2f, 1.0f});
    glow->emission = true;
    glow->SetColor("_EmissionColor", {0.0f, 0.6f, 0.6f, 1.0f});
    ball.Add<MeshRenderer>(Primitives::Sphere(), glow);

    SceneObject& sparks = scene.Create("Sparks");
    sparks.transform.SetPosition(particlePoint);
    ParticleSystem& ps = sparks.Add<ParticleSystem>();
    // The start values are set before Emit, so that the emitted particles get them. Zero speed
    // keeps them at particlePoint, and the long lifetime keeps them there while frames run.
    ps.main.startColor = particleColor;
    ps.main.startSize = 1.2f;
    ps.main.startSpeed = 0.0f;
    ps.main.startLifetime = 100.0f;
    ps.shape.enabled = false;
    ps.emission.enabled = false; // only the particles emitted here
    ps.Emit(5);
    ps.Stop(false); // no emission cycle: the five stay as they are

    // The interface: a canvas scaled from the 720 x 1280 design.
    SceneObject& canvasObj = scene.Create("Canvas");
    canvasObj.Add<Canvas>();
    CanvasScaler& scaler = canvasObj.Add<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720.0f, 1280.0f};
    // Weighs width and height equally. At 720 x 1280 both ratios are 1, so reference units are
    // pixels; at 1440 x 2560 both are 2.
    scaler.matchWidthOrHeight = 0.5f;

    SceneObject& button = scene.Create("Button", canvasObj);
    Place(button, buttonRect);
    RoundedImage& face = button.Add<RoundedImage>();
    face.color = buttonColor;
    face.SetRadius(buttonRadius);
    Shadow& shadow = button.Add<Shadow>();
    shadow.effectColor = {0.0f, 0.0f, 0.0f, 0.6f};
    // Downwards, so a strip of shadow shows below the button, from y 200 to 188.
    shadow.effectDistance = {0.0f, -12.0f};

    SceneObject& label = scene.Create("Label", canvasObj);
    // Shares the button's centre, (360, 270), so the centred text sits in the middle of the face.
    Place(label, labelRect);
    Text& text = label.Add<Text>();
    text.text = "PLAY";
    text.fontSize = 64;
    text.fontStyle = FontStyle::Bold;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = labelColor;

    SceneObject& fill = scene.Create("Fill", canvasObj);
    Place(fill, fillRect);
    Image& ring = fill.Add<Image>();
    ring.color = fillColor;
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = Image::Origin360::Bottom;
    ring.fillClockwise = true;
    // Clockwise from the bottom, three quarters fill the lower left, upper left and upper right;
    // the lower right quarter stays empty.
    ring.fillAmount = 0.75f;

    // A gradient one pixel wide, stretched: clamped and smoothly filtered.
    auto gradient = std::make_shared<Texture>(1, 2);
    gradient->SetPixel(0, 0, gradientBottom);
    gradient->SetPixel(0, 1, gradientTop);
    // Repeating would blend the two end colours into each other at the top and bottom edges.
    // Clamped, the 200 unit bar is plain for its outer 50 units at each end and blends over the
    // middle 100.
    gradient->wrapMode = TextureWrapMode::Clamp;
    gradient->filterMode = FilterMode::Bilinear;
    gradient->Apply();
    SceneObject& bar = scene.Create("Gradient", canvasObj);
    Place(bar, gradientRect);
    bar.Add<RawImage>().texture = gradient;
}

} // namespace engine
