#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

enum class RacePhase;

namespace content::hud {

/// The prompts that teach a new player the race, beside the first level's own tutorial words:
/// - the draw prompt (a finger dragging and "DRAW YOUR ROAD") from the first frame of drawing in the
///   first levels, until the player has drawn a stretch of road, and in any level whenever the player
///   stalls, that is lets go for `stallSeconds` while there is still road to draw;
/// - the ground hint ("DRAWING ON GROUND IS FREE"), the first time in a teaching level that the player
///   draws with the draw point over ground, for `groundHintSeconds`;
/// - the hold prompt ("HOLD TO DRIVE"), pulsing from one second after "GO!" without a press until the
///   first press.
/// All on game time, so they stand still with a paused level.
class RacePrompts : public engine::Component
{
public:
    static constexpr int teachingLevels = 2;        // levels 0 and 1 show the draw prompt from the start
    static constexpr float learnedDistance = 6.0f;  // units the draw point has gone forward: drawing learnt
    static constexpr float stallSeconds = 3.0f;     // let go this long while drawing: the prompt again
    static constexpr float groundHintSeconds = 2.5f;
    static constexpr float holdDelay = 1.0f;        // s after "GO!" without a press
    static constexpr float pulseSpeed = 6.0f;       // radians per second of the hold prompt's pulse

    engine::Ref<engine::SceneObject> drawPrompt;
    engine::Ref<engine::SceneObject> groundHint;
    engine::Ref<engine::SceneObject> holdPrompt;
    engine::Ref<engine::SceneObject> tutorial; // the first level's own words; the draw prompt gives way

    bool DrawPromptShown() const;
    bool GroundHintShown() const;
    bool HoldPromptShown() const;

protected:
    void OnUpdate() override;

private:
    void UpdateDrawing(RacePhase phase, bool held, float dt);
    void UpdateDriving(RacePhase phase, bool held, float dt);
    void Hide();

    bool started = false;     // the level's drawing has begun
    float startZ = 0.0f;      // the draw point's z when it did
    bool learned = false;     // the player has drawn a stretch of road
    float idle = 0.0f;        // s let go while drawing
    bool groundHintDone = false;
    float groundHintLeft = 0.0f;
    bool going = false;       // "GO!" has passed
    bool pressedSinceGo = false;
    float sinceGo = 0.0f;
    float pulse = 0.0f;
};

/// On the lose panel: the reason the level was lost ("OUT OF INK"), shown when the panel opens.
class LoseReason : public engine::Component
{
public:
    static constexpr const char* outOfInk = "OUT OF INK";
    engine::Ref<engine::Text> text;

protected:
    void OnEnable() override;
};

} // namespace content::hud
