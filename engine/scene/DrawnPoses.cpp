/*
 * Records local poses and plain numbers around each fixed step, and swaps blended ones in for as
 * long as a Drawing lives. StepBegins fills start, StepEnded turns it into a before and after
 * pair, Apply saves the present state in real and overwrites it, and Restore copies real back.
 * Entries hold raw pointers, so each pass prunes or skips those whose life token has expired
 * before following them.
 */
#include "engine/scene/DrawnPoses.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A new object can be given a dead one's address, so the lookups below test this as well as the
// pointer.
template <class T> bool Gone(const T& entry)
{
    return entry.life.expired();
}

} // namespace

void DrawnPoses::Track(Transform& transform)
{
    for (Tracked& t : poses)
        if (t.transform == &transform && !Gone(t))
        {
            ++t.count;
            return;
        }
    Prune();
    // A new entry has stepped false, so it is drawn as it stands until a StepEnded finds motion.
    Tracked t;
    t.transform = &transform;
    t.life = transform.Life();
    poses.push_back(t);
}

void DrawnPoses::Untrack(const Transform& transform)
{
    for (size_t i = 0; i < poses.size(); ++i)
        if (poses[i].transform == &transform && !Gone(poses[i]))
        {
            if (--poses[i].count == 0)
                poses.erase(poses.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void DrawnPoses::TrackValue(float& value, const LifeToken& owner)
{
    for (Value& v : values)
        if (v.value == &value && !Gone(v))
        {
            ++v.count;
            return;
        }
    Prune();
    Value v;
    v.value = &value;
    // A bare float has no life of its own; the owner's token stands in for it, so the owner must
    // be what holds the float.
    v.life = owner;
    values.push_back(v);
}

void DrawnPoses::UntrackValue(const float& value)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].value == &value && !Gone(values[i]))
        {
            if (--values[i].count == 0)
                values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void DrawnPoses::Prune()
{
    poses.erase(std::remove_if(poses.begin(), poses.end(), Gone<Tracked>), poses.end());
    values.erase(std::remove_if(values.begin(), values.end(), Gone<Value>), values.end());
}

void DrawnPoses::StepBegins()
{
    // The loops below follow the pointers unchecked and rely on this.
    Prune();
    for (Tracked& t : poses)
        t.start = {t.transform->localPosition, t.transform->localRotation, t.transform->Parent()};
    for (Value& v : values)
        v.start = *v.value;
}

void DrawnPoses::StepEnded()
{
    for (Tracked& t : poses)
    {
        if (Gone(t))
            continue;
        t.before = t.start;
        t.after = {t.transform->localPosition, t.transform->localRotation, t.transform->Parent()};
        // Moved under another parent in the step: the local values of the two sides do not mix.
        t.stepped = !(t.before == t.after) && t.before.parent == t.after.parent;
    }
    for (Value& v : values)
    {
        if (Gone(v))
            continue;
        v.before = v.start;
        v.after = *v.value;
        v.stepped = v.before != v.after;
    }
}

float DrawnPoses::Fraction(const Engine& engine)
{
    const double step = static_cast<double>(engine.time.fixedDeltaTime);
    // A zero step would divide by zero; 1 selects the pose after the step.
    if (step <= 0.0)
        return 1.0f;
    // With a step of 0.02 s and 0.005 s accumulated this gives 0.25. RunFrame's 1e-9 tolerance can
    // leave the accumulator just below zero, which the clamp lifts to 0.
    return Mathf::Clamp01(static_cast<float>(engine.fixedAccumulator / step));
}

// Drawings must not overlap: a second Apply before Restore would save drawn poses as the real
// ones.
void DrawnPoses::Apply(float fraction)
{
    Prune();
    for (Tracked& t : poses)
    {
        Transform& tr = *t.transform;
        // Saved even for entries skipped below, because Restore writes back every live one.
        t.real = {tr.localPosition, tr.localRotation, tr.Parent()};
        // Only where the last step left it: anything that moved it since has put it where it belongs now.
        if (!t.stepped || !(t.real == t.after))
            continue;
        // From x = 2 before to x = 4 after, a fraction of 0.25 draws x = 2.5.
        tr.localPosition = Mathf::Lerp(t.before.position, t.after.position, fraction);
        tr.localRotation = Mathf::Lerp(t.before.rotation, t.after.rotation, fraction);
    }
    for (Value& v : values)
    {
        v.real = *v.value;
        if (v.stepped && v.real == v.after)
            *v.value = Mathf::Lerp(v.before, v.after, fraction);
    }
    applied = true;
}

void DrawnPoses::Restore()
{
    if (!applied)
        return;
    applied = false;
    for (Tracked& t : poses)
        if (!Gone(t))
        {
            t.transform->localPosition = t.real.position;
            t.transform->localRotation = t.real.rotation;
        }
    for (Value& v : values)
        if (!Gone(v))
            *v.value = v.real;
}

DrawnPoses::Drawing::Drawing(Engine& engine) : Drawing(engine.FindSystem<DrawnPoses>(), Fraction(engine))
{
}

DrawnPoses::Drawing::Drawing(DrawnPoses* poses, float fraction) : poses(poses)
{
    // The pointer is null when no DrawnPoses system has been made; the drawing then changes
    // nothing.
    if (poses)
        poses->Apply(fraction);
}

DrawnPoses::Drawing::~Drawing()
{
    if (poses)
        poses->Restore();
}

} // namespace engine
