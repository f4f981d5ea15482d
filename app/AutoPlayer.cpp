#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CourseReach.h"
#include "game/content/CourseRoute.h"
#include "game/content/Courses.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/race/RacePhysics.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/Settings.h"
#include "game/ui/ButtonScript.h"

namespace app {
namespace {

constexpr float drawSpeed = 7.0f;     // units per second along the way: the draw point lags about 0.9 behind
constexpr float strokeRest = 0.45f;   // s between strokes: the draw point settles on the finger's target
constexpr float startDelay = 0.4f;    // s after the level starts before the first stroke
constexpr float menuTapAfter = 1.2f;  // s: the screen has faded in
constexpr float retryEvery = 1.5f;    // s between taps that did not take
constexpr float panelTapAfter = 1.6f; // s after the level's end: the panel and its button have popped in
constexpr float patience = 2.0f;      // s of waiting before the car drives on at an obstacle that stays
constexpr float driveOnFor = 1.5f;    // s it then keeps the finger down whatever stands ahead
constexpr float goAgainFor = 1.0f;    // s a waiting car must be able to drive before it goes again

// A collider's solid shape as a box in its object's space, or nothing for an empty mesh.
std::optional<app::RoadWatcher::Box> BoxOf(const engine::Collider& collider)
{
    const engine::ColliderShape shape = collider.Shape();
    glm::vec3 half(0.0f);
    glm::vec3 middle = collider.center;
    switch (shape.kind)
    {
    case engine::ShapeKind::Box:
        half = shape.size * 0.5f;
        break;
    case engine::ShapeKind::Sphere:
        half = glm::vec3(shape.radius);
        break;
    case engine::ShapeKind::Capsule:
        half = glm::vec3(shape.radius);
        half[std::clamp(shape.direction, 0, 2)] = std::max(shape.radius, shape.height * 0.5f);
        break;
    case engine::ShapeKind::Mesh: {
        if (!shape.vertices || shape.vertices->empty())
            return std::nullopt;
        glm::vec3 lo((*shape.vertices)[0]), hi(lo);
        for (const glm::vec3& v : *shape.vertices)
        {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        half = (hi - lo) * 0.5f;
        middle += (hi + lo) * 0.5f;
        break;
    }
    }
    return app::RoadWatcher::Box{middle - half, middle + half};
}

const char* PhaseName(AutoPlayer::Phase p)
{
    switch (p)
    {
    case AutoPlayer::Phase::Loading:
        return "loading";
    case AutoPlayer::Phase::Menu:
        return "menu";
    case AutoPlayer::Phase::Drawing:
        return "drawing";
    case AutoPlayer::Phase::RunOut:
        return "run-out";
    case AutoPlayer::Phase::Countdown:
        return "countdown";
    case AutoPlayer::Phase::Racing:
        return "racing";
    case AutoPlayer::Phase::Panel:
        return "panel";
    }
    return "?";
}

content::Course CourseOfLevel(int level)
{
    const int number = (level % content::courseCount + content::courseCount) % content::courseCount + 1;
    content::CourseResult loaded =
        content::LoadCourseFile(content::DataDir() / "courses" / content::CourseFileName(number));
    // A refused file is played as the built-in course by the game too.
    if (content::Course* c = std::get_if<content::Course>(&loaded))
        return std::move(*c);
    return content::FallbackCourse();
}

} // namespace

AutoPlayer::AutoPlayer(engine::Platform& inner, Aim aim) : PlatformWrapper(inner), aim(aim)
{
    // The bot follows the game through its events as they happen and keeps only those it acts on until
    // its next frame: a run of any length holds a frame's worth.
    engine::EventLog::SetListener([this](std::string_view line) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("event") || !j["event"].is_string())
            return;
        GameEvent e;
        e.name = j["event"].get<std::string>();
        if (e.name != "scene_loaded" && e.name != "level_start" && e.name != "draw_done" &&
            e.name != "countdown" && e.name != "level_end")
            return;
        if (j.contains("text") && j["text"].is_string())
            e.text = j["text"].get<std::string>();
        if (j.contains("level") && j["level"].is_number_integer())
            e.level = j["level"].get<int>();
        if (j.contains("index") && j["index"].is_number_integer())
            e.index = j["index"].get<int>();
        if (j.contains("win") && j["win"].is_boolean())
            e.win = j["win"].get<bool>();
        unread.push_back(std::move(e));
    });
}

AutoPlayer::~AutoPlayer()
{
    engine::EventLog::SetListener({});
}

void AutoPlayer::PollEvents(engine::Engine& engine)
{
    inner.PollEvents(engine);
    // The frame has not advanced time yet: the last frame's steps pace this one.
    const float dt = engine.time.deltaTime;
    const float realDt = engine.time.unscaledDeltaTime;
    for (const GameEvent& e : NewEvents())
        Handle(e, engine);
    Think(engine, dt, realDt);

    // The back end's own pointer and touches give way to the bot's: its pointer as it was before this
    // frame, then this frame's press, release or move.
    engine::InputState s = engine.input.Capture();
    s.touches.clear();
    s.pointerDown = s.pointerUp = false;
    s.pointerHeld = pressNow ? false : (releaseNow || held);
    s.pointerPosition = position;
    engine.input.Restore(s);
    if (pressNow)
        engine.input.PressPointer(position);
    else if (releaseNow)
        engine.input.ReleasePointer(position);
    else if (held)
        engine.input.MovePointer(position);
    pressNow = releaseNow = false;
}

std::vector<AutoPlayer::GameEvent> AutoPlayer::NewEvents()
{
    std::vector<GameEvent> events;
    events.swap(unread);
    return events;
}

void AutoPlayer::Handle(const GameEvent& e, engine::Engine& engine)
{
    if (e.name == "scene_loaded")
    {
        Release();
        Enter(e.index == 1 ? Phase::Menu : Phase::Loading);
    }
    else if (e.name == "level_start" && phase == Phase::Menu)
    {
        Release();
        PlanDrawing(e.level);
        watcher.Clear();
        Enter(Phase::Drawing);
    }
    else if (e.name == "draw_done")
    {
        Release();
        Enter(Phase::Countdown);
    }
    else if (e.name == "countdown" && e.text == "GO!" && phase == Phase::Countdown)
    {
        // Only a new press sets the car going: press now and hold (a dawdler presses later).
        const glm::vec2 screen(static_cast<float>(engine.screen.width),
                               static_cast<float>(engine.screen.height));
        if (aim != Aim::Dawdle)
            Press({screen.x * 0.5f, screen.y * 0.4f});
        waiting = false;
        waitTime = driveOnTime = 0.0f;
        plan.reset();
        Enter(Phase::Racing);
    }
    else if (e.name == "level_end")
    {
        Release();
        if (!e.win)
        {
            // The one way to lose: the ink ran dry before the drawing reached the course end.
            const char* why = phase == Phase::Drawing
                                  ? "the ink ran out before the drawing reached the course end"
                                  : "the level ended lost after the drawing";
            engine::EventLog::Emit("autoplay", {{"lost", e.level}, {"why", why}});
        }
        Enter(Phase::Panel);
    }
}

void AutoPlayer::Enter(Phase next)
{
    if (next == phase)
        return;
    phase = next;
    phaseTime = 0.0f;
    nextTap = next == Phase::Menu ? menuTapAfter : panelTapAfter;
    engine::EventLog::Emit("autoplay", {{"phase", PhaseName(next)}});
}

void AutoPlayer::PlanDrawing(int level)
{
    const content::Course course = CourseOfLevel(std::max(0, level));
    way = content::DrawingWay(course).points;
    if (aim == Aim::WasteInk)
    {
        // Up to two units into the first gap, then to and fro across it: every unit costs ink.
        auto gap = std::find_if(way.begin(), way.end(),
                                [&](glm::vec2 p) { return !content::OverGround(course, p); });
        if (gap != way.end())
        {
            const glm::vec2 in = *gap + glm::vec2(0.0f, 2.0f);
            way.erase(gap, way.end());
            way.push_back(in);
            for (int i = 0; i < 200; ++i) // far more than the ink allows
                way.push_back(in + glm::vec2(i % 2 ? 1.5f : -1.5f, 0.0f));
        }
    }
    wayIndex = 0;
    wayFraction = 0.0f;
    stroking = false;
    restTime = strokeRest;
    engine::EventLog::Emit("autoplay", {{"plan", course.name},
                                        {"course", level % content::courseCount + 1},
                                        {"ink", content::MinimumInk(course)},
                                        {"points", static_cast<int>(way.size())}});
}

void AutoPlayer::Think(engine::Engine& engine, float dt, float realDt)
{
    phaseTime += realDt;
    const glm::vec2 screen(static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height));
    // A tap is a press in one frame and the release in the next.
    const bool tapping = held && (phase == Phase::Menu || phase == Phase::Panel);
    if (tapping)
    {
        Release();
        return;
    }
    auto due = [&] {
        if (phaseTime < nextTap)
            return false;
        nextTap += retryEvery;
        return true;
    };
    if (phase == Phase::Drawing || phase == Phase::RunOut || phase == Phase::Countdown || phase == Phase::Racing)
        Watch(engine, dt);
    switch (phase)
    {
    case Phase::Racing:
        if (aim != Aim::Dawdle || phaseTime >= dawdle)
            Race(engine, dt);
        break;
    case Phase::Menu:
        // Open sky between the title and the prompt, away from every button.
        if (due())
            Press({screen.x * 0.14f, screen.y * 0.55f});
        break;
    case Phase::Drawing:
        if (phaseTime >= startDelay)
            DrawStroke(engine, dt);
        break;
    case Phase::Panel:
        if (leavePanels && due())
            if (const std::optional<glm::vec2> button = PanelButton(engine))
                Press(*button);
        break;
    default:
        break;
    }
}

void AutoPlayer::DrawStroke(engine::Engine& engine, float dt)
{
    const float k = UnitsPerPixel(engine);
    const glm::vec2 screen(static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height));
    const float low = screen.y * 0.08f, high = screen.y * 0.92f;
    const bool wayDone = way.empty() || wayIndex + 1 >= way.size();
    auto here = [&] {
        if (wayDone)
            return way.empty() ? glm::vec2(0.0f) : way.back();
        return glm::mix(way[wayIndex], way[wayIndex + 1], wayFraction);
    };
    auto pixels = [&](glm::vec2 p) {
        return glm::vec2(screen.x * 0.5f + p.x / k, strokePress.y + (p.y - strokeStart.y) / k);
    };

    if (!stroking)
    {
        restTime += dt;
        if (restTime < strokeRest)
            return;
        if (wayDone)
        {
            // Drawn into the course end: from here the ramp draws itself.
            Enter(Phase::RunOut);
            return;
        }
        strokeStart = here();
        strokePress = {screen.x * 0.5f + strokeStart.x / k, low};
        Press(strokePress);
        stroking = true;
        return;
    }

    float step = drawSpeed * dt;
    while (step > 0.0f && wayIndex + 1 < way.size())
    {
        const float length = glm::distance(way[wayIndex], way[wayIndex + 1]);
        const float left = (1.0f - wayFraction) * length;
        if (step < left)
        {
            wayFraction += step / length;
            break;
        }
        step -= left;
        ++wayIndex;
        wayFraction = 0.0f;
    }
    const glm::vec2 finger = pixels(here());
    MoveTo(finger);
    if (finger.y >= high || wayIndex + 1 >= way.size())
    {
        Release();
        stroking = false;
        restTime = 0.0f;
    }
}

void AutoPlayer::Watch(engine::Engine& engine, float dt)
{
    watcher.BeginFrame(dt);
    for (const engine::Collider* c : engine.scene.FindObjectsOfType<engine::Collider>())
    {
        if (c->isTrigger || !c->Enabled() || c->IsDestroyed())
            continue;
        // Contacts name the body's object when the collider has one: so does the obstacle's tag.
        const engine::RigidBody* body = c->AttachedRigidBody();
        const engine::SceneObject& owner = body ? body->Object() : c->Object();
        if (!owner.CompareTag(RacePhysics::tagObstacle))
            continue;
        if (const std::optional<RoadWatcher::Box> box = BoxOf(*c))
            watcher.See(c, *box, c->GetTransform().LocalToWorld());
    }
    watcher.EndFrame();
}

void AutoPlayer::Race(engine::Engine& engine, float dt)
{
    const glm::vec2 finger(static_cast<float>(engine.screen.width) * 0.5f,
                           static_cast<float>(engine.screen.height) * 0.4f);
    const GameManager* race = GameManager::scr;
    const PlayerScript* me = race ? race->GetPlayerMe().Get() : nullptr;
    const FollowScript* car = me ? me->follow.Get() : nullptr;
    const engine::SplineFollower* follower = car ? car->GetSplineFollower() : nullptr;
    const engine::SplineComputer* road = follower ? follower->spline.Get() : nullptr;
    // Nothing to watch for: a crashed car, the course end passed, a shield that takes the hit.
    if (!road || !me->draw || car->Dead() || race->Reached() == RacePhase::Flying || car->Schild())
    {
        waiting = false;
        Press(finger);
        return;
    }
    if (driveOnTime > 0.0f)
    {
        driveOnTime -= dt;
        Press(finger);
        return;
    }
    RoadWatcher::Car seen;
    seen.road = [road](float distance) { return road->EvaluateAtDistance(distance).position; };
    seen.at = follower->GetDistance();
    seen.speed = car->speedNow;
    seen.top = car->TopSpeed();
    // A wait once begun is waited out while it still leads past the obstacle; anything else is looked
    // at afresh each frame.
    const bool keepWaiting = plan && plan->Lifted(planTime) && !watcher.Meets(seen, dt, plan->After(planTime));
    if (!keepWaiting)
    {
        plan = watcher.Advise(seen, dt, waiting ? goAgainFor : RoadWatcher::planStep);
        planTime = 0.0f;
    }
    const bool lift = plan && plan->Lifted(planTime); // no plan: no way helps, so drive on
    planTime += dt;
    if (!lift)
    {
        if (waiting)
            engine::EventLog::Emit("autoplay", {{"race", "the way is clear: go"}});
        waiting = false;
        Press(finger);
        return;
    }
    if (!waiting)
    {
        engine::EventLog::Emit("autoplay", {{"race", "an obstacle ahead: let go"}});
        waitTime = 0.0f;
    }
    waiting = true;
    waitTime += dt;
    if (waitTime >= patience)
    {
        // It does not move off the road: no waiting gets past it.
        engine::EventLog::Emit("autoplay", {{"race", "the obstacle stays: drive on"}});
        waiting = false;
        plan.reset();
        driveOnTime = driveOnFor;
        Press(finger);
        return;
    }
    Release();
}

std::optional<glm::vec2> AutoPlayer::PanelButton(engine::Engine& /*engine*/) const
{
    using StandardAssets::GameScript;
    if (!GameScript::scr)
        return std::nullopt;
    for (const engine::Ref<engine::SceneObject>& panel :
         {GameScript::scr->currentVersion.winPanel, GameScript::scr->currentVersion.losePanel})
    {
        if (!panel || !panel->ActiveInHierarchy())
            continue;
        const StandardAssets::ButtonScript* button = panel->GetInChildren<StandardAssets::ButtonScript>();
        if (!button)
            continue;
        const engine::RectTransform* rect = button->Object().Get<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::Rect r = rect->WorldRect();
        return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    return std::nullopt;
}

float AutoPlayer::UnitsPerPixel(const engine::Engine& engine) const
{
    return DrawScript::UnitsPerPixel(engine.screen.height);
}

void AutoPlayer::Press(glm::vec2 at)
{
    if (held)
        return;
    position = at;
    held = true;
    pressNow = true;
}

void AutoPlayer::MoveTo(glm::vec2 at)
{
    position = at;
}

void AutoPlayer::Release()
{
    if (!held)
        return;
    held = false;
    releaseNow = true;
}

} // namespace app
