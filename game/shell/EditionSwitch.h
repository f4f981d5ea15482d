#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/config/Enums.h"

#include <array>

namespace StandardAssets {

/// The switch every screen with one variant per edition uses: hide all four, then show the configured one.
class EditionSwitch final
{
public:
    EditionSwitch() = delete;

    /// The edition's index 0..3, or -1 for a value outside the four editions.
    static int IndexOf(Version version)
    {
        const int i = static_cast<int>(version);
        return i >= 0 && i <= 3 ? i : -1;
    }

    /// Hides `hideOrder` (the four variants, in the order the screen hides them), then shows
    /// `byEdition[version]` (tavrol, quimsel, ardune, pelsker). A version outside the four changes nothing.
    /// Missing variants are skipped.
    static void Show(Version version, const std::array<engine::Ref<engine::SceneObject>, 4>& hideOrder,
                     const std::array<engine::Ref<engine::SceneObject>, 4>& byEdition)
    {
        const int i = IndexOf(version);
        if (i < 0)
            return;
        for (const auto& variant : hideOrder)
            if (engine::SceneObject* o = variant.Get())
                o->SetActive(false);
        if (engine::SceneObject* o = byEdition[static_cast<size_t>(i)].Get())
            o->SetActive(true);
    }
};

} // namespace StandardAssets
