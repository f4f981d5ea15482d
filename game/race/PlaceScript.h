#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class PlayerScript;

/// The finishing order: counts racers as their cars cross the course end and shows the player's final
/// place, with the crown in the place's colour.
class PlaceScript : public engine::Component
{
public:
    inline static PlaceScript* scr = nullptr; // set by the race set-up
    int32_t place = 0;                        // racers across the course end so far
    engine::Ref<engine::Text> txt;            // the final place
    engine::Ref<engine::Image> krone;         // the crown
    std::vector<engine::Color> placeColor;    // 1st .. 4th

    /// Counts `pl` once; shows the final place when it is the player's racer.
    void AddPlace(PlayerScript& pl);
    void SetPlace();
    void Init() { scr = this; }

    /// "1st" .. "4th"; "" for any other place.
    static std::string PlaceText(int place);

protected:
    void OnDestroy() override;
};
