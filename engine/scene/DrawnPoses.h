#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/System.h"
#include "engine/scene/Ref.h"

namespace engine {

class Engine;
class Transform;

/// What is drawn of things that move in the physics steps (bodies under the simulation, a camera that
/// steps with them): at a refresh rate above the step rate most frames run no step, so drawn as they
/// stand they would stand still in those frames while everything moved each frame goes on.
///
/// Each tracked transform's local pose is kept as it was before and after the last step that ran. While
/// a frame is drawn (a Drawing scope, frame phase 7) a transform that the last step moved and nothing
/// has moved since is shown between those two poses, by how far the frame's time has run into the next
/// step (the fixed-step accumulator over the step); a transform moved outside the steps (each frame, or
/// put somewhere by code) is shown as it stands. Tracked numbers (a field of view) likewise. The drawing
/// is one step behind the game's time, evenly, so every frame shows a new picture.
///
/// Only what is drawn changes: the scope puts every value back exactly as it was when it ends, so the
/// game's logic, its contacts and its determinism read the real poses.
class DrawnPoses : public System
{
public:
    /// Tracking is counted: a transform tracked twice stays tracked until untracked twice. A destroyed
    /// transform or value drops out by itself.
    void Track(Transform& transform);
    void Untrack(const Transform& transform);
    void TrackValue(float& value, const LifeToken& owner);
    void UntrackValue(const float& value);

    /// Frame phase 3, around each fixed step: the poses before the step's hooks and after its contacts.
    void StepBegins();
    void StepEnded();

    /// How far into the next step the frame's time has run, 0..1.
    static float Fraction(const Engine& engine);

    /// While it lives, tracked transforms and values stand where they are drawn at `fraction`.
    class Drawing
    {
    public:
        explicit Drawing(Engine& engine);
        Drawing(DrawnPoses* poses, float fraction);
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        DrawnPoses* poses = nullptr;
    };

    int TrackedCount() const { return static_cast<int>(poses.size() + values.size()); }

private:
    struct Pose
    {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        const Transform* parent = nullptr;
        bool operator==(const Pose& o) const
        {
            return position == o.position && rotation == o.rotation && parent == o.parent;
        }
    };
    struct Tracked
    {
        Transform* transform = nullptr;
        std::weak_ptr<int> life;
        int count = 1;
        bool stepped = false; // before/after hold a step's motion
        Pose start, before, after;
        Pose real; // while drawing: what to put back
    };
    struct Value
    {
        float* value = nullptr;
        std::weak_ptr<int> life;
        int count = 1;
        bool stepped = false;
        float start = 0.0f, before = 0.0f, after = 0.0f;
        float real = 0.0f;
    };

    void Prune();
    void Apply(float fraction);
    void Restore();

    std::vector<Tracked> poses;
    std::vector<Value> values;
    bool applied = false;
};

} // namespace engine
