/*
 * Feeds course texts to the parser and checks either the values it reads or the exact message it
 * refuses them with. Most texts start from one sound set of three objects, extended by a single
 * object, so a fault in the added one is reported at objects[3]. A small wrapper turns an object
 * list into a whole file, and another helper turns either outcome into a string that can be
 * compared. The last test goes through the file loader instead, for a path that does not exist.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>

#include "game/content/CourseFile.h"

using content::CourseKind;
using content::CourseResult;
using content::LoadError;
using content::ParseCourse;

namespace {

// A sound course to break one piece at a time: ground under the start points, end, one deck.
const std::string goodObjects = R"(
    {"kind": "ground", "position": [0, -1, 10], "size": [20, 2, 40]},
    {"kind": "end", "position": [0, 0.5, 94], "size": [24, 5, 48]},
    {"kind": "endUp", "position": [0, -1.6, 88], "size": [32, 2, 44]})";

// Puts an object list inside a complete file named "Test". The list is pasted in as it stands, so
// whatever is appended to goodObjects must begin with its own comma.
std::string Course(const std::string& objects)
{
    return R"({"name": "Test", "objects": [)" + objects + "]}";
}

// Gives the error's text, or "(accepted)" when the result holds a course. A broken file that slips
// through therefore fails as a readable mismatch with the expected message instead of an exception
// from std::get.
std::string MessageOf(const CourseResult& r)
{
    const LoadError* e = std::get_if<LoadError>(&r);
    return e ? e->message : "(accepted)";
}

} // namespace

TEST(CourseFile, ReadsEveryKindWithItsFields)
{
    // Three objects come from goodObjects and five are added, which makes eight. The added ones
    // keep their order in the text: stop at 3, item at 4, obstacle at 5, glow at 6, prop at 7.
    const CourseResult r = ParseCourse(Course(goodObjects + R"(,
        {"kind": "stop", "position": [2, 1, 40], "size": [9, 3, 0.6], "rotation": [0, 15, 0]},
        {"kind": "item", "item": "Schild", "position": [1, 0, 30]},
        {"kind": "obstacle", "obstacle": "ManyMove", "position": [-2, 0, 50], "scale": [3, 2, 3]},
        {"kind": "tutorialGlow", "position": [0, 0.02, 16]},
        {"kind": "prop", "shape": "cylinder", "position": [5, 0.45, 3], "size": [0.5, 0.9, 0.5],
         "color": "#ff7a1a80", "glow": true})"),
                                       "Level9.json");
    // Fatal, with the parser's message in the output, since the std::get below needs a course.
    ASSERT_TRUE(std::holds_alternative<content::Course>(r)) << MessageOf(r);
    const content::Course& c = std::get<content::Course>(r);
    EXPECT_EQ(c.name, "Test");
    // Also fatal, because the checks below index up to objects[7].
    ASSERT_EQ(c.objects.size(), 8u);
    EXPECT_EQ(c.objects[3].kind, CourseKind::Stop);
    // The angle comes back as the number written in the file, 15, with no conversion.
    EXPECT_FLOAT_EQ(c.objects[3].rotation.y, 15.0f);
    EXPECT_EQ(c.objects[4].item, content::ItemKind::Schild);
    EXPECT_EQ(c.objects[5].obstacle, content::ObstacleKind::ManyMove);
    // Here the scale is a list with one number per axis. The "scale too large" case below writes a
    // single number, 250, and is refused for its range, not its form.
    EXPECT_EQ(c.objects[5].scale, glm::vec3(3.0f, 2.0f, 3.0f));
    EXPECT_EQ(c.objects[6].kind, CourseKind::TutorialGlow);
    const content::CourseObject& prop = c.objects[7];
    EXPECT_EQ(prop.shape, content::PropShape::Cylinder);
    // The colour is optional, and reading an empty optional through -> is undefined, so its
    // presence is settled first.
    ASSERT_TRUE(prop.color.has_value());
    EXPECT_NEAR(prop.color->r, 1.0f, 1e-6f);
    // The last two digits of "#ff7a1a80" are the alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502. Red is ff, 255 / 255 = 1.
    EXPECT_NEAR(prop.color->a, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(prop.glow);
    // The end is found by its kind: it is the second object of goodObjects, centred at z = 94.
    EXPECT_EQ(c.TheEnd().position.z, 94.0f);
}

// Each broken file is refused with one line: the file, where in it, and what is wrong.
TEST(CourseFile, RefusesBrokenFilesNamingFilePlaceAndFault)
{
    struct Case
    {
        // Names the case in the failure output; it plays no part in the check.
        const char* what;
        // The whole file as the parser gets it. Some cases build it without goodObjects, because
        // the fault lies in a missing object, a top-level field or the JSON itself.
        std::string text;
        // The full expected message, compared character by character, so a change of wording in
        // the parser needs the same change here.
        std::string message;
    };
    // Positions are centres, which explains the numbers in the messages. An end at z = 110 with
    // depth 16 starts at 110 - 8 = 102, past 100. Ground at y = -0.5 with height 2 has its top at
    // 0.5. Ground at x = 3 with width 10 covers -2..8 and so misses the racer at x = -3. Faults
    // inside an object are reported before those of the whole course: the "ground top" case has no
    // end either, yet only its height is named. JSON lines and columns count from 1.
    const Case cases[] = {
        {"unknown kind", Course(goodObjects + R"(, {"kind": "spinner", "position": [0, 0, 5]})"),
         R"(L.json: objects[3].kind: unknown kind "spinner")"},
        {"unknown field",
         Course(goodObjects + R"(, {"kind": "item", "item": "Blitz", "position": [0, 0, 5], "sise": 2})"),
         R"(L.json: objects[3].sise: unknown field for kind "item")"},
        {"field of another kind",
         Course(goodObjects +
                R"(, {"kind": "stop", "position": [0, 1, 5], "size": [9, 3, 0.6], "item": "Blitz"})"),
         R"(L.json: objects[3].item: unknown field for kind "stop")"},
        {"unknown field at the top", R"({"name": "T", "objects": [], "level": 3})",
         R"(L.json: level: unknown field (a course has "name" and "objects"))"},
        {"unknown obstacle kind",
         Course(goodObjects + R"(, {"kind": "obstacle", "obstacle": "Hammer", "position": [0, 0, 5]})"),
         R"(L.json: objects[3].obstacle: unknown obstacle "Hammer" (known: MoveRight, Rotate, Spin, Swing, Car, TwoDoors, Sweeper, ManyMove))"},
        {"unknown item kind",
         Course(goodObjects + R"(, {"kind": "item", "item": "Coin", "position": [0, 0, 5]})"),
         R"(L.json: objects[3].item: unknown item "Coin" (known: Blitz, Schild))"},
        {"position not an array",
         Course(goodObjects + R"(, {"kind": "item", "item": "Blitz", "position": "here"})"),
         R"(L.json: objects[3].position: expected an array of 3 numbers [x, y, z], not the text "here")"},
        {"text for a number",
         Course(goodObjects + R"(, {"kind": "item", "item": "Blitz", "position": [0, "1", 5]})"),
         R"(L.json: objects[3].position[1]: expected a number, not the text "1")"},
        {"number for a flag",
         Course(
             goodObjects +
             R"(, {"kind": "prop", "shape": "cube", "position": [0, 0, 5], "size": [1, 1, 1], "glow": 1})"),
         R"(L.json: objects[3].glow: expected true or false, not the number 1)"},
        {"bad colour",
         Course(
             goodObjects +
             R"(, {"kind": "prop", "shape": "cube", "position": [0, 0, 5], "size": [1, 1, 1], "color": "red"})"),
         R"(L.json: objects[3].color: expected a colour "#rrggbb" or "#rrggbbaa", not "red")"},
        {"object not an object", Course(goodObjects + ", 42"),
         R"(L.json: objects[3]: expected an object with a "kind", not the number 42)"},
        {"missing size", Course(goodObjects + R"(, {"kind": "stop", "position": [0, 1, 5]})"),
         R"(L.json: objects[3]: missing field "size" (kind "stop"))"},
        {"no course end", Course(R"({"kind": "ground", "position": [0, -1, 10], "size": [20, 2, 40]},
                                    {"kind": "endUp", "position": [0, -1.6, 88], "size": [32, 2, 44]})"),
         R"(L.json: objects: no course end (an object of kind "end"))"},
        {"no endUp", Course(R"({"kind": "ground", "position": [0, -1, 10], "size": [20, 2, 40]},
                               {"kind": "end", "position": [0, 0.5, 94], "size": [24, 5, 48]})"),
         R"(L.json: objects: no "endUp" object (the finishing deck that wins the level))"},
        {"two course ends",
         Course(goodObjects + R"(, {"kind": "end", "position": [0, 0.5, 60], "size": [24, 5, 4]})"),
         R"(L.json: objects[3]: a second course end; a course has exactly one)"},
        {"end out of the player's reach",
         Course(R"({"kind": "ground", "position": [0, -1, 10], "size": [20, 2, 40]},
            {"kind": "end", "position": [0, 0.5, 110], "size": [24, 5, 16]},
            {"kind": "endUp", "position": [0, -1.6, 88], "size": [32, 2, 44]})"),
         R"(L.json: objects[1]: the course end starts at z = 102, but the player's draw point stops at z = 100; start it before z = 99)"},
        {"size of zero",
         Course(goodObjects + R"(, {"kind": "stop", "position": [0, 1, 5], "size": [9, 0, 0.6]})"),
         R"(L.json: objects[3].size[1]: 0 is out of range (each edge above 0, at most 2000))"},
        {"coordinate far out",
         Course(goodObjects + R"(, {"kind": "item", "item": "Blitz", "position": [0, 0, 5000]})"),
         R"(L.json: objects[3].position[2]: 5000 is out of range (each coordinate within -2000..2000))"},
        {"scale too large",
         Course(goodObjects +
                R"(, {"kind": "obstacle", "obstacle": "Spin", "position": [0, 0, 5], "scale": 250})"),
         R"(L.json: objects[3].scale: 250 is out of range (above 0, at most 100))"},
        {"volume tilted",
         Course(goodObjects +
                R"(, {"kind": "stop", "position": [0, 1, 5], "size": [9, 3, 0.6], "rotation": [10, 0, 0]})"),
         R"(L.json: objects[3].rotation: a "stop" volume turns about y only: [0, y, 0])"},
        {"ground top not at 0",
         Course(R"({"kind": "ground", "position": [0, -0.5, 10], "size": [20, 2, 40]})"),
         R"(L.json: objects[0].position[1]: a ground volume's top must be at y = 0, this one's is at 0.5 (position y = -size y / 2))"},
        {"start point over the void",
         Course(R"({"kind": "ground", "position": [3, -1, 10], "size": [10, 2, 40]},
            {"kind": "end", "position": [0, 0.5, 94], "size": [24, 5, 48]},
            {"kind": "endUp", "position": [0, -1.6, 88], "size": [32, 2, 44]})"),
         R"(L.json: objects: no ground under the start point of racer 1 at x = -3, z = 0)"},
        {"name missing", R"({"objects": []})", R"(L.json: missing field "name")"},
        {"objects not a list", R"({"name": "T", "objects": {}})",
         R"(L.json: objects: expected an array of objects, not an object)"},
        {"same key twice", R"({"name": "T", "objects": [{"kind": "end", "kind": "stop"}]})",
         R"(L.json: objects[0].kind: "kind" appears twice in one object)"},
        {"broken JSON", "{\"name\": \"T\",\n  \"objects\": [\n    {\"kind\": \"end\",}\n]}",
         "L.json: line 3, column 20: bad JSON: syntax error while parsing object key - unexpected '}'; "
         "expected "
         "string literal"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The second argument is the file name that opens each expected message.
        EXPECT_EQ(MessageOf(ParseCourse(c.text, "L.json")), c.message);
    }
}

// The message opens with the bare file name and then gives the full path that was tried, so a
// wrong folder can be told from a missing file.
TEST(CourseFile, NamesAMissingFileAndWhereItWasLookedFor)
{
    const std::string message = MessageOf(content::LoadCourseFile("/nonexistent/courses/Level4.json"));
    EXPECT_EQ(message, "Level4.json: no such file (looked for /nonexistent/courses/Level4.json)");
}
