#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Material;
class SceneObject;

enum class AnimatorUpdateMode
{
    Normal,       ///< scaled frame time: stops when the game's time is paused
    UnscaledTime, ///< real frame time: interface animations that play on in a pause
};

/// Runs an AnimatorController on its object: a current state per layer, bool flags that drive the
/// transitions, and clips applied to the object and its descendants. Advanced by the AnimationSystem in
/// frame phase 5, after the late-update hooks; a state played during a frame shows its start pose in that
/// frame and moves on from the next.
class Animator : public Component
{
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;              ///< multiplies every state's speed
    bool keepStateOnDisable = false; ///< false: enabling again starts from the default states
    /// A state with a non-looping clip reached its end (normalised time 1): the state's name and its layer.
    /// Sent after the frame's poses are applied; listeners may Play at once.
    Event<const std::string&, int> onStateEnd;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    /// Replaces the state machine; layers start in their default states and flags at their start values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    /// Plain play: the first layer that has `state` starts it from its beginning, or, if it is already
    /// playing there, goes on from its current time. An unknown state logs a warning.
    void Play(std::string_view state);
    /// Restarts `state` on `layer` (-1: the first layer that has it) at `normalizedTime` (1 = one run of
    /// its clip). Negative times are allowed: a looping state shows the pose that far before its start
    /// (-0.25 shows 0.75), a non-looping one holds its first pose until its time reaches 0.
    void Play(std::string_view state, int layer, float normalizedTime);

    void SetBool(std::string_view name,
                 bool value); ///< a flag the controller does not declare is kept, with a warning
    bool GetBool(std::string_view name) const; ///< false for an unknown flag

    int LayerCount() const { return static_cast<int>(layers.size()); }
    /// Name of the current state on `layer`, "" when there is none.
    std::string_view CurrentState(int layer) const;
    bool IsInState(int layer, std::string_view state) const { return CurrentState(layer) == state; }
    /// Time in the current state of `layer` over its clip length: 0 at its start, 1 after one run, 2.5
    /// halfway through the third run of a looping state; may be negative after Play at a negative time.
    float GetNormalizedTime(int layer) const;
    /// True while `layer` crossfades from its previous state into the current one.
    bool IsInTransition(int layer) const;

    /// Advances every layer by `seconds` (before `speed`) and applies the poses. The AnimationSystem calls
    /// it each frame with the time of `updateMode`; tools and tests may call it directly.
    void Update(float seconds);

    void HashState(StateHasher& hash) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState
    {
        int state = -1;       // index into the layer's states, -1 none
        float time = 0.0f;    // s since the state's start, scaled by the state's speed
        bool fresh = false;   // entered since the last update: show the start pose first
        bool endSent = false; // onStateEnd sent for this run
        // Crossfade: the state being left keeps running until the fade is done.
        int from = -1;           // its index, -1 when no fade runs
        float fromTime = 0.0f;   // s, its time, as `time`
        float fade = 0.0f;       // s of the fade done, in animator time
        float fadeLength = 0.0f; // s, the transition's duration
    };

    void Reset();
    void Enter(int layer, int state, float normalizedTime);
    float StateLength(const AnimatorState& state) const;
    bool ConditionsHold(const AnimatorTransition& t, const LayerState& ls, float length) const;
    void ApplyPose(int layer);
    void ApplyBlend(const AnimationTrack& from, float fromTime, const AnimationTrack& to, float toTime,
                    float weight);
    void Apply(const AnimationTrack& track, const glm::vec4& value);
    void ApplyColor(const AnimationTrack& track, SceneObject& target, const glm::vec4& value);
    SceneObject* Target(const AnimationTrack& track);
    int FindFlag(std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<LayerState> layers;
    std::vector<AnimatorFlag> flags;                           // current values, in declaration order
    std::map<const AnimationTrack*, Ref<SceneObject>> targets; // lookup cache, never iterated
    std::set<const AnimationTrack*> warned;                    // tracks whose target was not found
    std::vector<std::weak_ptr<Material>> ownMaterials;         // copies made for this animator's renderers
    bool everEnabled = false;
};

} // namespace engine
