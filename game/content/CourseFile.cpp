/*
 * Reads a course file and either returns a Course or one line saying what is wrong and where.
 * LoadCourseFile fetches the bytes under a size limit, ParseCourse guards the parsing, and
 * ParseCourseText does it: JSON text, then each object through Reader, then the rules of the whole
 * course in CheckWhole. The first fault found ends the work, so later steps can rely on what
 * earlier ones checked. Messages carry text from the file and therefore go through Printable
 * before they leave. CheckCourse applies the whole-course rules to a Course that is already in
 * memory.
 */
#include "game/content/CourseFile.h"

#include "game/content/CourseReach.h"

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using Json = nlohmann::json;

// Bounds in double, as the file's numbers are read: 0.001 in the file is 0.001 here, not the float
// next to it.
constexpr double maxCoordinate = 2000.0; // far beyond any course: a typo, not a design
constexpr double maxExtent = 2000.0;
// Lower bound for an edge. The message speaks of "above 0", but 0.0005 is refused as well.
constexpr double minExtent = 0.001;
constexpr double maxScale = 100.0;
constexpr double minScale = 0.001;
// Position and half size are rounded floats, so their sum may miss 0 by a hair even when the
// file's decimals add up exactly.
constexpr float groundTopTolerance = 1e-4f;

// Deepest nesting of arrays and objects a course has: the course, its objects, an object, a vector.
constexpr int maxDepth = 4;

/// How many of each kind a course may hold, in kind order: a few times what the largest shipped
/// course uses (5 grounds, 5 obstacles, 3 items, 14 props), so that a level stays playable on a phone.
constexpr int maxOfKind[] = {
    24, // ground
    1,  // end (exactly one; the rule of the whole course says so)
    16, // endUp
    8,  // stop
    16, // item
    16, // obstacle
    4,  // tutorialGlow
    96, // prop
};

// These four name tables are indexed by the enums' values, and a name's index is cast back to its
// enum. Their order must match the enums' order; swapping two entries would silently swap the
// meaning of files.
const char* const kindNames[] = {"ground", "end",      "endUp",        "stop",
                                 "item",   "obstacle", "tutorialGlow", "prop"};
const char* const obstacleNames[] = {"MoveRight", "Rotate",   "Spin",    "Swing",
                                     "Car",       "TwoDoors", "Sweeper", "ManyMove"};
const char* const itemNames[] = {"Blitz", "Schild"};
const char* const shapeNames[] = {"cube", "sphere", "cylinder"};

/// Where in the file and what is wrong.
struct Fault
{
    // Written like objects[2].size[1]; empty when the fault concerns the file as a whole.
    std::string path;
    std::string what;
};

std::string Number(double v)
{
    char buffer[32];
    // Six significant digits, so 2000.001 prints as 2000 in a message although it was refused for
    // being above 2000.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// A text of the file in quotes; a long one by its start, so a message stays one readable line.
std::string Quoted(const std::string& s)
{
    if (s.size() <= 64)
        return "\"" + s + "\"";
    // The cut counts bytes and can split a UTF-8 character; Printable later turns the leftover
    // bytes into \xNN.
    return "\"" + s.substr(0, 64) + "\"... (" + std::to_string(s.size()) + " bytes)";
}

/// A short description of a JSON value for "expected X, not Y" messages.
std::string Describe(const Json& v)
{
    switch (v.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return v.get<bool>() ? "true" : "false";
    case Json::value_t::string:
        return "the text " + Quoted(v.get<std::string>());
    case Json::value_t::array:
        return "an array of " + std::to_string(v.size());
    case Json::value_t::object:
        return "an object";
    default:
        // JSON's signed, unsigned and floating numbers all end here and are shown as a double.
        return "the number " + Number(v.get<double>());
    }
}

/// Which fields a kind takes besides "kind" and "position".
struct KindFields
{
    // All off by default, so a kind takes a field only where FieldsOf switches it on.
    bool size = false, sizeRequired = false, rotation = false, scale = false, color = false;
    bool item = false, obstacle = false, shape = false, glow = false;
};

// Object uses the result both to refuse fields a kind does not take and to demand the ones it
// needs. A new field has to be added here, in KindFields and in Object's list of known keys.
KindFields FieldsOf(CourseKind kind)
{
    KindFields f;
    switch (kind)
    {
    case CourseKind::Ground:
        f.size = f.sizeRequired = f.rotation = f.color = true;
        break;
    case CourseKind::End:
    case CourseKind::Stop:
        f.size = f.sizeRequired = f.rotation = true;
        break;
    case CourseKind::EndUp:
        f.size = f.sizeRequired = f.rotation = f.color = true;
        break;
    case CourseKind::Item:
        f.item = f.rotation = true;
        break;
    case CourseKind::Obstacle:
        f.obstacle = f.rotation = f.scale = true;
        break;
    case CourseKind::TutorialGlow:
        f.rotation = f.scale = true;
        break;
    case CourseKind::Prop:
        f.shape = f.size = f.sizeRequired = f.rotation = f.color = f.glow = true;
        break;
    }
    return f;
}

// The kinds that are volumes and may turn about y only; CheckWhole relies on that when it tests a
// ground.
bool IsBoxKind(CourseKind kind)
{
    return kind == CourseKind::Ground || kind == CourseKind::End || kind == CourseKind::EndUp ||
           kind == CourseKind::Stop;
}

/// Reads the parts of a course; the first fault ends the reading and stays in `fault`.
class Reader
{
public:
    std::optional<Fault> fault;

    // Returns false in each case, so a caller can report and leave in one statement. Only the
    // first fault is kept; a later call cannot overwrite it.
    bool Fail(std::string path, std::string what)
    {
        if (!fault)
            fault = Fault{std::move(path), std::move(what)};
        return false;
    }

    // The range is inclusive and is tested before narrowing to float. On failure, out keeps its
    // old value.
    bool Float(const Json& v, const std::string& path, double lo, double hi, const char* rule, float& out)
    {
        if (!v.is_number())
            return Fail(path, "expected a number, not " + Describe(v));
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fail(path, Number(d) + " is out of range (" + rule + ")");
        out = static_cast<float>(d);
        return true;
    }

    // Stops at the first bad element, whose index goes into the path. Elements before it are
    // already written by then, which does no harm because the caller drops the course.
    bool Vec3(const Json& v, const std::string& path, double lo, double hi, const char* rule, glm::vec3& out)
    {
        if (!v.is_array() || v.size() != 3)
            return Fail(path, "expected an array of 3 numbers [x, y, z], not " + Describe(v));
        for (int i = 0; i < 3; ++i)
            if (!Float(v[i], path + "[" + std::to_string(i) + "]", lo, hi, rule, out[i]))
                return false;
        return true;
    }

    template <class Enum, size_t N>
    bool Name(const Json& v, const std::string& path, const char* const (&names)[N], const char* what,
              Enum& out)
    {
        if (!v.is_string())
            return Fail(path, std::string("expected ") + what + " name, not " + Describe(v));
        // Compared letter by letter, case included: "blitz" is unknown, and the message lists the
        // names that are known.
        const std::string s = v.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i])
            {
                out = static_cast<Enum>(i);
                return true;
            }
        std::string known;
        for (size_t i = 0; i < N; ++i)
            known += (i ? ", " : "") + std::string(names[i]);
        return Fail(path, std::string("unknown ") + what + " " + Quoted(s) + " (known: " + known + ")");
    }

    bool Colour(const Json& v, const std::string& path, std::optional<engine::Color>& out)
    {
        const char* expected = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", not ";
        if (!v.is_string())
            return Fail(path, expected + Describe(v));
        const std::string s = v.get<std::string>();
        // Length, leading # and hex digits are all checked first, so the conversion below cannot
        // throw.
        const bool shape = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                           s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shape)
            return Fail(path, expected + Quoted(s));
        // Two hex digits to 0..1: "#ff8000" gives 1.0, 0.502 and 0, with alpha 1 because the text
        // has no fourth pair.
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        out = engine::Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }

    // Works in a fixed order: the kind, then unknown fields, then the values. The later reads need
    // no check whether the kind takes a field, since the loop has already refused those it does
    // not.
    bool Object(const Json& o, const std::string& path, CourseObject& obj)
    {
        if (!o.is_object())
            return Fail(path, "expected an object with a \"kind\", not " + Describe(o));
        if (!o.contains("kind"))
            return Fail(path, "missing field \"kind\"");
        if (!Kind(o["kind"], path + ".kind", obj.kind))
            return false;
        const KindFields allowed = FieldsOf(obj.kind);
        const std::string kindName = kindNames[static_cast<int>(obj.kind)];

        // Runs before any field is demanded, so a misspelt "postion" is reported as unknown under
        // its own name and not as a missing "position".
        for (auto it = o.begin(); it != o.end(); ++it)
        {
            const std::string& key = it.key();
            const bool known = key == "kind" || key == "position" || (key == "size" && allowed.size) ||
                               (key == "rotation" && allowed.rotation) || (key == "scale" && allowed.scale) ||
                               (key == "color" && allowed.color) || (key == "item" && allowed.item) ||
                               (key == "obstacle" && allowed.obstacle) || (key == "shape" && allowed.shape) ||
                               (key == "glow" && allowed.glow);
            if (!known)
                return Fail(path + "." + key, "unknown field for kind " + Quoted(kindName));
        }
        // The test for the key has to come first: on a const object, operator[] with an absent key
        // is undefined behaviour in this JSON library. The pointer refers into o.
        auto require = [&](const char* key) -> const Json* {
            if (!o.contains(key))
            {
                Fail(path, "missing field " + Quoted(key) + " (kind " + Quoted(kindName) + ")");
                return nullptr;
            }
            return &o[key];
        };

        const Json* position = require("position");
        if (!position || !Vec3(*position, path + ".position", -maxCoordinate, maxCoordinate,
                               "each coordinate within -2000..2000", obj.position))
            return false;
        if (allowed.sizeRequired)
        {
            const Json* size = require("size");
            if (!size || !Vec3(*size, path + ".size", minExtent, maxExtent, "each edge above 0, at most 2000",
                               obj.size))
                return false;
        }
        // Optional: without the field, the object keeps the rotation it was created with.
        if (o.contains("rotation"))
        {
            if (!Vec3(o["rotation"], path + ".rotation", -360.0, 360.0, "each angle within -360..360 degrees",
                      obj.rotation))
                return false;
            // An exact comparison works here, because a 0 in the file becomes exactly 0.
            if (IsBoxKind(obj.kind) && (obj.rotation.x != 0.0f || obj.rotation.z != 0.0f))
                return Fail(path + ".rotation",
                            "a " + Quoted(kindName) + " volume turns about y only: [0, y, 0]");
        }
        if (o.contains("scale"))
        {
            const Json& s = o["scale"];
            const char* rule = "above 0, at most 100";
            if (s.is_number())
            {
                float uniform = 1.0f;
                if (!Float(s, path + ".scale", minScale, maxScale, rule, uniform))
                    return false;
                // One number serves all three axes: 2 becomes (2, 2, 2).
                obj.scale = glm::vec3(uniform);
            }
            else if (s.is_array())
            {
                if (!Vec3(s, path + ".scale", minScale, maxScale, rule, obj.scale))
                    return false;
            }
            else
                return Fail(path + ".scale",
                            "expected a number or an array of 3 numbers, not " + Describe(s));
        }
        if (o.contains("color") && !Colour(o["color"], path + ".color", obj.color))
            return false;
        // Unlike rotation, scale, color and glow, these are required wherever a kind takes them: a
        // prop without "shape" is a fault.
        const std::pair<bool, const char*> named[] = {
            {allowed.item, "item"}, {allowed.obstacle, "obstacle"}, {allowed.shape, "shape"}};
        for (const auto& [takes, key] : named)
        {
            if (!takes)
                continue;
            const Json* v = require(key);
            const std::string at = path + "." + key;
            // A null v means require has already reported the fault, so nothing is read. The key
            // is compared as a std::string to compare text and not addresses.
            const bool read =
                v && (key == std::string("item")       ? Name(*v, at, itemNames, "item", obj.item)
                      : key == std::string("obstacle") ? Name(*v, at, obstacleNames, "obstacle", obj.obstacle)
                                                       : Name(*v, at, shapeNames, "shape", obj.shape));
            if (!read)
                return false;
        }
        if (o.contains("glow"))
        {
            if (!o["glow"].is_boolean())
                return Fail(path + ".glow", "expected true or false, not " + Describe(o["glow"]));
            obj.glow = o["glow"].get<bool>();
        }

        if (obj.kind == CourseKind::Ground)
        {
            // Size y 2 needs position y -1. With position y 0 the top would be at 1 and the object
            // is refused. Since a ground turns about y only, its rotation cannot change this
            // height.
            const float top = obj.position.y + obj.size.y * 0.5f;
            if (std::fabs(top) > groundTopTolerance)
                return Fail(path + ".position[1]",
                            "a ground volume's top must be at y = 0, this one's is at " + Number(top) +
                                " (position y = -size y / 2)");
        }
        return true;
    }

private:
    bool Kind(const Json& v, const std::string& path, CourseKind& out)
    {
        if (!v.is_string())
            return Fail(path, "expected a kind name, not " + Describe(v));
        const std::string s = v.get<std::string>();
        // The bound is the length of kindNames, so a new kind must raise it together with the
        // table.
        for (int i = 0; i < 8; ++i)
            if (s == kindNames[i])
            {
                out = static_cast<CourseKind>(i);
                return true;
            }
        return Fail(path, "unknown kind " + Quoted(s));
    }
};

/// Rules that hold for the course as a whole; the first one broken, or nothing.
std::optional<Fault> CheckWhole(const Course& c)
{
    int ends = 0, endUps = 0;
    for (size_t i = 0; i < c.objects.size(); ++i)
    {
        const CourseObject& o = c.objects[i];
        const std::string path = "objects[" + std::to_string(i) + "]";
        // The count goes up only for an end, and the second one is the object named in the
        // message.
        if (o.kind == CourseKind::End && ++ends == 2)
            return Fault{path, "a second course end; a course has exactly one"};
        endUps += o.kind == CourseKind::EndUp;
        // Compares the near edge, not the centre: a long end may reach far past maxDrawZ as long
        // as it starts more than one unit before it.
        if (o.kind == CourseKind::End && o.Min().z >= maxDrawZ - 1.0f)
            return Fault{path, "the course end starts at z = " + Number(o.Min().z) +
                                   ", but the player's draw point stops at z = " + Number(maxDrawZ) +
                                   "; start it before z = " + Number(maxDrawZ - 1.0f)};
        // Refused only when the whole end lies to one side of the drawable range; an end that
        // overlaps it, or just touches its edge, passes.
        if (o.kind == CourseKind::End && (o.Max().x < -DrawReach() || o.Min().x > DrawReach()))
            return Fault{path, "the course end lies beyond x = " + Number(-DrawReach()) + ".." +
                                   Number(DrawReach()) + ", where the player cannot draw"};
    }
    // Absence can be told only after the loop, so a badly placed end is reported before a missing
    // endUp.
    if (ends == 0)
        return Fault{"objects", "no course end (an object of kind \"end\")"};
    if (endUps == 0)
        return Fault{"objects", "no \"endUp\" object (the finishing deck that wins the level)"};
    // Tests the four start points themselves, at z = 0, not the width of a car around them.
    for (int racer = 0; racer < 4; ++racer)
    {
        const glm::vec3 p{startX[racer], 0.0f, 0.0f};
        bool covered = false;
        for (const CourseObject* g : c.All(CourseKind::Ground))
        {
            // Turned about y: test the start point in the volume's own frame.
            const float yaw = glm::radians(g->rotation.y);
            const glm::vec3 d = p - g->position;
            // Turns the offset back by the ground's yaw. A ground 4 wide and 20 long, turned by 90
            // degrees, covers a point 5 to the side: lx becomes 0 and lz 5, within 10. Unturned, 5
            // would exceed the half width of 2.
            const float lx = d.x * std::cos(yaw) - d.z * std::sin(yaw);
            const float lz = d.x * std::sin(yaw) + d.z * std::cos(yaw);
            // The edge counts as covered. Height plays no part, as Object holds a ground's top at
            // y = 0.
            covered = covered || (std::fabs(lx) <= g->size.x * 0.5f && std::fabs(lz) <= g->size.z * 0.5f);
        }
        if (!covered)
            return Fault{"objects", "no ground under the start point of racer " + std::to_string(racer) +
                                        " at x = " + Number(startX[racer]) + ", z = 0"};
    }
    return std::nullopt;
}

/// Thrown out of the parser at a fifth level of nesting: no course has one, and a file of nothing but
/// brackets must not build a tree a million levels deep.
struct TooDeep
{
    std::string path;
};

/// nlohmann keeps the last of two equal keys without a word; a course author wants to hear of it.
class DuplicateKeys
{
public:
    // Called by the parser for each event while it reads. It tracks the open arrays and objects in
    // frames, so a fault can be given its place before the tree is complete.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed)
    {
        using E = Json::parse_event_t;
        switch (event)
        {
        case E::object_start:
        case E::array_start:
            // Counts the new container in its parent before the depth test, so the path in TooDeep
            // includes its index: a fifth level inside a position gives objects[0].position[0].
            Element();
            if (static_cast<int>(frames.size()) >= maxDepth)
                throw TooDeep{Path()};
            // Starts at -1 because Element adds one before each element, which makes the first
            // index 0.
            frames.push_back({event == E::array_start, -1, {}, {}});
            break;
        case E::object_end:
        case E::array_end:
            if (!frames.empty())
                frames.pop_back();
            break;
        case E::key:
        {
            Frame& f = frames.back();
            f.key = parsed.get<std::string>();
            // insert reports false for a key already seen in this object. Parsing goes on, so a
            // syntax error further down is reported in preference to the duplicate.
            if (!f.keys.insert(f.key).second && !found)
                found = Fault{Path(), Quoted(f.key) + " appears twice in one object"};
            break;
        }
        case E::value:
            Element();
            break;
        }
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    }

    std::optional<Fault> found;

private:
    struct Frame
    {
        bool array;
        int index;
        std::string key;
        std::set<std::string> keys;
    };
    void Element()
    {
        // Values inside an object are named by their key, so only arrays count.
        if (!frames.empty() && frames.back().array)
            ++frames.back().index;
    }
    std::string Path() const
    {
        std::string p;
        // Joins the open levels from the outside in: a key gets a dot unless it comes first, an
        // index gets brackets, as in objects[2].size[1].
        for (const Frame& f : frames)
            p += f.array ? "[" + std::to_string(f.index) + "]" : (p.empty() ? "" : ".") + f.key;
        return p;
    }
    std::vector<Frame> frames;
};

/// "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error ..." -> the part after
/// the position, so the message carries our own line and column once.
std::string ParseReason(const std::string& what)
{
    // Messages without a position, such as one for a number too large, lose just the bracketed
    // prefix. Text that fits neither form is returned whole rather than cut wrongly.
    if (what.rfind("[json.exception.", 0) == 0 && what.find("column ") == std::string::npos)
    {
        const size_t bracket = what.find("] ");
        return bracket == std::string::npos ? what : what.substr(bracket + 2);
    }
    const size_t column = what.find("column ");
    const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

/// Text from the file fit for one log line: valid UTF-8 stays as it is; control characters (C0, DEL,
/// C1), bytes of no valid UTF-8 sequence and the backslash become \xNN, so a course file can neither
/// move the terminal's cursor nor start a line of its own.
std::string Printable(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    auto escape = [&](unsigned char c) {
        // A newline comes out as \x0a. The backslash is escaped too, so a file that spells out
        // those four characters cannot be mistaken for a real newline.
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    };
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7F || c == '\\')
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte (no overlong forms, no
        // surrogates, nothing above U+10FFFF).
        size_t length = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            length = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            length = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        }
        // A length of 0 means a byte that cannot start a sequence. The second test refuses one cut
        // off by the end of the text and keeps the loop below from reading past it.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto b = static_cast<unsigned char>(text[i + k]);
            valid = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        }
        // C1 control characters (U+0080..U+009F, C2 80..C2 9F) are controls too.
        if (valid && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            valid = false;
        // Only the first byte is escaped and the scan resumes right after it, so a good character
        // behind a broken start survives: C3 followed by A gives \xc3A.
        if (!valid)
        {
            escape(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

std::string PrintableText(std::string_view text)
{
    return Printable(text);
}

// The pointers refer into objects, in file order; adding or removing objects makes them invalid.
std::vector<const CourseObject*> Course::All(CourseKind kind) const
{
    std::vector<const CourseObject*> out;
    for (const CourseObject& o : objects)
        if (o.kind == kind)
            out.push_back(&o);
    return out;
}

// Needs a course with an end, which CheckWhole ensures; without one, at throws std::out_of_range.
// The reference points into objects, not into the temporary list.
const CourseObject& Course::TheEnd() const
{
    return *All(CourseKind::End).at(0);
}

namespace {
CourseResult ParseCourseText(std::string_view text, const std::string& fileName)
{
    // Puts file name, place and fault in one line, and leaves out the place when the path is
    // empty.
    auto fail = [&](const Fault& f) {
        return LoadError{fileName + ": " + (f.path.empty() ? "" : f.path + ": ") + f.what};
    };
    if (text.size() > maxCourseBytes)
        return fail({"", "the file holds " + std::to_string(text.size()) +
                             " bytes; a course file is at most " + std::to_string(maxCourseBytes) +
                             " bytes (1 MiB)"});
    Json root;
    DuplicateKeys duplicates;
    // The JSON library reports a fault in the text only by its exceptions: a syntax error, and a number
    // that no double holds (1e400).
    try
    {
        // Passed by std::ref because the parser would otherwise fill a copy, and duplicates.found
        // would stay empty here. The last two arguments ask for exceptions and make comments in
        // the file a syntax error.
        root = Json::parse(text.begin(), text.end(), std::ref(duplicates), true, false);
    }
    catch (const TooDeep& deep)
    {
        return fail({deep.path, "nested deeper than a course is (" + std::to_string(maxDepth) +
                                    " levels of arrays and objects at most)"});
    }
    catch (const Json::exception& e)
    {
        // Only a parse_error knows its byte; other exceptions of the library give 0.
        const size_t byte = [&]() -> size_t {
            if (const auto* p = dynamic_cast<const Json::parse_error*>(&e))
                return p->byte;
            return 0;
        }();
        if (byte == 0 && !dynamic_cast<const Json::parse_error*>(&e))
        {
            // An out_of_range (a number too large) or another fault of the library without a place.
            return LoadError{fileName + ": bad JSON: " + ParseReason(e.what())};
        }
        // byte is 1-based and points just past the offending character.
        const size_t at = byte == 0 ? 0 : std::min<size_t>(byte - 1, text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < at; ++i)
        {
            column = text[i] == '\n' ? 1 : column + 1;
            line += text[i] == '\n';
        }
        return LoadError{fileName + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": bad JSON: " + ParseReason(e.what())};
    }
    if (duplicates.found)
        return fail(*duplicates.found);

    if (!root.is_object())
        return fail({"", "expected an object with \"name\" and \"objects\", not " + Describe(root)});
    // Before the tests for missing fields, so "object" in place of "objects" is named as the
    // unknown field it is.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "name" && it.key() != "objects")
            return fail({it.key(), "unknown field (a course has \"name\" and \"objects\")"});
    if (!root.contains("name"))
        return fail({"", "missing field \"name\""});
    // An empty name is refused with the same message as one that is not a text.
    if (!root["name"].is_string() || root["name"].get<std::string>().empty())
        return fail({"name", "expected the course's name as a text, not " + Describe(root["name"])});
    if (!root.contains("objects"))
        return fail({"", "missing field \"objects\""});
    const Json& objects = root["objects"];
    if (!objects.is_array())
        return fail({"objects", "expected an array of objects, not " + Describe(objects)});
    // Tested before any object is read, so an overlong list costs no further work.
    if (objects.size() > static_cast<size_t>(maxCourseObjects))
        return fail({"objects", std::to_string(objects.size()) + " objects; a course holds at most " +
                                    std::to_string(maxCourseObjects)});

    Course course;
    course.name = root["name"].get<std::string>();
    Reader reader;
    // One counter per kind, sized by the table of limits so that the two cannot drift apart.
    int ofKind[std::size(maxOfKind)] = {};
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // Filled in place. The reference holds for this round only, since the next emplace_back
        // may move the objects.
        CourseObject& obj = course.objects.emplace_back();
        const std::string path = "objects[" + std::to_string(i) + "]";
        // False comes only after Fail has stored something, so the fault is there to dereference.
        if (!reader.Object(objects[i], path, obj))
            return fail(*reader.fault);
        const int kind = static_cast<int>(obj.kind);
        // One end too many is the rule of the whole course (below), with its own message.
        if (obj.kind != CourseKind::End && ++ofKind[kind] > maxOfKind[kind])
            return fail({path, "one \"" + std::string(kindNames[kind]) +
                                   "\" too many: a course holds at most " + std::to_string(maxOfKind[kind]) +
                                   " of them"});
    }
    // Last, because it reads kinds, sizes and positions that Reader has checked by now.
    if (const std::optional<Fault> f = CheckWhole(course))
        return fail(*f);
    return course;
}
} // namespace

// The inner function gives success and failure one way out, so the clean-up of the message below
// applies to each error.
CourseResult ParseCourse(std::string_view text, const std::string& fileName)
{
    // Every message is one line of plain text, whatever bytes the file (or its name) holds.
    CourseResult result = [&]() -> CourseResult {
        try
        {
            // The JSON exception derives from std::exception and must be caught first, or its
            // handler would never run.
            return ParseCourseText(text, fileName);
        }
        catch (const Json::exception& e)
        {
            return LoadError{fileName + ": " + e.what()};
        }
        catch (const std::exception& e)
        {
            return LoadError{fileName + ": cannot be read: " + e.what()};
        }
    }();
    if (LoadError* error = std::get_if<LoadError>(&result))
        error->message = Printable(error->message);
    return result;
}

CourseResult LoadCourseFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // Starts with the bare file name and ends with the full path, so a reader knows both the
    // course and the place that was searched.
    auto refuse = [&](const std::string& what) {
        return LoadError{Printable(name + ": " + what + " (" + path.string() + ")")};
    };
    struct stat info
    {
    };
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &info) != 0)
    {
        // Saved at once, as building the message may itself change errno.
        const int code = errno;
        if (code == ENOENT)
            return LoadError{Printable(name + ": no such file (looked for " + path.string() + ")")};
        return refuse(std::string("cannot be read: ") + std::strerror(code));
    }
    // Tested before opening, so a folder or device is refused without being touched.
    if (!S_ISREG(info.st_mode))
        return refuse(S_ISDIR(info.st_mode) ? "a folder, not a course file" : "not a regular file");
    if (static_cast<uint64_t>(info.st_size) > maxCourseBytes)
        return refuse("the file holds " + std::to_string(info.st_size) + " bytes; a course file is at most " +
                      std::to_string(maxCourseBytes) + " bytes (1 MiB)");
    // O_NONBLOCK: a FIFO swapped in since the stat does not wait for a writer; at most one byte more
    // than allowed is read, so a file that grew meanwhile is still refused by its size.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(std::string("cannot be read: ") + std::strerror(errno));
    struct stat opened
    {
    };
    // Asks the opened file itself: the path may have come to mean something else since the stat
    // above.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
    {
        ::close(fd);
        return refuse("not a regular file");
    }
    // One byte above the limit. A file of exactly 1 MiB leaves that byte unused and is accepted; a
    // longer one fills it, and ParseCourseText refuses the text by its size.
    std::string text(maxCourseBytes + 1, '\0');
    size_t got = 0;
    while (got < text.size())
    {
        // read may deliver less than asked for, so the loop goes on until the file ends or the
        // buffer is full.
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // Interrupted by a signal before any data came; nothing is lost and the read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            // Kept before close, which can overwrite errno.
            const int code = errno;
            ::close(fd);
            return refuse(std::string("cannot be read: ") + std::strerror(code));
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused zero bytes, which the parser would otherwise take for part of the text.
    text.resize(got);
    return ParseCourse(text, name);
}

// An empty string means no fault. Field ranges and the limits per kind are not tested here; those
// belong to parsing.
std::string CheckCourse(const Course& course, const std::string& name)
{
    if (const std::optional<Fault> f = CheckWhole(course))
        return Printable(name + ": " + f->path + ": " + f->what);
    return {};
}

// The kind must be one of the enum's values, as it indexes the table directly. The view refers to
// a literal and stays valid throughout the run; the same goes for the two functions below.
std::string_view KindName(CourseKind kind)
{
    return kindNames[static_cast<int>(kind)];
}

std::string_view ObstacleName(ObstacleKind kind)
{
    return obstacleNames[static_cast<int>(kind)];
}

std::string_view ItemName(ItemKind kind)
{
    return itemNames[static_cast<int>(kind)];
}

} // namespace content
