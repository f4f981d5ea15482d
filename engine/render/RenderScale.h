#pragma once

#include <vector>

namespace engine {

/// The share of the window's pixels (each way) the 3D scene is drawn at, chosen from measured frame times
/// so the frame rate holds: lowered soon when frames run over the frame's budget, raised a step at a time
/// only after a long stretch in which even the larger scale would leave plenty of room. The gap between
/// the two conditions keeps it from pumping up and down. The first frames over budget give up the fine
/// shadows up close before any pixels, for good: a detail the eye misses less than sharpness. Frames
/// still over budget at the lowest scale give up multisampling too, for good (it may cost as much as the
/// scene: a software renderer's 4x), so the scale can climb again without the two taking turns. A pinned
/// scale never changes either.
class RenderScale
{
public:
    struct Rule
    {
        float lowest = 0.5f;
        float highest = 1.0f;
        float step = 0.05f;      ///< scales are whole steps below `highest`
        int window = 15;         ///< frames whose median decides; a lone long frame (a reload) moves nothing
        float slowShare = 0.95f; ///< median over this share of the budget: lower
        float aimShare = 0.8f;   ///< lowered to where the median would be this share (cost ~ pixels)
        float roomShare = 0.7f;  ///< raised when the median at the next step up would stay under this share
        int raiseAfter = 120;    ///< ... for this many frames in a row
    };

    RenderScale() = default;
    explicit RenderScale(Rule rule) : rule(rule) {}

    /// Fixed at `scale` (clamped to the rule's range); 0 lets the frame times choose again.
    void Pin(float scale);
    bool Pinned() const { return pinned; }
    /// The frame's budget in seconds (one frame at the target rate); <= 0: no budget, the scale stays.
    void SetBudget(double seconds) { budget = seconds; }
    /// Starts at the scale whose pixel count is about `referencePixels` for a window of `pixels` (a phone's
    /// many pixels start lower), within the rule's range; the frame times take it from there.
    void StartFor(double pixels, double referencePixels);
    /// A drawn frame's measured time in seconds; returns the scale for the next frame.
    float Add(double seconds);
    float Scale() const { return scale; }
    /// Whether the scene may be multisampled (false once frames ran over budget at the lowest scale).
    bool Multisampling() const { return multisampling; }
    /// Whether shadows near the camera may be drawn finer (false once frames ran over budget).
    bool FineShadows() const { return fineShadows; }

private:
    void Change(float to);
    float Quantise(float s) const; // down to a whole step below `highest`, within the range

    Rule rule;
    float scale = 1.0f;
    bool pinned = false;
    bool multisampling = true;
    bool fineShadows = true;
    double budget = 0.0;
    std::vector<double> recent; // the last frames' times at this scale, oldest first
    int roomy = 0;              // frames in a row with room for the next step up
};

} // namespace engine
