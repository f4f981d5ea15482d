#include "game/content/Content.h"

#include "game/content/Courses.h"
#include "game/content/BuiltInCourse.h"
#include "game/content/Gallery.h"
#include "game/content/ShellScenes.h"

namespace content {

void RegisterContent(engine::Engine& engine)
{
    for (const auto& step : ContentSteps())
        step(engine);
}

std::vector<std::function<void(engine::Engine&)>> ContentSteps()
{
    std::vector<std::function<void(engine::Engine&)>> steps{RegisterShellScenes, RegisterGallery};
    for (int n = 1; n <= courseCount; ++n)
        steps.emplace_back([n](engine::Engine& engine) { RegisterCourse(engine, DataDir() / "courses", n); });
    // Last: fills only the course paths nothing else has registered (the course files take all twelve).
    steps.emplace_back(RegisterBuiltInCourse);
    return steps;
}

} // namespace content
