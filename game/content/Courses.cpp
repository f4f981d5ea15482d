#include "game/content/Courses.h"

#include <algorithm>
#include <set>

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "game/content/CourseBuilder.h"
#include "game/content/CourseReach.h"

namespace content {
namespace {

constexpr const char* logTag = "courses";

std::filesystem::path Executable()
{
    std::error_code ec;
    // Linux and the other systems with procfs.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // On failure the empty path makes DataDirFor skip the installed folder and go straight to the
    // source tree.
    return ec ? std::filesystem::path() : exe;
}

CourseObject Box(CourseKind kind, glm::vec3 position, glm::vec3 size)
{
    CourseObject o;
    o.kind = kind;
    o.position = position;
    o.size = size;
    return o;
}

} // namespace

std::filesystem::path DataDirFor(const std::filesystem::path& executable)
{
#ifdef VELKORIS_WEB_ASSETS_DIR
    (void)executable;
    return VELKORIS_WEB_ASSETS_DIR; // the browser's file system holds the assets where the build put them
#else
    // Without the executable's place (no procfs), where the install put the data.
    if (!executable.is_absolute())
        return VELKORIS_INSTALLED_DATA_DIR;
    const std::filesystem::path dir = executable.parent_path();
    const std::filesystem::path installed = dir.parent_path() / "share" / "velkoris";
    std::error_code ec;
    if (std::filesystem::is_directory(installed / "courses", ec))
        return installed;
    // A build folder: assets/ beside the executable links to the source tree's (cmake/Modules.cmake).
    if (std::filesystem::is_directory(dir / "assets" / "courses", ec))
        return dir / "assets";
    return installed; // nothing there: each course names its missing file and the built-in one plays
#endif
}

std::filesystem::path DataDir()
{
    return DataDirFor(Executable());
}

int RacersOfCourse(int number)
{
    return number % 3 == 0 ? 4 : 2;
}

std::string CourseFileName(int number)
{
    return "Level" + std::to_string(number) + ".json";
}

Course FallbackCourse()
{
    // Two wide ground strips with a short gap to draw across, the course end over the opponents' road
    // ends, and the finishing deck below the run-out with its catch wall beyond the highest ramp: whatever
    // the drawing, the car flies off its ramp and lands on the deck or hits the wall, and comes to rest on
    // the deck.
    Course c;
    c.name = "Built-in course";
    c.objects.push_back(Box(CourseKind::Ground, {0.0f, -1.0f, 11.0f}, {16.0f, 2.0f, 38.0f}));
    c.objects.push_back(Box(CourseKind::Ground, {0.0f, -1.0f, 53.0f}, {16.0f, 2.0f, 26.0f}));
    c.objects.push_back(Box(CourseKind::End, {0.0f, 0.5f, 94.0f}, {24.0f, 5.0f, 48.0f}));
    c.objects.push_back(Box(CourseKind::EndUp, {0.0f, -1.6f, 100.0f}, {32.0f, 2.0f, 60.0f}));
    c.objects.push_back(Box(CourseKind::EndUp, {0.0f, 30.0f, 131.0f}, {44.0f, 63.2f, 2.0f}));
    return c;
}

void RegisterCoursesFrom(engine::Engine& engine, const std::filesystem::path& coursesDir)
{
    for (int n = 1; n <= courseCount; ++n)
        RegisterCourse(engine, coursesDir, n);
}

void RegisterCourse(engine::Engine& engine, const std::filesystem::path& coursesDir, int number)
{
    CourseResult loaded = LoadCourseFile(coursesDir / CourseFileName(number));
    Course course;
    if (const LoadError* error = std::get_if<LoadError>(&loaded))
    {
        engine::Log::Error(logTag, error->message);
        engine::Log::Warning(logTag,
                             "level " + std::to_string(number) + " plays the built-in course instead");
        course = FallbackCourse();
    }
    else
        course = std::move(std::get<Course>(loaded));
    engine.resources.Register("Levels/Level" + std::to_string(number), CourseTemplate(std::move(course)));
}

std::vector<std::string> CheckCourseFolder(const std::filesystem::path& dir)
{
    std::vector<std::string> problems;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return {PrintableText(dir.string()) + ": no such folder"};

    // Every *.json that is not a folder is read, so that a link that leads nowhere (or round in a
    // loop) is named with its fault rather than skipped; the listing itself never throws.
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec))
    {
        std::error_code kindError;
        if (it->path().extension() == ".json" && !it->is_directory(kindError))
            files.push_back(it->path());
    }
    if (ec)
        return {PrintableText(dir.string()) + ": cannot be listed (" + ec.message() + ")"};
    std::sort(files.begin(), files.end()); // the same order on every machine

    std::set<std::string> present;
    for (const std::filesystem::path& file : files)
    {
        const std::string name = file.filename().string();
        present.insert(name);
        CourseResult loaded = LoadCourseFile(file);
        if (const LoadError* error = std::get_if<LoadError>(&loaded))
        {
            problems.push_back(error->message);
            continue;
        }
        // A level file is checked against the race it is played in; another course against both races.
        int number = 0;
        for (int n = 1; n <= courseCount; ++n)
            if (name == CourseFileName(n))
                number = n;
        for (int racers : {2, 4})
        {
            if (number != 0 && racers != RacersOfCourse(number))
                continue;
            for (const std::string& p : CheckFinish(std::get<Course>(loaded), racers))
                problems.push_back(PrintableText(name + ": " + p +
                                                 (number ? "" : " (" + std::to_string(racers) + " racers)")));
        }
    }
    for (int n = 1; n <= courseCount; ++n)
        if (!present.count(CourseFileName(n)))
            problems.push_back(CourseFileName(n) + ": missing (level " + std::to_string(n) +
                               " would play the built-in course)");
    return problems;
}

} // namespace content
