#include "game/content/Courses.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/CourseBuilder.h"
#include "game/content/CourseReach.h"

namespace content {
namespace {

constexpr const char* logTag = "courses";

std::filesystem::path Executable()
{
    std::error_code ec;
    // Linux and the other systems with procfs; elsewhere the source tree's assets serve.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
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
    if (!executable.empty())
    {
        const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "velkoris";
        std::error_code ec;
        if (std::filesystem::is_directory(installed / "courses", ec))
            return installed;
    }
    return std::filesystem::path(VELKORIS_SOURCE_DIR) / "assets";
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
    {
        CourseResult loaded = LoadCourseFile(coursesDir / CourseFileName(n));
        Course course;
        if (const LoadError* error = std::get_if<LoadError>(&loaded))
        {
            engine::Log::Error(logTag, error->message);
            engine::Log::Warning(logTag, "level " + std::to_string(n) + " plays the built-in course instead");
            course = FallbackCourse();
        }
        else
            course = std::move(std::get<Course>(loaded));
        engine.resources.Register("Levels/Level" + std::to_string(n), CourseTemplate(std::move(course)));
    }
}

void RegisterCourses(engine::Engine& engine)
{
    RegisterCoursesFrom(engine, DataDir() / "courses");
}

std::vector<std::string> CheckCourseFolder(const std::filesystem::path& dir)
{
    std::vector<std::string> problems;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return {dir.string() + ": no such folder"};

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec)
        return {dir.string() + ": cannot be listed (" + ec.message() + ")"};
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
                problems.push_back(name + ": " + p +
                                   (number ? "" : " (" + std::to_string(racers) + " racers)"));
        }
    }
    for (int n = 1; n <= courseCount; ++n)
        if (!present.count(CourseFileName(n)))
            problems.push_back(CourseFileName(n) + ": missing (level " + std::to_string(n) +
                               " would play the built-in course)");
    return problems;
}

} // namespace content
