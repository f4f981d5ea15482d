#pragma once

namespace engine {
class Scene;
}

namespace content {

/// Scene 0: the start-up component, the loading screen (one picture per edition, the loading bar) and the
/// screen fade.
void BuildScene0(engine::Scene& scene);

} // namespace content
