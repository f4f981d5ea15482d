#pragma once

namespace engine {
class Engine;
}

namespace content {

/// The interface kit's gallery scene at build index galleryScene.
void RegisterGallery(engine::Engine& engine);

} // namespace content
