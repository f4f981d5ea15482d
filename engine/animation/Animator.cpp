/*
 * Runs one state machine per controller layer and writes the poses of the playing clips onto the
 * animator's object and its descendants. Update moves a layer's time, shows its pose, then looks
 * for a transition; taking one goes through Enter and may start a fade from the state left. Layers
 * are handled in index order, so a later one overwrites what an earlier one wrote to the same
 * property. The controller is only read; times, fades and flags belong to this animator and are
 * rebuilt by Reset.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {
constexpr float emptyStateLength = 1.0f; // s: an empty state still runs, so exit times work on it

// Where in its clip a state `time` s in shows: wrapped for a loop, held at the ends otherwise.
float ClipTime(const AnimationClip& clip, float time)
{
    const float length = clip.Length();
    if (clip.loop)
    {
        // fmod keeps the sign of its first argument: on a 1 s loop, -0.25 stays -0.25 and is
        // lifted to 0.75 below, while exactly 1.0 becomes 0, the first pose.
        time = std::fmod(time, length);
        if (time < 0.0f)
            time += length; // before its start: that far back in the loop
        return time;
    }
    return std::clamp(time, 0.0f, length);
}

// The track of `clip` that drives the same thing as `track`, or nullptr.
const AnimationTrack* SameTarget(const AnimationClip& clip, const AnimationTrack& track)
{
    // Tracks without keys do not count, as Sample needs at least one. The material fields matter
    // for MaterialColor alone; on other tracks they are ignored.
    for (const AnimationTrack& t : clip.tracks)
        if (!t.keys.empty() && t.path == track.path && t.property == track.property &&
            (t.property != AnimatedProperty::MaterialColor ||
             (t.materialProperty == track.materialProperty && t.materialIndex == track.materialIndex)))
            return &t;
    return nullptr;
}
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> c)
{
    SetController(std::move(c));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c)
{
    controller = std::move(c);
    // Both are keyed by the addresses of tracks in the old controller's clips, which may be freed
    // once it is released; a new track at the same address would find a stale entry.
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
    // Flags go back to the controller's values too, so anything set through SetBool is lost, along
    // with flags it added.
    flags = controller->flags;
    layers.resize(controller->layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const AnimatorLayer& l = controller->layers[i];
        // An empty default name means the first state, a given one is looked up. With -1, for no
        // states or an unknown name, the layer is not entered.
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
    // A negative layer means the first one that has the state. Unlike the overload above, this
    // restarts a state that is already playing.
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

// Cuts to the state: a fade in progress is dropped, so a caller that wants one must set it up
// afterwards, as Update does. normalizedTime counts in state lengths: 0.5 on a 2 s clip starts at
// 1 s.
void Animator::Enter(int layer, int state, float normalizedTime)
{
    LayerState& ls = layers[static_cast<size_t>(layer)];
    ls.state = state;
    ls.time = normalizedTime *
              StateLength(controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)]);
    ls.fresh = true;
    ls.endSent = false;
    ls.from = -1;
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
    // Added after the warning, so the next call finds it and warns no more until Reset rebuilds
    // the list.
    Log::Warning("animator", Object().name + ": flag \"" + std::string(name) + "\" is not in the controller");
    flags.push_back(AnimatorFlag{std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const
{
    const int i = FindFlag(name);
    // An unknown flag reads as false, so a transition condition that wants false holds on it.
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
    // Neither wrapped nor clamped: 5 s into a 2 s loop gives 2.5, and reversed play can go below
    // 0.
    return ls.time /
           StateLength(controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)]);
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < LayerCount() && layers[static_cast<size_t>(layer)].from >= 0;
}

float Animator::StateLength(const AnimatorState& state) const
{
    return state.clip ? state.clip->Length() : emptyStateLength;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const LayerState& ls, float length) const
{
    // Tested on the unwrapped time: exitTime 0.9 on a 2 s clip holds from 1.8 s on, and in a loop
    // it keeps holding in later rounds. With neither exit time nor conditions the transition holds
    // at once.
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
    // End events wait until the layers are done: a handler may call Play or SetController, and the
    // latter resizes `layers` while `ls` still refers into it. Names are copied for the same
    // reason.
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
        const float step = seconds * speed;
        ls.time += step * state.speed;
        // The state being left keeps running at its own speed. The fade follows the animator's
        // speed alone, so a state speed of 2 does not halve it.
        if (ls.from >= 0)
        {
            ls.fromTime += step * layer.states[static_cast<size_t>(ls.from)].speed;
            ls.fade += std::fabs(step); // a reversed animator still fades in
            if (ls.fade >= ls.fadeLength)
                ls.from = -1; // done: the new state alone from this pose on
        }
        const float length = StateLength(state);
        // The state's pose at its new time shows even when it is left in this frame, so a one-shot
        // state always reaches its last pose before the next one takes over.
        ApplyPose(i);
        // Sent once per entry, as Enter clears endSent. Loops and states without a clip report no
        // end.
        if (state.clip && !state.clip->loop && !ls.endSent && ls.time >= length)
        {
            ls.endSent = true;
            ended.emplace_back(state.name, i);
        }

        const AnimatorTransition* taken = nullptr;
        // Any-state transitions go before the state's own, and the first that holds wins. One
        // leading to the current state is passed over, or it would restart that state every frame
        // while its conditions hold.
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
            // A transition taken during a fade starts its own from the state that was fading in.
            const int left = ls.state;
            // Saved first, because Enter overwrites state and time and clears `from`; the fade can
            // only be set after it.
            const float leftTime = ls.time;
            Enter(i, layer.FindState(taken->to), 0.0f);
            ls.fresh = false; // shown now at its start, moves from the next frame
            if (taken->duration > 0.0f)
            {
                ls.from = left;
                ls.fromTime = leftTime;
                ls.fade = 0.0f;
                ls.fadeLength = taken->duration;
            }
            ApplyPose(i);
        }
    }
    for (const auto& [name, layer] : ended)
        onStateEnd.Invoke(name, layer);
}

void Animator::ApplyPose(int layer)
{
    const LayerState& ls = layers[static_cast<size_t>(layer)];
    const AnimatorLayer& l = controller->layers[static_cast<size_t>(layer)];
    const AnimationClip* now = l.states[static_cast<size_t>(ls.state)].clip.get();
    const AnimationClip* old = ls.from >= 0 ? l.states[static_cast<size_t>(ls.from)].clip.get() : nullptr;
    if (old)
    {
        // What only the state being left animates keeps following it until the fade is done. Its active
        // flags do not: the new state's, or none, hold from the switch on.
        for (const AnimationTrack& track : old->tracks)
            if (!track.keys.empty() && track.property != AnimatedProperty::Active &&
                !(now && SameTarget(*now, track)))
                Apply(track, track.Sample(ClipTime(*old, ls.fromTime)));
    }
    if (!now)
        return;
    // 0.1 s into a 0.25 s fade gives 0.4. If the state being left has no clip there is nothing to
    // blend with, and the new pose shows in full at once.
    const float weight = old ? std::clamp(ls.fade / ls.fadeLength, 0.0f, 1.0f) : 1.0f;
    for (const AnimationTrack& track : now->tracks)
    {
        if (track.keys.empty())
            continue;
        const AnimationTrack* from =
            old && track.property != AnimatedProperty::Active ? SameTarget(*old, track) : nullptr;
        // A track the old state lacks takes its full value from the first frame of the fade on,
        // whatever the weight.
        if (from)
            ApplyBlend(*from, ClipTime(*old, ls.fromTime), track, ClipTime(*now, ls.time), weight);
        else
            Apply(track, track.Sample(ClipTime(*now, ls.time)));
    }
}

// Both tracks drive the same property of the same object, so `to` alone supplies the target.
void Animator::ApplyBlend(const AnimationTrack& from, float fromTime, const AnimationTrack& to, float toTime,
                          float weight)
{
    const glm::vec4 a = from.Sample(fromTime);
    const glm::vec4 b = to.Sample(toTime);
    if (to.property != AnimatedProperty::LocalRotation)
    {
        Apply(to, glm::mix(a, b, weight));
        return;
    }
    // Turned along the shorter arc, not per Euler axis, so 350° to 10° does not spin the long way.
    if (SceneObject* target = Target(to))
        target->transform.localRotation = glm::normalize(
            glm::slerp(Transform::Euler(glm::vec3(a)), Transform::Euler(glm::vec3(b)), weight));
}

// Objects are cached per track address, and the Ref tells when one is gone. A failed search is
// repeated at each call, so a child created later is picked up; only the warning comes once.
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
    // `warned` is shared with Target, so a track gives one warning in all until SetController
    // clears the set.
    auto missing = [&](const char* what) {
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
        // The sign is tested on materialIndex itself, since the cast turns -1 into a huge slot;
        // the range test must come before the slot is read.
        if (!r || track.materialIndex < 0 || slot >= r->materials.size() || !r->materials[slot])
        {
            missing("mesh renderer material in that slot");
            break;
        }
        // The first write gives the renderer its own copy, so objects sharing a material do not all
        // change with this one.
        std::shared_ptr<Material>& mat = r->materials[slot];
        // A copy is known by identity: when other code puts another material into the slot, that
        // one is copied too before it is coloured. Weak pointers keep the list from holding
        // dropped copies alive.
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
        hash.Add(ls.from);
        hash.Add(ls.fromTime);
        hash.Add(ls.fade);
    }
    for (const AnimatorFlag& f : flags)
        hash.Add(f.value);
}

// The first enabling skips Reset, so a state chosen with Play or flags set before it survive.
// Reset writes no pose itself; the next Update shows the start pose.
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
