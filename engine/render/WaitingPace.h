#pragma once

namespace engine {

/// How often a window draws while the game only waits for a tap: the drawing may then take at most
/// `share` of one processor core, so a frame that is dear to draw (a software renderer) is drawn less
/// often and a cheap one (a phone's GPU) as often as before. Only the picture waits; the game runs every
/// frame. Times are seconds: `now` of a steady clock, costs of the processor time a drawing took.
class WaitingPace
{
public:
    explicit WaitingPace(double share = 0.5) : share(share > 0.0 ? share : 1.0) {}

    /// Whether to draw this frame. Always while not waiting; while waiting, once the time since the last
    /// drawing began is long enough that its cost stays within the share.
    bool ShouldDraw(bool waiting, double now) const;
    /// A frame was drawn: it began at `began` and took `cpuSeconds` of processor time.
    void Drawn(double began, double cpuSeconds);
    /// The cost a waiting frame is paced by: the recent drawings' cost, smoothed.
    double Cost() const { return cost; }

private:
    double share;
    double cost = 0.0;
    double lastBegan = 0.0;
    bool drawnOnce = false;
};

} // namespace engine
