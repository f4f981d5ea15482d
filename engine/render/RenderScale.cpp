/*
 * Turns measured frame times into a render scale. Add keeps a sliding window of times and acts on
 * their median, while Pin and StartFor set the scale directly; all of them go through Change,
 * which discards old measurements.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderScale::Pin(float s)
{
    // Zero or less only unpins: the current scale stays until frame times move it.
    pinned = s > 0.0f;
    if (pinned)
        Change(std::clamp(s, rule.lowest, rule.highest));
}

void RenderScale::StartFor(double pixels, double referencePixels)
{
    if (pinned || pixels <= 0.0 || referencePixels <= 0.0)
        return;
    // The scale applies to both axes, hence the root: four times the reference pixels gives 0.5.
    const double wanted = std::sqrt(referencePixels / pixels);
    Change(wanted >= rule.highest ? rule.highest : Quantise(static_cast<float>(wanted)));
}

float RenderScale::Quantise(float s) const
{
    // Whole steps below the highest scale; a hair of slack so 0.85 stays 0.85 in floats.
    const float steps = std::ceil((rule.highest - s) / rule.step - 1e-3f);
    return std::clamp(rule.highest - std::max(0.0f, steps) * rule.step, rule.lowest, rule.highest);
}

void RenderScale::Change(float to)
{
    scale = to;
    recent.clear(); // times measured at another scale say nothing of this one
    roomy = 0;
}

float RenderScale::Add(double seconds)
{
    if (pinned || budget <= 0.0 || !(seconds >= 0.0))
        return scale;
    // Nothing is decided until the window is full again after a change.
    recent.push_back(seconds);
    if (static_cast<int>(recent.size()) > rule.window)
        recent.erase(recent.begin());
    if (static_cast<int>(recent.size()) < rule.window)
        return scale;
    std::vector<double> sorted = recent;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];

    if (median > budget * rule.slowShare && fineShadows)
    {
        fineShadows = false;
        // The scale is unchanged; this call empties the window so the next verdict rests on frames
        // without fine shadows.
        Change(scale);
        return scale;
    }
    if (median > budget * rule.slowShare && scale <= rule.lowest && multisampling)
    {
        multisampling = false;
        Change(scale);
        return scale;
    }
    if (median > budget * rule.slowShare && scale > rule.lowest)
    {
        // The scene's cost goes with its pixels, the square of the scale: aim below the budget at once.
        const float aim = scale * static_cast<float>(std::sqrt(budget * rule.aimShare / median));
        // With a 16.7 ms budget and a 25 ms median at scale 1, the aim of 0.73 becomes 0.7. The
        // min guarantees at least one step down.
        Change(std::min(Quantise(aim), std::max(rule.lowest, scale - rule.step)));
        return scale;
    }
    const float up = std::min(rule.highest, scale + rule.step);
    // From 0.7 to 0.75 the predicted cost rises by about 15 %.
    const double atUp = median * (up * up) / (scale * scale);
    if (up > scale && atUp < budget * rule.roomShare)
    {
        if (++roomy >= rule.raiseAfter)
            Change(up);
    }
    else
        roomy = 0;
    return scale;
}

} // namespace engine
