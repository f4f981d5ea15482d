#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

// A course file (assets/courses/LevelN.json, written down in assets/courses/README.md) read into plain
// data: every object of the course by kind, in file order. Nothing here touches a scene.
namespace content {

enum class CourseKind
{
    Ground,       ///< free-drawing ground: visible slab, top at y = 0, trigger "Ground"
    End,          ///< the course end: trigger "End"
    EndUp,        ///< a solid box of the finishing object "EndUp" (deck, catch wall, ...)
    Stop,         ///< trigger "Stop": opponents' cars wait inside
    Item,         ///< a speed or shield item
    Obstacle,     ///< one of the eight obstacle kinds
    TutorialGlow, ///< the blinking glow of the first level
    Prop,         ///< decoration without collider
};

/// Same members, same order as the race's item type.
enum class ItemKind
{
    Blitz,
    Schild,
};

/// Same members, same order as the race's obstacle kinds.
enum class ObstacleKind
{
    MoveRight,
    Rotate,
    Spin,
    Swing,
    Car,
    TwoDoors,
    Sweeper,
    ManyMove,
};

enum class PropShape
{
    Cube,
    Sphere,
    Cylinder,
};

constexpr int obstacleKindCount = 8;

/// One object of a course. World units, +z forward along the course, +y up, angles in degrees.
struct CourseObject
{
    CourseKind kind = CourseKind::Prop;
    glm::vec3 position{0.0f};           ///< box kinds: the box's centre; the others: the object's origin
    glm::vec3 size{1.0f};               ///< box kinds and props: full edge lengths
    glm::vec3 rotation{0.0f};           ///< Euler angles; box kinds turn about y only
    glm::vec3 scale{1.0f};              ///< obstacles and the glow: the template's scale
    std::optional<engine::Color> color; ///< ground, end-up and props: the main colour
    ItemKind item = ItemKind::Blitz;
    ObstacleKind obstacle = ObstacleKind::MoveRight;
    PropShape shape = PropShape::Cube;
    bool glow = false; ///< props: drawn in its colour at full brightness

    glm::vec3 Min() const { return position - size * 0.5f; } ///< box kinds without turn
    glm::vec3 Max() const { return position + size * 0.5f; }
};

struct Course
{
    std::string name;
    std::vector<CourseObject> objects;

    /// Objects of one kind, in file order.
    std::vector<const CourseObject*> All(CourseKind kind) const;
    const CourseObject& TheEnd() const; ///< the one course end (a valid course has one)
};

/// Why a course file was refused: one line naming the file, the JSON path of the fault and what is
/// wrong, e.g. `Level3.json: objects[2].kind: unknown kind "spinner"`.
struct LoadError
{
    std::string message;
};

using CourseResult = std::variant<Course, LoadError>;

/// What a course file may hold at most: its size in bytes and its objects in all (the counts of each
/// kind are limited too, see LoadError messages). A larger course would not play on a phone.
constexpr size_t maxCourseBytes = 1024 * 1024;
constexpr int maxCourseObjects = 192;

/// Reads and checks a whole course. `fileName` only names the file in messages. Whatever the text, this
/// returns: every fault of the text, of the JSON library or of a limit becomes a LoadError, in one line
/// of printable text (control characters and bytes of no valid UTF-8 as \xNN).
CourseResult ParseCourse(std::string_view text, const std::string& fileName);
/// Reads the file at `path`: a regular file of at most maxCourseBytes, never a folder, FIFO or device;
/// the message names its file name.
CourseResult LoadCourseFile(const std::filesystem::path& path);

/// Checks a course made in code (the built-in one) by the rules the files follow; empty when sound.
std::string CheckCourse(const Course& course, const std::string& name);

std::string_view KindName(CourseKind kind);
/// `text` as course messages show it: valid UTF-8 kept, control characters and invalid bytes as \xNN.
std::string PrintableText(std::string_view text);
std::string_view ObstacleName(ObstacleKind kind);
std::string_view ItemName(ItemKind kind);

/// Where the race puts the racers: racer i starts at (startX[i], 0, 0). The race scene lays its start
/// points out from this table.
constexpr float startX[4] = {0.0f, -3.0f, 3.0f, -6.0f};

} // namespace content
