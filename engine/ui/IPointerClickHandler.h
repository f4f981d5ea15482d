#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// A component that wants click events (press and release on it) derives from this as well as from Component.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

} // namespace engine
