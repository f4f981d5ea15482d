#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Sprite;
}

// Shapes the race interface draws that no font or rounded rectangle gives, made once at run time as white
// sprites with soft edges, so an image's colour tints them.
namespace content::hud {

/// A crown: a band, three points with a ball on each, and three jewel holes in the band.
std::shared_ptr<engine::Sprite> CrownSprite();

/// A rounded rectangle of `size` reference units with corner `radius`, for filled bars: the fill keeps
/// the rounded end it starts from and cuts off flat at its level, like ink in a tube.
std::shared_ptr<engine::Sprite> TubeSprite(glm::vec2 size, float radius);
/// The same sprite drawn anew, not kept (TubeSprite keeps what it draws).
std::shared_ptr<engine::Sprite> DrawTubeSprite(glm::vec2 size, float radius);
/// The same sprite made in steps of a band of rows each, the last one leaving it where TubeSprite finds
/// it (the same pixels); nothing to do when it is made already.
std::vector<std::function<void()>> TubeSpriteSteps(glm::vec2 size, float radius);

} // namespace content::hud
