#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "game/race/ItemScript.h"
#include "game/race/ObstacleScript.h"

// The things that stand on and around a course: items, obstacles, traffic, the tutorial glow and the
// scenery. Every template builds in its own local space: x across the road, y up, z along the course
// (+z forward), ground top at y = 0 under the root. A course places the root and may scale it.
namespace content {

/// A speed (Blitz) or shield (Schild) item: root with ItemScript, a trigger sphere tagged "Item"
/// (radius 0.8 around (0, 0.95, 0)), the bubble (1.5 across, with a glowing spot on the ground) and both
/// models (only the one of `type` shows), an idle sparkle and a collect burst. The model bobs 0.8..1.1
/// above its root and swings to and fro. Made for unit scale, beside a car 2 long.
engine::Template ItemTemplate(ItemScript::ItemType type);

/// One obstacle of `kind`: root with ObstacleScript and the eight kind objects (only the one of `kind`
/// active). Moving parts are tagged "Obstacle", with kinematic bodies and box colliders that follow
/// their animation; traffic cars are tagged "Car". Each kind stands centred on x = 0 and blocks a road
/// band x in [-1, 1] at unit scale; scale the root by s for a road 2 s wide (s = 9 spans the whole
/// narrow course; heights scale too). Along z, in root units:
///
/// | kind      | what moves                                          | z band         | height | cycle |
/// |-----------|-----------------------------------------------------|----------------|--------|-------|
/// | MoveRight | a block sliding between x -0.7 and 0.7              | -0.25 .. 0.25  | 0.45   | 2.4 s |
/// | Rotate    | a bar turning flat about a post, its circle painted | -1.0 .. 1.0    | 0.52   | 3 s   |
/// | Spin      | an upright cross turning about the z axis           | -0.12 .. 0.12  | 1.95   | 4 s   |
/// | Swing     | a hammer swinging on a gantry across the road       | -0.25 .. 0.25  | 1.9    | 2.4 s |
/// | Car       | two lanes of cars crossing from tunnel to tunnel    | -0.2 .. 0.2    | 0.35   | -     |
/// | TwoDoors  | a gate of two doors swinging open and shut          | -0.05 .. 1.0   | 0.8    | 3.2 s |
/// | Sweeper   | a low arm on a post at x -1.1 wiping across the road| -1.75 .. 1.75  | 0.35   | 3 s   |
/// | ManyMove  | four stamps on a gantry slamming down in turn       | -0.25 .. 0.25  | 1.55   | 1.6 s |
///
/// Posts, frames and tunnels stand just outside the band (|x| up to 1.75 for the traffic tunnels).
///
/// Sizes that read well from the chase camera: s = 3 for a hazard across one racer's road (6 wide);
/// traffic at s = 8 to 9, which makes its cars a racer's size (2 long) and its tunnels stand off the
/// narrow course. The stamps' press cylinders reach 2.25 above the root.
engine::Template ObstacleTemplate(ObstacleScript::Obstacle kind);

/// One traffic car: root with CarScript, tagged "Car", kinematic body and box collider. Built nose
/// along its +x (the obstacle turns it to drive along the lane), wheels on y = 0, 0.9 long and 0.42
/// wide in its own units. Each template keeps its own colour cycle, so a row of cars is not all alike.
engine::Template TrafficCarTemplate();

/// The first course's tutorial marker: three glowing chevrons flat on the ground pointing +z, 2.4 wide
/// and 3.6 long (z 0 .. 3.6). The root carries LeuchtScript and the mesh renderer whose material
/// pulses "_EmissionColor".
engine::Template TutorialGlowTemplate();

/// The scenery sets: set 0 frames the narrow course (|x| <= 9), set 1 the wide one (|x| <= 50). Each
/// holds twelve templates, one per course in course order (meadow, desert, snow and city by turns, each
/// three times in another season or time of day). A template frames z from about -40 to 260 with a sky,
/// land 8 below the course's ground and props beside the course, in its own colour mood; its root sets
/// the camera's clear colour, the sun and ambient light.
std::vector<std::vector<engine::Template>> EnvironmentSets();

} // namespace content
