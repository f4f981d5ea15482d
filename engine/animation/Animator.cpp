#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{
namespace
{
constexpr float emptyStateLength = 1.0f; // s: an empty state still runs, so exit times work on it
}

Animator::Animator(std::shared_ptr<const AnimatorController> c)
{
    SetController(std::move(c));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c)
{
    controller = std::move(c);
    targets.clear();
    warned.clear();
    Reset();
}

void Animator::Reset()
{
    layers.clear();
    flags.clear();
    if (!controller)
        return;
    flags = controller->flags;
    layers.resize(controller->layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const AnimatorLayer& l = controller->layers[i];
        const int start = l.defaultState.empty() ? (l.states.empty() ? -1 : 0) : l.FindState(l.defaultState);
        if (start >= 0)
            Enter(static_cast<int>(i), start, 0.0f);
    }
}

void Animator::Play(std::string_view state)
{
    for (int i = 0; i < LayerCount(); ++i)
    {
        const int index = controller->layers[static_cast<size_t>(i)].FindState(state);
        if (index < 0)
            continue;
        if (layers[static_cast<size_t>(i)].state != index)
            Enter(i, index, 0.0f);
        return; // already playing: it goes on
    }
    Log::Warning("animator", Object().name + ": no state \"" + std::string(state) + "\" on any layer");
}

void Animator::Play(std::string_view state, int layer, float normalizedTime)
{
    if (layer < 0)
    {
        for (int i = 0; i < LayerCount(); ++i)
            if (controller->layers[static_cast<size_t>(i)].FindState(state) >= 0)
            {
                layer = i;
                break;
            }
    }
    if (layer < 0 || layer >= LayerCount())
    {
        Log::Warning("animator", Object().name + ": no layer for state \"" + std::string(state) + "\"");
        return;
    }
    const int index = controller->layers[static_cast<size_t>(layer)].FindState(state);
    if (index < 0)
    {
        Log::Warning("animator", Object().name + ": no state \"" + std::string(state) + "\" on layer " +
                                     std::to_string(layer));
        return;
    }
    Enter(layer, index, normalizedTime);
}

void Animator::Enter(int layer, int state, float normalizedTime)
{
    LayerState& ls = layers[static_cast<size_t>(layer)];
    ls.state = state;
    ls.time = normalizedTime *
              StateLength(controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)]);
    ls.fresh = true;
    ls.endSent = false;
}

int Animator::FindFlag(std::string_view name) const
{
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void Animator::SetBool(std::string_view name, bool value)
{
    const int i = FindFlag(name);
    if (i >= 0)
    {
        flags[static_cast<size_t>(i)].value = value;
        return;
    }
    Log::Warning("animator", Object().name + ": flag \"" + std::string(name) + "\" is not in the controller");
    flags.push_back(AnimatorFlag{std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = FindFlag(name);
    return i >= 0 && flags[static_cast<size_t>(i)].value;
}

std::string_view Animator::CurrentState(int layer) const
{
    if (layer < 0 || layer >= LayerCount() || layers[static_cast<size_t>(layer)].state < 0)
        return {};
    return controller->layers[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(layers[static_cast<size_t>(layer)].state)]
        .name;
}

float Animator::GetNormalizedTime(int layer) const
{
    if (layer < 0 || layer >= LayerCount() || layers[static_cast<size_t>(layer)].state < 0)
        return 0.0f;
    const LayerState& ls = layers[static_cast<size_t>(layer)];
    return ls.time /
           StateLength(controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)]);
}

float Animator::StateLength(const AnimatorState& state) const
{
    return state.clip ? state.clip->Length() : emptyStateLength;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const LayerState& ls, float length) const
{
    if (t.hasExitTime && ls.time / length < t.exitTime)
        return false;
    for (const AnimatorCondition& c : t.conditions)
        if (GetBool(c.flag) != c.value)
            return false;
    return true;
}

void Animator::Update(float seconds)
{
    if (!controller)
        return;
    std::vector<std::pair<std::string, int>> ended;
    for (int i = 0; i < LayerCount(); ++i)
    {
        LayerState& ls = layers[static_cast<size_t>(i)];
        if (ls.state < 0)
            continue;
        const AnimatorLayer& layer = controller->layers[static_cast<size_t>(i)];
        if (ls.fresh)
        {
            ls.fresh = false; // its start pose first, then it moves
            ApplyPose(i);
            continue;
        }
        const AnimatorState& state = layer.states[static_cast<size_t>(ls.state)];
        ls.time += seconds * speed * state.speed;
        const float length = StateLength(state);
        // The state's pose at its new time shows even when it is left in this frame, so a one-shot
        // state always reaches its last pose before the next one takes over.
        ApplyPose(i);
        if (state.clip && !state.clip->loop && !ls.endSent && ls.time >= length)
        {
            ls.endSent = true;
            ended.emplace_back(state.name, i);
        }

        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : layer.anyState)
            if (layer.FindState(t.to) != ls.state && ConditionsHold(t, ls, length))
            {
                taken = &t;
                break;
            }
        if (!taken)
            for (const AnimatorTransition& t : state.transitions)
                if (ConditionsHold(t, ls, length))
                {
                    taken = &t;
                    break;
                }
        if (taken)
        {
            Enter(i, layer.FindState(taken->to), 0.0f);
            ls.fresh = false; // shown now at its start, moves from the next frame
            ApplyPose(i);
        }
    }
    for (const auto& [name, layer] : ended)
        onStateEnd.Invoke(name, layer);
}

void Animator::ApplyPose(int layer)
{
    const LayerState& ls = layers[static_cast<size_t>(layer)];
    const AnimatorState& state =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    if (!state.clip)
        return;
    const float length = state.clip->Length();
    float t = ls.time;
    if (state.clip->loop)
    {
        t = std::fmod(t, length);
        if (t < 0.0f)
            t += length; // before its start: that far back in the loop
    }
    else
        t = std::clamp(t, 0.0f, length);
    for (const AnimationTrack& track : state.clip->tracks)
        if (!track.keys.empty())
            Apply(track, track.Sample(t));
}

SceneObject* Animator::Target(const AnimationTrack& track)
{
    if (track.path.empty())
        return &Object();
    auto it = targets.find(&track);
    if (it != targets.end())
        if (SceneObject* found = it->second.Get())
            return found;
    // Not yet looked up, or the object went: look again (a respawned child has the same path).
    Transform* t = Object().transform.Find(track.path);
    if (!t)
    {
        if (warned.insert(&track).second)
            Log::Warning("animator",
                         Object().name + ": no object \"" + track.path + "\" for an animation track");
        return nullptr;
    }
    targets[&track] = Ref<SceneObject>(t->Object());
    return &t->Object();
}

void Animator::Apply(const AnimationTrack& track, const glm::vec4& v)
{
    SceneObject* target = Target(track);
    if (!target)
        return;
    Transform& tr = target->transform;
    switch (track.property)
    {
    case AnimatedProperty::LocalPosition:
        tr.localPosition = glm::vec3(v);
        break;
    case AnimatedProperty::LocalRotation:
        tr.SetLocalEulerAngles(glm::vec3(v));
        break;
    case AnimatedProperty::LocalScale:
        tr.localScale = glm::vec3(v);
        break;
    case AnimatedProperty::Active:
    {
        const bool on = v.x > 0.5f;
        if (target->ActiveSelf() != on)
            target->SetActive(on);
        break;
    }
    case AnimatedProperty::GraphicColor:
    case AnimatedProperty::MaterialColor:
    case AnimatedProperty::CanvasGroupAlpha:
        ApplyColor(track, *target, v);
        break;
    }
}

void Animator::ApplyColor(const AnimationTrack& track, SceneObject& target, const glm::vec4& v)
{
    const Color color(v.r, v.g, v.b, v.a);
    auto missing = [&](const char* what)
    {
        if (warned.insert(&track).second)
            Log::Warning("animator",
                         Object().name + ": \"" + target.name + "\" has no " + what + " to animate");
    };
    switch (track.property)
    {
    case AnimatedProperty::GraphicColor:
        if (Graphic* g = target.Get<Graphic>())
            g->color = color;
        else
            missing("image or text");
        break;
    case AnimatedProperty::CanvasGroupAlpha:
        if (CanvasGroup* cg = target.Get<CanvasGroup>())
            cg->alpha = v.x;
        else
            missing("canvas group");
        break;
    case AnimatedProperty::MaterialColor:
    {
        MeshRenderer* r = target.Get<MeshRenderer>();
        const auto slot = static_cast<size_t>(track.materialIndex);
        if (!r || track.materialIndex < 0 || slot >= r->materials.size() || !r->materials[slot])
        {
            missing("mesh renderer material in that slot");
            break;
        }
        // The first write gives the renderer its own copy, so objects sharing a material do not all
        // change with this one.
        std::shared_ptr<Material>& mat = r->materials[slot];
        const bool own = std::any_of(ownMaterials.begin(), ownMaterials.end(),
                                     [&](const std::weak_ptr<Material>& w) { return w.lock() == mat; });
        if (!own)
        {
            mat = std::make_shared<Material>(*mat);
            ownMaterials.push_back(mat);
        }
        mat->SetColor(track.materialProperty, color);
        break;
    }
    default:
        break;
    }
}

void Animator::HashState(StateHasher& hash) const
{
    for (const LayerState& ls : layers)
    {
        hash.Add(ls.state);
        hash.Add(ls.time);
    }
    for (const AnimatorFlag& f : flags)
        hash.Add(f.value);
}

void Animator::OnEnable()
{
    // Enabled again: back to the default states, as a freshly shown object expects.
    if (everEnabled && !keepStateOnDisable)
        Reset();
    everEnabled = true;
    GetEngine().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable()
{
    if (AnimationSystem* system = GetEngine().FindSystem<AnimationSystem>())
        system->Remove(*this);
}

} // namespace engine
