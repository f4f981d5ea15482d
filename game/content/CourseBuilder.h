#pragma once

#include "engine/scene/Scene.h"
#include "game/content/CourseFile.h"

namespace content {

/// Builds one course under a new root object "Course": ground slabs (visible, trigger "Ground" reaching
/// above their top so a draw point on the road counts as on ground), the course end (trigger "End" with
/// its finish gate), the "EndUp" boxes (solid decks and catch walls), stop volumes, items, obstacles,
/// the tutorial glow and props, in file order.
engine::SceneObject& BuildCourse(engine::Scene& scene, const Course& course);

/// The template the race copies for this course.
engine::Template CourseTemplate(Course course);

/// How far above its top a ground volume's trigger reaches: the draw points ride 0.111 to 0.12 above
/// the ground, and the run-out ramp must leave the trigger soon after it starts to climb.
constexpr float groundTriggerAbove = 0.5f;
/// Height of the top of the finish gate's checkered banner above the ground.
constexpr float finishBannerTop = 22.0f;

// The course's items, obstacles and tutorial glow come from the props' templates (CourseProps.cpp).
engine::SceneObject& PlaceItem(engine::Scene& scene, engine::SceneObject& parent, const CourseObject& o);
engine::SceneObject& PlaceObstacle(engine::Scene& scene, engine::SceneObject& parent, const CourseObject& o);
engine::SceneObject& PlaceTutorialGlow(engine::Scene& scene, engine::SceneObject& parent,
                                       const CourseObject& o);

} // namespace content
