#include "game/content/Gallery.h"

#include "engine/core/Engine.h"
#include "game/content/Content.h"

namespace content {

// Placeholder until the interface kit's gallery lands.
void RegisterGallery(engine::Engine& engine)
{
    engine.scenes.Register(galleryScene, "Gallery", [](engine::Scene&) {});
}

} // namespace content
