/*
 * Offers debug shortcuts through a component that polls the keyboard on each update, but only
 * while devMode is set. The first instance to be created claims `scr` and a later one disables
 * itself, so one key press is not handled twice. Level keys call straight into SA, the interface
 * key flips a flag in Config that CheckUI reads on each update, and the cut key builds a sample
 * mesh in front of the camera.
 */
#include "game/devtools/DeveloperOnly.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/csg/Csg.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/shell/SA.h"

namespace StandardAssets {

namespace {
constexpr const char* tag = "DeveloperOnly";

engine::MeshRenderer& Primitive(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                                engine::Color color)
{
    engine::SceneObject& obj = scene.Create(name);
    return obj.Add<engine::MeshRenderer>(std::move(mesh), std::make_shared<engine::Material>(name, color));
}

// Puts the cut piece where the camera sees it: 2.5 units ahead, turned so one looks into the hole at a
// slant and sees its wall and the world behind it.
void Frame(engine::SceneObject& piece)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return; // no camera: it stays where the cut made it, at the origin
    const engine::Transform& eye = camera->GetTransform();
    piece.transform.SetPosition(eye.Position() + eye.Forward() * 2.5f);
    // The tilt is multiplied on the right, so it turns about the camera's own axes and the piece
    // shows the same slant whichever way the camera looks.
    piece.transform.SetRotation(eye.Rotation() * engine::Transform::Euler({-70.0f, 0.0f, 25.0f}));
}
} // namespace

void DeveloperOnly::EnableDeveloperKeys()
{
    // While the keys are on, a repeated call changes nothing and does not log the list again.
    if (devMode)
        return;
    devMode = true;
    const char* keys[] = {
        "developer keys:",
        "  F  start the level",
        "  G  win the level",
        "  H  lose the level",
        "  J  load the scene again",
        "  X  light the next stage point",
        "  Y  add three stage points",
        "  T  cut a hole through a cube",
        "  U  switch the interface off, or on for what is shown next",
    };
    for (const char* line : keys)
        engine::Log::Debug(tag, line);
}

void DeveloperOnly::OnCreate()
{
    // An empty `scr`, or one that already names this instance, falls through to the claim below.
    if (scr && scr.Get() != this)
    {
        SetEnabled(false); // one set of developer keys at a time
        return;
    }
    scr = *this;
}

void DeveloperOnly::OnDestroy()
{
    // A disabled duplicate gets destroyed too; without this test it would clear the reference to
    // the instance that is in charge.
    if (scr.Get() == this)
        scr.Reset();
}

void DeveloperOnly::OnUpdate()
{
    if (!devMode)
        return;
    GamePhaseChanger();
    // Runs before CheckUI, so pressing U to hide the interface takes effect within the same
    // update.
    InterfaceSwitch();
    CheckUI();
    Cut();
    CaptureScreenshot();
}

void DeveloperOnly::GamePhaseChanger()
{
    const engine::Input& input = GetInput();
    if (input.KeyDown(engine::Key::F))
        SA::StartGame();
    if (input.KeyDown(engine::Key::G))
        SA::End(true, 0.0f);
    if (input.KeyDown(engine::Key::H))
        SA::End(false, 0.0f);
    if (input.KeyDown(engine::Key::J))
        SA::LoadScene(-1);
    if (input.KeyDown(engine::Key::X))
    {
        SA::ActivateNextStage();
        engine::Log::Debug(tag, "X");
    }
    if (input.KeyDown(engine::Key::Y))
    {
        SA::Stages(3);
        engine::Log::Debug(tag, "Y");
    }
}

void DeveloperOnly::InterfaceSwitch()
{
    if (GetInput().KeyDown(engine::Key::U))
        Config::Developer::uiActive = !Config::Developer::uiActive;
}

void DeveloperOnly::CheckUI()
{
    // The sweep repeats on each update while the flag is off, which also catches images and texts
    // created since the last one. Turning the flag on only stops the sweep: nothing here enables
    // what was disabled.
    if (Config::Developer::uiActive)
        return;
    const engine::Scene& scene = GetEngine().scene;
    for (engine::Image* image : scene.FindObjectsOfType<engine::Image>())
        image->SetEnabled(false);
    for (engine::Text* text : scene.FindObjectsOfType<engine::Text>())
        text->SetEnabled(false);
}

void DeveloperOnly::Cut()
{
    if (!GetInput().KeyDown(engine::Key::T))
        return;
    engine::Scene& scene = GetEngine().scene;
    engine::MeshRenderer& cube = Primitive(scene, "Cube", engine::Primitives::Cube(), {0.95f, 0.55f, 0.15f});
    engine::MeshRenderer& cylinder =
        Primitive(scene, "Cylinder", engine::Primitives::Cylinder(), {0.15f, 0.7f, 0.75f});
    // Set before the cylinder is handed to CsgModel::Of, the order needed for the half size to
    // count in the cut.
    cylinder.Object().transform.localScale = glm::vec3(0.5f);

    // The operands are not interchangeable: the cube is what remains, the cylinder what is taken
    // out of it.
    const engine::CsgResult result =
        engine::Csg::Subtract(engine::CsgModel::Of(cube), engine::CsgModel::Of(cylinder));

    // Each press creates a new piece, and those from earlier presses are not removed here.
    engine::SceneObject& piece = scene.Create("Cut");
    engine::MeshRenderer& renderer = piece.Add<engine::MeshRenderer>();
    renderer.mesh = result.mesh;
    renderer.materials = result.materials;
    Frame(piece);

    // The two shapes are only input for the cut; left in the scene, they would stand at their own
    // place beside the finished piece.
    engine::Destroy(cube.Object());
    engine::Destroy(cylinder.Object());
}

} // namespace StandardAssets
