#pragma once

namespace engine {
class PhysicsLayers;
class SceneObject;
} // namespace engine

/// The race's physics layers and tags, and which layers meet.
///
///  0  the course: ground and end volumes, stop volumes, items, "EndUp", scenery
///  9  draw points: meet only the course's volumes
/// 10  cars in normal play: the course and the obstacles
/// 11  cars blinking after a respawn: the course only, so they pass through obstacles and traffic
/// 12  the player's car after its road's end: the course only, so nothing crashes it in flight
/// 13  a car's own parts and the shield pieces: the course only, never the car bodies or each other
/// 14  obstacles and traffic cars (set on the course's tagged objects at the race's start)
struct RacePhysics
{
    static constexpr int course = 0;
    static constexpr int drawPoint = 9;
    static constexpr int car = 10;
    static constexpr int blinking = 11;
    static constexpr int flying = 12;
    static constexpr int carParts = 13;
    static constexpr int obstacles = 14;

    /// m/s² downwards: what cars flying off their roads fall by (set on the physics world by the race).
    static constexpr float gravity = 9.81f;

    static constexpr const char* tagGround = "Ground";
    static constexpr const char* tagEnd = "End";
    static constexpr const char* tagItem = "Item";
    static constexpr const char* tagStop = "Stop";
    static constexpr const char* tagObstacle = "Obstacle";
    static constexpr const char* tagCar = "Car";
    static constexpr const char* tagEndUp = "EndUp";

    /// Writes the race's collision matrix (every other pair keeps its setting).
    static void Apply(engine::PhysicsLayers& layers);
    /// Puts every object tagged "Obstacle" or "Car" below `root`, with its descendants, on layer 14.
    static void MarkObstacles(engine::SceneObject& root);
    /// Puts `object` and its descendants on `layer`.
    static void SetLayerRecursively(engine::SceneObject& object, int layer);
    /// Whether the world box of `box` (its own collider only), grown by `margin` on every side, overlaps
    /// the world box of any active solid box collider on `other` or below it.
    static bool Overlaps(const engine::SceneObject& box, const engine::SceneObject& other, float margin);
};
