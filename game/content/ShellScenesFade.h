#pragma once

namespace engine {
class Scene;
}

namespace content {

/// The screen fade of a shell scene: a top canvas with one full-screen image in the edition's fade colour.
/// It starts opaque and catching presses, so each scene opens covered and fades in.
void BuildFade(engine::Scene& scene);

/// The objects every shell scene needs: the interface event system and the interface resources.
void BuildInterfaceBase(engine::Scene& scene);

} // namespace content
