// libFuzzer target for the input recording reader (--replay FILE; scripts/fuzz.sh builds and runs it).
//
// Whatever the bytes, the reader must return without a crash or undefined behaviour; what it refuses
// it must describe in one line that names the file; and every recording it accepts must write back to
// text that reads as the same recording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "app/InputRecord.h"

namespace {
void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool SameFrame(const app::RecordedFrame& a, const app::RecordedFrame& b)
{
    return a.frameSeconds == b.frameSeconds && a.input == b.input && a.screen.width == b.screen.width &&
           a.screen.height == b.screen.height && a.screen.dpi == b.screen.dpi;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto read = app::InputRecord::Parse(in, "fuzz.jsonl");
    if (const std::string* problem = std::get_if<std::string>(&read))
    {
        if (problem->rfind("fuzz.jsonl", 0) != 0)
            Fail("a message that does not name the file", *problem);
        for (const char ch : *problem)
            if (static_cast<unsigned char>(ch) < 0x20)
                Fail("a message with a control character", *problem);
        return 0;
    }
    const app::InputRecord& record = std::get<app::InputRecord>(read);
    // A cut last line is dropped with a warning of the same kind as a message.
    if (!record.warning.empty())
    {
        if (record.warning.rfind("fuzz.jsonl", 0) != 0)
            Fail("a warning that does not name the file", record.warning);
        for (const char ch : record.warning)
            if (static_cast<unsigned char>(ch) < 0x20)
                Fail("a warning with a control character", record.warning);
    }
    std::string text = record.HeaderLine() + "\n";
    for (size_t i = 0; i < record.frames.size(); ++i)
        text += app::InputRecord::FrameLine(record.frames[i], i ? &record.frames[i - 1] : nullptr) + "\n";
    if (record.finalHash)
        text +=
            app::InputRecord::EndLine(static_cast<int64_t>(record.frames.size()), *record.finalHash) + "\n";
    std::istringstream again(text);
    const auto reread = app::InputRecord::Parse(again, "again.jsonl");
    if (const std::string* problem = std::get_if<std::string>(&reread))
        Fail("an accepted recording does not read back", *problem + "\n" + text);
    const app::InputRecord& copy = std::get<app::InputRecord>(reread);
    bool same = copy.seed == record.seed && copy.edition == record.edition && copy.save == record.save &&
                copy.finalHash == record.finalHash && copy.frames.size() == record.frames.size();
    for (size_t i = 0; same && i < record.frames.size(); ++i)
        same = SameFrame(copy.frames[i], record.frames[i]);
    if (!same)
        Fail("an accepted recording writes back differently", text);
    return 0;
}
