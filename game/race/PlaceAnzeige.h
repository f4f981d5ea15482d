#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Animator;
class Text;
} // namespace engine

/// The live position during the drive: 1st to 4th by how many opponents' cars are further along (world z)
/// than the player's.
class PlaceAnzeige : public engine::Component
{
public:
    engine::Ref<engine::Text> txt;

    int32_t Shown() const { return prePlace; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(int p);

    int32_t prePlace = 0; // the place shown last; 0 before the first update
    engine::Ref<engine::Animator> anim;
};
