/*
 * Builds the state machine that animators run, step by step in code. States come first: AddState
 * creates missing layers, and AddTransition asserts that the states it names are already there.
 * References returned for layers and states point into vectors, so adding another element to the
 * same vector can invalidate them.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Assert.h"

namespace engine {

int AnimatorLayer::FindState(std::string_view stateName) const
{
    // With equal names the first match wins; AddState asserts against duplicates on a layer.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name)
{
    layers.push_back(AnimatorLayer{.name = std::move(name)});
    return layers.back();
}

AnimatorState& AnimatorController::AddState(int layer, std::string name,
                                            std::shared_ptr<const AnimationClip> clip, float speed)
{
    ENGINE_ASSERT(layer >= 0, "AnimatorController::AddState: negative layer");
    // Fills the gap up to the index: layer 2 on an empty controller creates "Base Layer", "Layer
    // 1" and "Layer 2".
    while (static_cast<int>(layers.size()) <= layer)
        AddLayer(layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()));
    AnimatorLayer& l = layers[static_cast<size_t>(layer)];
    // This check has to run before the name is moved into the new state.
    ENGINE_ASSERT(l.FindState(name) < 0,
                  "AnimatorController::AddState: state \"" + name + "\" twice on one layer");
    l.states.push_back(AnimatorState{.name = std::move(name), .clip = std::move(clip), .speed = speed});
    return l.states.back();
}

AnimatorController& AnimatorController::AddTransition(int layer, std::string_view from,
                                                      AnimatorTransition transition)
{
    ENGINE_ASSERT(layer >= 0 && layer < static_cast<int>(layers.size()),
                  "AnimatorController::AddTransition: no layer " + std::to_string(layer));
    AnimatorLayer& l = layers[static_cast<size_t>(layer)];
    ENGINE_ASSERT(l.FindState(transition.to) >= 0,
                  "AnimatorController::AddTransition: no state \"" + transition.to + "\" to go to");
    // An empty name selects the any-state list, so a state with an empty name cannot be given
    // transitions here.
    if (from.empty())
    {
        l.anyState.push_back(std::move(transition));
        return *this;
    }
    const int index = l.FindState(from);
    ENGINE_ASSERT(index >= 0,
                  "AnimatorController::AddTransition: no state \"" + std::string(from) + "\" to leave");
    l.states[static_cast<size_t>(index)].transitions.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::AddFlag(std::string name, bool value)
{
    // Adding a known flag again replaces its start value, which keeps names unique and positions
    // stable.
    for (AnimatorFlag& f : flags)
        if (f.name == name)
        {
            f.value = value;
            return *this;
        }
    flags.push_back(AnimatorFlag{std::move(name), value});
    return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::Single(std::string stateName,
                                                               std::shared_ptr<const AnimationClip> clip)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddState(0, std::move(stateName), std::move(clip));
    return c;
}

} // namespace engine
