#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// A component that wants pointer-up events (the release after a press it got) derives from this as well as
/// from Component.
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

} // namespace engine
