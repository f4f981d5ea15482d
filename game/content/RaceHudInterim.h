#pragma once

#include "game/content/RaceHud.h"

namespace content {

/// A plain race interface with every field of RaceHud, used until the edition-styled BuildRaceHud is in.
RaceHud BuildInterimRaceHud(engine::Scene& scene, engine::SceneObject& gameCanvas);

} // namespace content
