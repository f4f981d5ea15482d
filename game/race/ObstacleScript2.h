#pragma once

#include "engine/scene/Component.h"

/// A marker some obstacle templates carry; it does nothing.
class ObstacleScript2 : public engine::Component
{
};
