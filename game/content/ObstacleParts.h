#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace content::props {
class MeshMerger;
}

namespace engine {
class AnimationClip;
class Scene;
class SceneObject;
} // namespace engine

// The kind objects of an obstacle, each built under the obstacle's root in root units (see
// PropTemplates.h for their footprints). Moving parts are driven by the kind object's animator.
namespace content::obstacles {

engine::SceneObject& BuildMoveRight(engine::Scene& scene, engine::SceneObject& root);
engine::SceneObject& BuildRotate(engine::Scene& scene, engine::SceneObject& root);
engine::SceneObject& BuildSpin(engine::Scene& scene, engine::SceneObject& root);
engine::SceneObject& BuildSwing(engine::Scene& scene, engine::SceneObject& root);
/// The traffic kind: its first child is the lane parent the obstacle fills with cars.
engine::SceneObject& BuildTraffic(engine::Scene& scene, engine::SceneObject& root);
engine::SceneObject& BuildTwoDoors(engine::Scene& scene, engine::SceneObject& root);
engine::SceneObject& BuildSweeper(engine::Scene& scene, engine::SceneObject& root);
/// Four stamps, each with its own animator whose state "manyMove" (layer 0) is one slam.
engine::SceneObject& BuildManyMove(engine::Scene& scene, engine::SceneObject& root);

// Shared by the kinds.
/// A solid that does not move (a post, a tunnel): an empty child with a box collider tagged "Obstacle".
void AddStaticBlock(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    glm::vec3 centre, glm::vec3 size);
/// Warning blocks painted on the road across x in [-halfWidth, halfWidth], `depth` deep, centred on z.
void GroundStripes(props::MeshMerger& m, float halfWidth, float depth, float z = 0.0f);
/// Plays `clip` in a loop on `kindObject` under the state "move".
void Animate(engine::SceneObject& kindObject, std::shared_ptr<engine::AnimationClip> clip);

} // namespace content::obstacles
