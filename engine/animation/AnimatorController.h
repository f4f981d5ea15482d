#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

/// A condition of a transition: the named bool flag has the given value.
struct AnimatorCondition
{
    std::string flag;
    bool value = true;
};

/// A switch from one state to another, taken on the first frame its conditions all hold. The new state
/// starts at normalised time 0; with a duration the two crossfade: both run, and positions, rotations,
/// scales, colours and canvas-group alphas blend from the old state's values to the new one's.
struct AnimatorTransition
{
    std::string to;                            ///< target state on the same layer
    std::vector<AnimatorCondition> conditions; ///< all must hold (none: only the exit time counts)
    bool hasExitTime = false;                  ///< also wait until the state's normalised time...
    float exitTime = 1.0f;                     ///< ...reaches this (1 = the end of its first run)
    float duration = 0.0f;                     ///< s of crossfade, in animator time; 0 = instant
};

/// A named state: a clip played at a speed, and where it may go next.
struct AnimatorState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip;   ///< null: an empty state that animates nothing (1 s long)
    float speed = 1.0f;                          ///< multiplies the animator's time
    std::vector<AnimatorTransition> transitions; ///< checked in order; the first that holds is taken
};

/// A layer: its own current state and time. Layers are applied in order, so a later layer overrides what
/// an earlier one wrote to the same property in the same frame.
struct AnimatorLayer
{
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;                        ///< entered on start; "" = the first state
    std::vector<AnimatorTransition> anyState;        ///< checked before the current state's own ones,
                                                     ///< never into the state already playing
    int FindState(std::string_view stateName) const; ///< index, or -1
};

/// A bool flag the controller knows, with its value on start.
struct AnimatorFlag
{
    std::string name;
    bool value = false;
};

/// The state machine an animator runs: layers of states and the flags its transitions read. Built in
/// code, shared by every animator that uses it (std::shared_ptr<const AnimatorController>).
class AnimatorController
{
public:
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorFlag> flags;

    AnimatorLayer& AddLayer(std::string name);
    /// Adds a state to `layer` (made if missing up to that index); returns it for its transitions.
    AnimatorState& AddState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1.0f);
    /// A transition from state `from` ("" = from any state) on `layer`. Asserts on an unknown state.
    AnimatorController& AddTransition(int layer, std::string_view from, AnimatorTransition transition);
    AnimatorController& AddFlag(std::string name, bool value = false);

    /// A controller of one layer and one state playing `clip`, for the many objects that need no more.
    static std::shared_ptr<AnimatorController> Single(std::string stateName,
                                                      std::shared_ptr<const AnimationClip> clip);
};

} // namespace engine
