#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/RoadProfile.h"
#include "engine/spline/SplineExtruder.h"

namespace engine {

class SplineComputer;

/// A road mesh swept along a spline and shown by the MeshRenderer on the same scene object (one is added
/// if there is none). Sub-mesh 0 is the road top, sub-mesh 1 its sides and underside: the renderer's
/// material slots 0 and 1. The mesh is rebuilt in the spline pass whenever the spline was rebuilt or a
/// channel or this object's transform changed, and at once by the spline's RebuildImmediate().
/// A road that only changed at its end (a road being drawn) is rebuilt from there on; the rest of the
/// mesh, and of its copy on the GPU, stays.
class SplineMesh : public Component
{
public:
    /// One cross-section swept along the whole spline. Its texture repeats `count` times over the length:
    /// each repetition shows one 0..1 run of v (drawn v, see Mesh::vRepeat).
    struct Channel
    {
        int count = 1; ///< repetitions over the spline's length
        RoadProfile profile = RoadProfile::FlatRoad();
        glm::vec2 offset{0.0f}; ///< shift of the profile: x right, y up
        bool operator==(const Channel&) const = default;
    };

    Ref<SplineComputer> spline; ///< the curve to sweep along

    /// Channel `index`; change its fields freely, the mesh follows in the spline pass.
    Channel& GetChannel(int index);
    int ChannelCount() const { return static_cast<int>(channels.size()); }
    Channel& AddChannel(); ///< a default channel
    Channel& AddChannel(const Channel& channel);
    void RemoveChannel(int index);

    /// The mesh this component fills; the same object for its whole life.
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    /// Builds the mesh now from the spline as last built.
    void RebuildImmediate();

protected:
    void OnCreate() override;

private:
    friend class SplineSystem;
    void UpdateIfChanged();
    void Build();
    bool BuildTail(); // false: the change needs a whole build
    void RecordRings(int first); // bounds of the rings from `first` on, then the mesh's bounds

    std::vector<Channel> channels{Channel{}};
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // What the mesh shows now, to see when it must be built again.
    const SplineComputer* builtSpline = nullptr; // compared only, never followed
    uint64_t builtVersion = 0;
    std::vector<Channel> builtChannels;
    glm::mat4 builtPlacement{0.0f};
    uint64_t builtMeshVersion = 0; // the mesh as this component left it (someone else may edit it)
    int builtRings = 0;            // rings of the one channel's sweep; 0 with several channels
    SplineExtruder::Layout builtLayout;
    std::vector<glm::vec3> ringLow, ringHigh; // per ring: bounds of the rings up to it, mesh space
};

} // namespace engine
