#include "game/content/Content.h"

#include "game/content/Courses.h"
#include "game/content/BuiltInCourse.h"
#include "game/content/Gallery.h"
#include "game/content/ShellScenes.h"

namespace content {

void RegisterContent(engine::Engine& engine)
{
    RegisterShellScenes(engine);
    RegisterGallery(engine);
    RegisterCourses(engine);
    // Last: fills only the course paths nothing else has registered (the course files take all twelve).
    RegisterBuiltInCourse(engine);
}

} // namespace content
