/*
 * Checks the course files that ship with the game and the code that reads, judges and registers
 * them. Courses come from three sources: the data folder through Shipped, the built-in
 * FallbackCourse, and temporary folders filled with good and broken files. The rule checks return
 * lists of messages, and the tests compare those texts word for word, so rewording a message or
 * changing a number behind it fails here. The fair-finish cases are copies of the built-in course
 * altered by object index, so they also depend on the order of its objects. The registration test
 * goes the whole way from a folder through the log and the resources to objects in a running
 * scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Scene.h"
#include "game/content/CourseReach.h"
#include "game/content/Courses.h"
#include "support/TempDir.h"

using content::Course;
using content::CourseKind;

namespace {

// Replaces the file if it exists, which is how a copied level is turned into a broken one. The
// stream is a temporary, so it is flushed and closed at the end of the statement and the reader
// under test sees the whole text. The folder must exist already: a failed open writes nothing and
// reports nothing.
void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file) << text;
}

// A file that does not load is recorded as a failure with the reader's own message, and an empty
// course is returned so that the caller's loop still goes on to the later levels. The fatal gtest
// assertions cannot be used here, because they need a function returning void.
Course Shipped(int number)
{
    const content::CourseResult r =
        content::LoadCourseFile(content::DataDir() / "courses" / content::CourseFileName(number));
    if (const content::LoadError* e = std::get_if<content::LoadError>(&r))
        ADD_FAILURE() << e->message;
    return std::holds_alternative<Course>(r) ? std::get<Course>(r) : Course{};
}

// Well-formed JSON whose only fault is the unknown kind, so the expected message points at
// objects[0].kind and not at a syntax error.
const char* const brokenCourse =
    R"({"name": "Broken", "objects": [{"kind": "spinner", "position": [0, 0, 0]}]})";

} // namespace

TEST(Courses, ShippedCoursesPassTheFolderCheck)
{
    // Comparing with an empty list, rather than asking for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(content::CheckCourseFolder(content::DataDir() / "courses"), std::vector<std::string>{});
}

// The set as a whole: every obstacle kind at least twice, the ink needed and the obstacles growing with
// the level, the tutorial glow in the first course only.
TEST(Courses, ShippedSetGrowsHarderAndUsesEveryObstacleKindTwice)
{
    // A kind that no course uses is created with a count of 0 when the last loop looks it up, so
    // it fails the minimum of 2 like a kind used once.
    std::map<content::ObstacleKind, int> kinds;
    // MinimumInk is negative when the end cannot be reached, so starting from 0 also makes an
    // unreachable first course fail.
    float lastInk = 0.0f;
    size_t lastObstacles = 0;
    for (int n = 1; n <= content::courseCount; ++n)
    {
        SCOPED_TRACE("course " + std::to_string(n));
        const Course c = Shipped(n);
        const auto obstacles = c.All(CourseKind::Obstacle);
        for (const content::CourseObject* o : obstacles)
            ++kinds[o->obstacle];
        const float ink = content::MinimumInk(c);
        // Equal ink is allowed between neighbouring levels, and so is an equal number of
        // obstacles; only a drop fails.
        EXPECT_GE(ink, lastInk);
        EXPECT_LT(ink, content::inkCapacity);
        EXPECT_GE(obstacles.size(), lastObstacles);
        EXPECT_FALSE(c.All(CourseKind::Item).empty());
        EXPECT_TRUE(c.All(CourseKind::Stop).empty()) << "stop volumes come with the obstacles, riding with them";
        EXPECT_EQ(c.All(CourseKind::TutorialGlow).size(), n == 1 ? 1u : 0u);
        lastInk = ink;
        lastObstacles = obstacles.size();
    }
    EXPECT_GE(lastInk, 45.0f); // the last course leaves little ink to spare
    for (int k = 0; k < content::obstacleKindCount; ++k)
    {
        SCOPED_TRACE(std::string(content::ObstacleName(static_cast<content::ObstacleKind>(k))));
        EXPECT_GE(kinds[static_cast<content::ObstacleKind>(k)], 2);
    }
}

TEST(Courses, FallbackCoursePassesEveryRuleForBothRaceSizes)
{
    const Course c = content::FallbackCourse();
    EXPECT_EQ(content::CheckCourse(c, "built-in"), "");
    // The number of racers changes the limits: the stop volume messages below give a roll of 2.5
    // units for two racers and 1.25 with four.
    for (int racers : {2, 4})
    {
        SCOPED_TRACE(racers);
        EXPECT_EQ(content::CheckFinish(c, racers), std::vector<std::string>{});
    }
}

// The finish check catches what the file rules cannot: a deck in the racers' way, an end out of the
// ink's reach, a deck an opponent lands on, a launch that flies over everything, a stop volume too deep.
TEST(Courses, FinishCheckFindsCoursesThatCannotBeWonFairly)
{
    // Position is the centre and size the full extent: z = -4 with a depth of 12 covers z =
    // -10..2.
    auto box = [](CourseKind kind, glm::vec3 position, glm::vec3 size) {
        content::CourseObject o;
        o.kind = kind;
        o.position = position;
        o.size = size;
        return o;
    };
    struct Case
    {
        const char* what;
        Course course;
        // The first message CheckFinish must give for two racers; later ones are not compared.
        // Empty means that no problem at all may be reported.
        std::string problem;
    };
    Course deckInTheWay = content::FallbackCourse();
    // The deck covers x = -2..2 and z = 59..61, yet the expected message names x = -2.5, z = 58:
    // the check must report a road that passes close by, not just one whose named point is inside
    // the box.
    deckInTheWay.objects.push_back(box(CourseKind::EndUp, {0, 0.5f, 60}, {4, 1, 2}));
    Course tooFar = content::FallbackCourse();
    tooFar.objects[0] = box(CourseKind::Ground, {0, -1, -4}, {16, 2, 12});
    // The first strip now ends at z = 2. The 68 units of gap and 2 points more make the 70 in the
    // message, and needing exactly the 70 available already counts as too far.
    tooFar.objects.erase(tooFar.objects.begin() + 1); // no second ground strip: 68 units of gap
    Course wallOnTheRamp = content::FallbackCourse();
    // The wall covers z = 104..106 and heights -1.6..61.6, so the ramp meets it at z = 104.1 and
    // height 27.5, far below its top.
    wallOnTheRamp.objects[4] = box(CourseKind::EndUp, {0, 30, 105}, {32, 63.2f, 2});
    Course noWall = content::FallbackCourse();
    // Cuts the list from index 4 on, the object the case above replaces. A launch from height 13.2
    // then passes over what is left.
    noWall.objects.erase(noWall.objects.begin() + 4, noWall.objects.end());
    Course deepStop = content::FallbackCourse();
    // Depth 3 plus a car length of 2 gives the 5 in the message, twice the roll of 2.5.
    deepStop.objects.push_back(box(CourseKind::Stop, {0, 1, 40}, {20, 3, 3}));
    Course thinStop = content::FallbackCourse(); // as every course had it: an opponent parked inside for good
    // Close to the limit: 0.6 + 2 = 2.6 is only just more than the roll of 2.5, so even this thin
    // volume must be refused.
    thinStop.objects.push_back(box(CourseKind::Stop, {0, 1, 56}, {20, 3, 0.6f}));
    Course stopOffTheRoads = content::FallbackCourse();
    // As deep as the refused volume above, but at x = 13..15, so only its place beside the roads
    // makes it acceptable.
    stopOffTheRoads.objects.push_back(box(CourseKind::Stop, {14, 1, 40}, {2, 3, 3}));
    auto obstacle = [](content::ObstacleKind kind, float z, float scale) {
        content::CourseObject o;
        o.kind = CourseKind::Obstacle;
        o.obstacle = kind;
        o.position = {0, 0, z};
        o.scale = glm::vec3(scale);
        return o;
    };
    Course sweptStart = content::FallbackCourse();
    // The expected reach of -0.25..10.25 is 5.25 to either side of z = 5 at scale 3, so this case
    // also shows that the scale counts.
    sweptStart.objects.push_back(obstacle(content::ObstacleKind::Sweeper, 5, 3));
    Course doorsInTheEnd = content::FallbackCourse();
    doorsInTheEnd.objects.push_back(obstacle(content::ObstacleKind::TwoDoors, 68, 3));
    const Case cases[] = {
        {"sweeper over the start", sweptStart,
         "Sweeper obstacle at z = 5 reaches z = -0.25..10.25, onto the cars waiting at the start"},
        {"doors in the end", doorsInTheEnd,
         "an obstacle at z = 68 reaches z = 71, into the course end, where the cars run out and fly"},
        {"deck in the roads", deckInTheWay, "\"endUp\" reaches into the racers' roads at x = -2.5, z = 58"},
        {"end too far", tooFar, "reaching the course end takes at least 70 points of ink; there are 70"},
        {"ramp into the wall", wallOnTheRamp,
         "the run-out ramp with 40 ink left runs into \"endUp\" at z = 104.1, height 27.5; it must run out in "
         "front of it, so the car flies"},
        {"launch flies over", noWall,
         "\"endUp\" misses the player's car with 22 ink left, entering the end at x = -9 (launch at z = 90.3, "
         "height 13.2)"},
        {"stop too deep", deepStop,
         "a stop volume at z = 40 holds a car for good: a car at cruise speed rolls 2.5 units (1.25 with four "
         "racers) after it lets go, less than its own length plus the volume's depth (5), so it comes to rest "
         "inside; obstacles bring stop volumes that ride with them"},
        {"a thin stop holds a car too", thinStop,
         "a stop volume at z = 56 holds a car for good: a car at cruise speed rolls 2.5 units (1.25 with four "
         "racers) after it lets go, less than its own length plus the volume's depth (2.6), so it comes to rest "
         "inside; obstacles bring stop volumes that ride with them"},
        {"a stop off the roads holds nobody", stopOffTheRoads, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = content::CheckFinish(c.course, 2);
        if (c.problem.empty())
        {
            EXPECT_EQ(problems, std::vector<std::string>{});
            continue;
        }
        // Must stop the test here, since reading problems[0] from an empty list is undefined.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0], c.problem);
    }
}

TEST(Courses, FolderCheckListsEveryProblemAndEveryMissingLevel)
{
    testsupport::TempDir dir;
    for (int n = 1; n <= content::courseCount; ++n)
        if (n != 5)
            std::filesystem::copy_file(content::DataDir() / "courses" / content::CourseFileName(n),
                                       dir.Path() / content::CourseFileName(n));
    // Has to come after the copying, which would throw on finding Level7.json already there.
    Write(dir.Path() / "Level7.json", brokenCourse);
    Write(dir.Path() / "Extra.json", "{\"name\": 3}");
    Write(dir.Path() / "notes.txt", "not a course");
    // The order is part of the check: faults in files come first, by file name, then the missing
    // levels. Extra.json is read although it is no level, while notes.txt is passed over.
    const std::vector<std::string> expected = {
        R"(Extra.json: name: expected the course's name as a text, not the number 3)",
        R"(Level7.json: objects[0].kind: unknown kind "spinner")",
        "Level5.json: missing (level 5 would play the built-in course)",
    };
    EXPECT_EQ(content::CheckCourseFolder(dir.Path()), expected);
    EXPECT_EQ(content::CheckCourseFolder(dir.Path() / "nothing"),
              std::vector<std::string>{(dir.Path() / "nothing").string() + ": no such folder"});
}

// A broken or missing file leaves its level playable: the message goes to the log and the level gets
// the built-in course; the good files keep their own.
TEST(Courses, BrokenOrMissingFileLogsItsMessageAndPlaysTheBuiltInCourse)
{
    testsupport::TempDir dir;
    std::filesystem::copy_file(content::DataDir() / "courses" / "Level1.json", dir.Path() / "Level1.json");
    Write(dir.Path() / "Level2.json", brokenCourse);

    engine::HeadlessEngine headless;
    engine::Engine& engine = headless.GetEngine();
    content::RegisterCoursesFrom(engine, dir.Path());
    // Counts exact matches at error level, so an expected 1 rules out both a lost message and a
    // repeated one. Both messages must be there before any level is loaded.
    auto logged = [&](const std::string& text) {
        int n = 0;
        for (const engine::LogRecord& r : headless.LogLines())
            n += r.level == engine::LogLevel::Error && r.text == text;
        return n;
    };
    EXPECT_EQ(logged(R"(Level2.json: objects[0].kind: unknown kind "spinner")"), 1);
    EXPECT_EQ(logged("Level3.json: no such file (looked for " + (dir.Path() / "Level3.json").string() + ")"),
              1);

    for (int n = 1; n <= content::courseCount; ++n)
    {
        SCOPED_TRACE(n);
        const engine::Template* t = engine.resources.Load("Levels/Level" + std::to_string(n));
        ASSERT_NE(t, nullptr);
        engine::SceneObject& root = headless.ActiveScene().Instantiate(*t);
        EXPECT_EQ(root.name, "Course");
        EXPECT_NE(headless.ActiveScene().FindWithTag("End"), nullptr);
        EXPECT_NE(headless.ActiveScene().FindWithTag("EndUp"), nullptr);
        // Course 1 has its tutorial glow; the built-in course has none.
        const bool glow = headless.ActiveScene().Find("TutorialGlow") != nullptr;
        EXPECT_EQ(glow, n == 1);
        headless.ActiveScene().Destroy(root);
        // Lets the destroyed course leave the scene before the next level is searched. A glow left
        // over from course 1 would be found again for course 2, and an old end could hide a
        // missing one.
        headless.RunFrames(1);
    }
}

TEST(Courses, DataFolderIsFoundFromTheExecutablesPlace)
{
    testsupport::TempDir dir;
    // Only folders are made and no executable, so the answers below must come from the path given
    // and the folders around it.
    std::filesystem::create_directories(dir.Path() / "share" / "velkoris" / "courses");
    std::filesystem::create_directories(dir.Path() / "bin");
    std::filesystem::create_directories(dir.Path() / "tree" / "build" / "assets" / "courses");
#ifdef VELKORIS_WEB_ASSETS_DIR
    // The browser's file system holds the assets where the build preloaded them, whatever the program.
    EXPECT_EQ(content::DataDirFor(dir.Path() / "bin" / "velkoris"), std::filesystem::path(VELKORIS_WEB_ASSETS_DIR));
#else
    // Installed: share/velkoris beside bin/.
    EXPECT_EQ(content::DataDirFor(dir.Path() / "bin" / "velkoris"), dir.Path() / "share" / "velkoris");
    // A build folder: its assets/ beside the executable.
    EXPECT_EQ(content::DataDirFor(dir.Path() / "tree" / "build" / "velkoris"), dir.Path() / "tree" / "build" / "assets");
    // Neither: the installed place, whose missing courses are then reported; never the source tree.
    EXPECT_EQ(content::DataDirFor(dir.Path() / "bin" / "elsewhere" / "velkoris"),
              dir.Path() / "bin" / "share" / "velkoris");
    // No executable known: never a folder relative to the working directory.
    EXPECT_TRUE(content::DataDirFor({}).is_absolute());
#endif
    // This test program finds the game's courses (a build folder's through its link).
    EXPECT_TRUE(std::filesystem::is_regular_file(content::DataDir() / "courses" / "Level1.json"));
}
