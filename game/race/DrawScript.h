#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/SplinePoint.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Material;
class ParticleSystem;
class SplineComputer;
class SplineMesh;
class Transform;
} // namespace engine

/// One racer's road drawing: moves the draw point (the player's by the finger, an opponent's by a rule,
/// all at once at set-up), commits its path as road points, lays a spline through them and lets the
/// road mesh follow. Ink runs down off ground; after the course end the road runs on into a ramp.
class DrawScript : public engine::Component
{
public:
    static constexpr int opponentSteps = 1680;     // steps of the opponent rule
    static constexpr float opponentForward = 4.0f; // units per simulated second
    static constexpr float rampSpeed = 16.0f;      // units per second of the run-out
    static constexpr float tutorialZ = 15.0f;      // draw point z that shows the tutorial
    static constexpr float maxZ = 100.0f;          // draw point z after which the finger no longer moves it

    engine::Ref<engine::Transform> drawPoint;
    bool isPlayer = false;                                   // set by the racer's Init
    std::vector<std::shared_ptr<engine::Material>> matRoad1; // road materials of racer 0
    std::vector<std::shared_ptr<engine::Material>> matRoad2; // of the other racers
    engine::Ref<engine::SplineComputer> spline;
    engine::Ref<engine::SplineMesh> splineMesh;
    bool onGround = false; // kept by the racer; nothing reads it
    engine::Ref<engine::ParticleSystem> drawPS;

    /// One frame of drawing, after the frame's updates.
    void OwnUpdate(bool isPlayer);
    /// Finishes the player's drawing.
    void End();
    /// Lets every opponent's car drive ("GO!").
    void SetFollow();
    /// Puts racer `i`'s road materials on the road mesh.
    void SetRoadColor(int i);

    const std::vector<glm::vec3>& GetPoints() const { return points; }
    int PointCount() const { return pointCount; }
    bool IsEnd() const { return end; }
    float Length() const { return length; }
    bool MaxZPos() const { return maxZPos; }

    /// Pointer scale against a screen `screenHeight` pixels high: the drag is measured as if on a screen
    /// 1280 pixels high, times the road drawing's screen factor.
    static float PointerScale(int screenHeight);
    /// World units the draw point moves per pixel of drag on a screen `screenHeight` pixels high.
    static float UnitsPerPixel(int screenHeight);
    /// Frame time the opponent rule steps by: the target frame time, whatever the set-up frame took.
    static float NominalFrameTime();
    /// How far forward (z) an opponent's road runs from its start.
    static float OpponentRoadLength()
    {
        return static_cast<float>(opponentSteps) * opponentForward * NominalFrameTime();
    }
    /// The run-out rises by its height over this many units of its forward step, at most 45 degrees.
    static constexpr float rampRise = 3.0f;

protected:
    void OnStart() override;

private:
    void SetMouseMove();
    void MoveDrawPoint(bool isPlayerRoad);
    void CheckZPosition();
    void AutoDrawUp();
    void SetRoad();
    void SetPoints(bool check);
    void SetSpline(bool newPoint);
    bool CheckDistance(const glm::vec3& point) const;
    void SetPointCount() { pointCount = static_cast<int>(points.size()); }
    bool InkLeft() const;

    glm::vec3 startPress{0.0f};     // pointer at the last press, scaled
    glm::vec3 distPress{0.0f};      // drag since the last press, scaled
    glm::vec3 startDrawPoint{0.0f}; // draw point at the last press
    bool end = false;
    float length = 0.0f; // ink used: points committed off ground
    float mul = 1.0f;    // pointer scale against a 1280-pixel-high screen
    bool setOn = false;  // the draw point reached z 15 once
    bool maxZPos = false;
    float flLeftRight = 0.0f;    // opponent rule: target sideways speed, units/s
    float flLeftRightNow = 0.0f; // opponent rule: sideways speed now, units/s
    float lrTime = 0.0f;         // opponent rule: s since the last new target
    std::vector<glm::vec3> points;
    glm::vec3 livePoint{0.0f};
    engine::SplinePoint sp; // reused control point record
    int pointCount = 0;
};
