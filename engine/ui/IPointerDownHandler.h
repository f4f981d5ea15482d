#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// A component that wants pointer-down events (a press on its object or a child) derives from this as well as
/// from Component.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

} // namespace engine
