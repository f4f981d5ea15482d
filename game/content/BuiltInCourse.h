#pragma once

namespace engine {
class Engine;
class Scene;
class SceneObject;
} // namespace engine

// A plain course of the race's own, and the pieces courses are made of: ground volumes, the course end and
// the finishing platform. Used where no course is registered yet, and by the race's tests.
namespace content {

/// A ground slab (solid, top at y = 0) over z0..z1, |x| <= halfWidth, with its "Ground" trigger volume.
engine::SceneObject& CourseGround(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                                  float halfWidth);
/// The course end: a trigger volume tagged "End" over z0..z1, |x| <= halfWidth, from y -2 to y 3.
engine::SceneObject& CourseEnd(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                               float halfWidth);
/// The finishing platform tagged "EndUp": solid, top at `top`, over z0..z1, |x| <= halfWidth.
engine::SceneObject& CourseEndUp(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                                 float halfWidth, float top);

/// Ground to z 30, a gap to z 42, ground to z 70, the course end from z 72 to 122 and a long platform
/// beyond the run-out that catches the player's launch; on the way a shield, a sliding block, a speed item
/// and crossing traffic.
engine::SceneObject& BuildBuiltInCourse(engine::Scene& scene);

/// Registers the built-in course at each of "Levels/Level1".."Levels/Level12" that has no course yet.
void RegisterBuiltInCourse(engine::Engine& engine);

} // namespace content
