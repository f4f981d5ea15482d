#include "game/content/Content.h"

#include "game/content/Courses.h"
#include "game/content/Gallery.h"
#include "game/content/ShellScenes.h"

namespace content {

void RegisterContent(engine::Engine& engine)
{
    RegisterShellScenes(engine);
    RegisterGallery(engine);
    RegisterCourses(engine);
}

} // namespace content
