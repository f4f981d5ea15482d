#include "game/content/RaceScene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/CourseFile.h"
#include "game/content/GameSounds.h"
#include "game/content/PropTemplates.h"
#include "game/content/RaceHud.h"
#include "game/content/RaceTemplates.h"
#include "game/content/ShellScenesUi.h"
#include "game/race/CameraScript.h"
#include "game/race/CountdownScript.h"
#include "game/race/FeedbackScript.h"
#include "game/race/FillScript.h"
#include "game/race/FillSpeedScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlaceAnzeige.h"
#include "game/race/PlaceScript.h"
#include "game/race/SoundManager.h"

namespace content {

namespace {

using Sound = SoundManager::SoundType;
using Table = std::vector<SoundManager::Sounds>;

void BuildCamera(engine::Scene& scene)
{
    engine::SceneObject& obj = scene.Create("Main Camera");
    obj.tag = "MainCamera";
    auto& camera = obj.Add<engine::Camera>();
    camera.clearColor = ui::Hsv(200, 35, 98);
    camera.farClipPlane = 600.0f;
    auto& chase = obj.Add<CameraScript>();
    // Drawing: high above and behind the draw point, looking down the course so the road ahead shows.
    chase.v3Pos = {0.0f, 15.0f, -13.0f};
    chase.v3Rot = {40.0f, 0.0f, 0.0f};
    chase.v3PosDrive = {0.0f, 3.6f, -7.0f};
    // Chase: a little down onto the car from its camera target.
    chase.v3RotDrive = {14.0f, 0.0f, 0.0f};
    // Run-out: far back and up along the line from the car to its camera target, looking as the chase
    // does, so that when the countdown starts the whole course is in view (the car at its start, its
    // road, the course, the ramp and the finish) and the swing back runs straight down that line to the
    // car, which stays in view all the way.
    chase.v3PosDriveEnd = {0.0f, 5.0f, -185.0f};
    chase.v3RotDriveEnd = {14.0f, 0.0f, 0.0f};
    // After the course end: well behind and above the car, so its climb up the ramp, its arc through the
    // air and its landing on the target read as one picture, the wall and the deck around it.
    chase.v3PosDriveUp = {0.0f, 6.0f, -15.0f};
    chase.v3RotDriveUp = {18.0f, 0.0f, 0.0f};
    chase.normalUpdate = true;
}

void BuildSun(engine::Scene& scene)
{
    engine::SceneObject& obj = scene.Create("Directional Light");
    obj.transform.SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = obj.Add<engine::Light>();
    light.shadows = engine::LightShadows::Soft;
    light.shadowStrength = 0.5f;
}

engine::SceneObject& BuildStartPoints(engine::Scene& scene)
{
    engine::SceneObject& points = scene.Create("StartPoints");
    // The points are created in racer order, so child i is racer i's place. Height and z are zero
    // for all four, which puts them on one line; by rising x the lanes hold racers 3, 1, 0 and 2,
    // three units apart. A fifth racer would need another entry in startX as well as a larger loop
    // bound.
    for (int i = 0; i < 4; ++i)
        scene.Create("Start" + std::to_string(i), points).transform.localPosition = {startX[i], 0.0f, 0.0f};
    return points;
}

std::vector<GameManager::Env> EnvSets()
{
    std::vector<GameManager::Env> sets;
    // Each set is moved into its Env, so the template lists are not copied and a moved-from set
    // must not be read afterwards. The order is kept: set i becomes entry i of the result. Moving
    // needs writable elements, hence the non-const reference.
    for (std::vector<engine::Template>& set : EnvironmentSets())
        sets.push_back({std::move(set)});
    return sets;
}

// The six sound types of the race, each its own shape: a blip, a chord, two rising sweeps, a falling buzz,
// a burst; then the stingers and the click. Steps that fill the table, one clip each.
std::vector<std::function<void(Table&)>> SoundTableSteps()
{
    using engine::SoundSynth;
    using engine::SynthDef;
    using engine::Waveform;
    std::vector<std::function<void(Table&)>> steps;
    auto entry = [&](Sound type, std::function<std::shared_ptr<engine::AudioClip>()> make) {
        steps.emplace_back([type, make = std::move(make)](Table& table) {
            SoundManager::Sounds& s = table[static_cast<size_t>(type)];
            s.sound = type;
            s.soundName = SoundManager::Name(type);
            s.audioClip = {make()};
        });
    };
    entry(Sound::Countdown, [] {
        return SoundSynth::Make("Countdown", {.waveform = Waveform::Square,
                                              .startHz = 660.0f,
                                              .endHz = 660.0f,
                                              .seconds = 0.12f,
                                              .volume = 0.3f,
                                              .release = 0.04f,
                                              .lowPassHz = 3000.0f});
    });
    entry(Sound::GO, [] {
        return SoundSynth::Mix("GO", {{.waveform = Waveform::Square,
                                       .startHz = 880.0f,
                                       .endHz = 880.0f,
                                       .seconds = 0.45f,
                                       .volume = 0.22f,
                                       .release = 0.2f,
                                       .lowPassHz = 4000.0f},
                                      {.waveform = Waveform::Triangle,
                                       .startHz = 1108.7f,
                                       .endHz = 1108.7f,
                                       .seconds = 0.45f,
                                       .volume = 0.25f,
                                       .release = 0.2f},
                                      {.waveform = Waveform::Triangle,
                                       .startHz = 1318.5f,
                                       .endHz = 1318.5f,
                                       .seconds = 0.45f,
                                       .volume = 0.25f,
                                       .release = 0.2f}});
    });
    entry(Sound::SpeedItem, [] {
        return SoundSynth::Mix("SpeedItem", {{.waveform = Waveform::Saw,
                                              .startHz = 300.0f,
                                              .endHz = 1500.0f,
                                              .seconds = 0.3f,
                                              .volume = 0.25f,
                                              .release = 0.08f,
                                              .lowPassHz = 5000.0f},
                                             {.waveform = Waveform::Sine,
                                              .startHz = 600.0f,
                                              .endHz = 3000.0f,
                                              .seconds = 0.3f,
                                              .volume = 0.2f,
                                              .release = 0.08f}});
    });
    entry(Sound::ShieldItem, [] {
        return SoundSynth::Mix("ShieldItem", {{.waveform = Waveform::Sine,
                                               .startHz = 400.0f,
                                               .endHz = 800.0f,
                                               .seconds = 0.35f,
                                               .volume = 0.3f,
                                               .release = 0.1f},
                                              {.waveform = Waveform::Triangle,
                                               .startHz = 800.0f,
                                               .endHz = 1600.0f,
                                               .seconds = 0.25f,
                                               .delay = 0.1f,
                                               .volume = 0.22f,
                                               .release = 0.1f}});
    });
    entry(Sound::ShieldBroken, [] {
        return SoundSynth::Make("ShieldBroken", {.waveform = Waveform::Saw,
                                                 .startHz = 900.0f,
                                                 .endHz = 150.0f,
                                                 .seconds = 0.3f,
                                                 .volume = 0.25f,
                                                 .release = 0.1f,
                                                 .lowPassHz = 2500.0f});
    });
    entry(Sound::Crash, [] {
        return SoundSynth::Mix("Crash", {{.waveform = Waveform::Noise,
                                          .seconds = 0.4f,
                                          .volume = 0.5f,
                                          .attack = 0.002f,
                                          .release = 0.3f,
                                          .lowPassHz = 1800.0f,
                                          .seed = 7},
                                         {.waveform = Waveform::Sine,
                                          .startHz = 120.0f,
                                          .endHz = 45.0f,
                                          .seconds = 0.3f,
                                          .volume = 0.5f,
                                          .release = 0.2f}});
    });
    entry(Sound::Win, [] { return WinStinger(); });
    entry(Sound::Lose, [] { return LoseStinger(); });
    entry(Sound::Click, [] { return ClickSound(); });
    return steps;
}

// Made once in the process, in steps: its clips never change (a back end keeps their buffers by id), so every
// build of the game scene can share them.
struct SoundTableMaker
{
    Table table = Table(9);
    std::vector<std::function<void(Table&)>> steps = SoundTableSteps();
    size_t made = 0;
};

SoundTableMaker& Maker()
{
    static SoundTableMaker maker;
    return maker;
}

bool MakeNextSound()
{
    SoundTableMaker& m = Maker();
    if (m.made == m.steps.size())
        return false;
    m.steps[m.made++](m.table);
    return true;
}

const Table& SoundTable()
{
    while (MakeNextSound())
    {
    }
    return Maker().table;
}

} // namespace

std::vector<std::function<void()>> RaceSoundSteps()
{
    std::vector<std::function<void()>> steps(Maker().steps.size() - Maker().made, [] { MakeNextSound(); });
    return steps;
}

engine::SceneObject& BuildRaceWorld(engine::Scene& scene)
{
    BuildCamera(scene);
    BuildSun(scene);
    engine::SceneObject& startPoints = BuildStartPoints(scene);

    engine::SceneObject& obj = scene.Create("GameManager");
    auto& gm = obj.Add<GameManager>();
    gm.trStartPoints = startPoints.transform;
    // Stores the builder function itself; a racer comes into being when the template is invoked
    // with a scene.
    gm.prefPlayer = {BuildRacer};
    // Each list gets the ids 0 to models - 1, for example 0, 1, 2, 3 with four models. An id is
    // both a colour and the child index of a model within its set, so the lists must not run past
    // the number of models.
    const int models = CarModelsPerSet();
    for (int i = 0; i < models; ++i)
    {
        gm.intToon.push_back(i);
        gm.intReal.push_back(i);
        gm.colors.push_back(i);
    }
    // Slot 0 is the road's top, slot 1 its sides; every set shares the colours of its car.
    gm.matToon = RoadSideMaterials();
    gm.matToon2 = RoadTopMaterials();
    gm.matReal = gm.matToon;
    gm.matReal2 = gm.matToon2;
    gm.matFred = gm.matToon;
    gm.matFred2 = gm.matToon2;
    gm.env = EnvSets();

    scene.Create("SoundManager").Add<SoundManager>().sounds = SoundTable();
    return obj;
}

void AttachRaceHud(engine::Scene& scene, engine::SceneObject& raceWorld, const RaceHud& hud)
{
    // The result of Get is dereferenced unchecked, so raceWorld must be the object BuildRaceWorld
    // returned. The same goes for the pointers in hud, which must be set, except finalPlaceText
    // and crown, which are tested below. Call this once per race world, since each call adds a
    // further set of components.
    GameManager& gm = *raceWorld.Get<GameManager>();

    auto& ink = hud.inkBar->Add<FillScript>();
    ink.imgFill = *hud.inkFill;
    ink.trAnzeige = *hud.inkMarker;
    // The draw point is on ground from the set-up on, while the game screen is still hidden: its flag
    // "green" must survive the screen being shown.
    if (engine::Animator* animator = hud.inkBar->Get<engine::Animator>())
        animator->keepStateOnDisable = true;

    hud.speedBar->Add<FillSpeedScript>().imgFill = *hud.speedFill;

    hud.countdown->Add<CountdownScript>();

    auto& feedback = hud.feedback->Add<FeedbackScript>();
    feedback.trScale = *hud.feedbackScale;
    feedback.text = *hud.feedbackText;
    feedback.cg = *hud.feedback->Get<engine::CanvasGroup>();
    feedback.myColors = {{"White", FeedbackScript::ColorType::White, engine::Color::White()},
                         {"Blue", FeedbackScript::ColorType::Blue, ui::Hsv(205, 75, 100)},
                         {"Red", FeedbackScript::ColorType::Red, ui::Hsv(0, 80, 100)},
                         {"Orange", FeedbackScript::ColorType::Orange, ui::Hsv(28, 90, 100)},
                         {"Yellow", FeedbackScript::ColorType::Yellow, ui::Hsv(50, 90, 100)}};

    auto& live = hud.placeDisplay->Add<PlaceAnzeige>();
    live.txt = *hud.placeText;

    // The finishing order needs an object of its own because it belongs to no single HUD element.
    // It is created here and not with the world, as its text, crown and colours come from the HUD.
    auto& order = scene.Create("PlaceScript").Add<PlaceScript>();
    if (hud.finalPlaceText)
        order.txt = *hud.finalPlaceText;
    if (hud.crown)
        order.krone = *hud.crown;
    order.placeColor = hud.placeColors;

    gm.placeScript = order;
    gm.objTutText = *hud.tutorialText;
    gm.objPlaceAnzeige = *hud.placeDisplay;
}

} // namespace content
