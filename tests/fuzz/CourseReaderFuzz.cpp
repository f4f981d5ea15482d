// libFuzzer target for the course reader (assets/courses/*.json; scripts/fuzz.sh builds and runs it).
//
// Whatever the bytes, the reader must return without a crash, an exception or undefined behaviour;
// what it refuses it must describe in one line of printable text (valid UTF-8, no control characters)
// that names the file; and every course it accepts must keep the rules of a whole course and its limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "game/content/CourseFile.h"

namespace {
void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Valid UTF-8 without C0, DEL or C1 control characters.
bool PrintableUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false; // C1
        i += length;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const content::CourseResult read = content::ParseCourse(text, "fuzz.json");
    if (const content::LoadError* error = std::get_if<content::LoadError>(&read))
    {
        if (error->message.rfind("fuzz.json: ", 0) != 0)
            Fail("a message that does not name the file", error->message);
        if (!PrintableUtf8(error->message))
            Fail("a message with a control character or a byte of no UTF-8", error->message);
        return 0;
    }
    const content::Course& course = std::get<content::Course>(read);
    if (course.objects.size() > static_cast<size_t>(content::maxCourseObjects))
        Fail("an accepted course over the object limit", std::to_string(course.objects.size()));
    if (const std::string problem = content::CheckCourse(course, "fuzz.json"); !problem.empty())
        Fail("an accepted course that breaks the rules of a course", problem);
    return 0;
}
