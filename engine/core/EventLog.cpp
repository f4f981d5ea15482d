/*
 * Writes events as JSON objects, one per line, to a file, to a list in memory, or to both. Emit
 * does the formatting and passes the strings through Quote; Open and SetRecording switch the two
 * destinations on independently, and with neither on Emit returns before formatting anything. All
 * of them share one process-wide state object.
 */
#include "engine/core/EventLog.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct FileCloser
{
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

struct EventLogState
{
    std::unique_ptr<std::FILE, FileCloser> file;
    bool recording = false;
    std::vector<std::string> recorded;
};

EventLogState& State()
{
    // Built on the first call, so code that runs during static initialisation can use the log too.
    static EventLogState s;
    return s;
}
} // namespace

bool EventLog::Open(const std::string& path, std::string* error)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
    {
        if (error)
            *error = "cannot write the event log \"" + path + "\"";
        return false;
    }
    // Replacing the pointer closes any file opened before. A failed open returns earlier, so the
    // previous log then stays in use.
    State().file.reset(f);
    return true;
}

void EventLog::Close()
{
    State().file.reset();
}

void EventLog::SetRecording(bool on)
{
    State().recording = on;
}

const std::vector<std::string>& EventLog::Recorded()
{
    // A reference to the live list, not a copy: later Emit and ClearRecorded calls change what the
    // caller sees.
    return State().recorded;
}

void EventLog::ClearRecorded()
{
    State().recorded.clear();
}

bool EventLog::Active()
{
    return State().file || State().recording;
}

std::string EventLog::Quote(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text)
    {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the control
        // character test below; unsigned, they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
            {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
            else
                out += ch;
        }
    }
    return out + "\"";
}

void EventLog::Emit(std::string_view event, const std::vector<EventField>& fields)
{
    EventLogState& s = State();
    if (!s.file && !s.recording)
        return;
    std::ostringstream line;
    // Without a current engine, frame and time are both written as 0.
    const bool hasEngine = Engine::HasCurrent();
    line << "{\"frame\":" << (hasEngine ? Engine::Current().time.frameCount : 0) << ",\"time\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", hasEngine ? Engine::Current().time.time : 0.0);
    line << buf << ",\"event\":" << Quote(event);
    for (const EventField& f : fields)
    {
        line << "," << Quote(f.key) << ":";
        if (const auto* i = std::get_if<int64_t>(&f.value))
            line << *i;
        else if (const auto* d = std::get_if<double>(&f.value))
        {
            // Six significant digits: 1234567.0 is written as 1.23457e+06.
            std::snprintf(buf, sizeof buf, "%.6g", *d);
            line << buf;
        }
        else if (const auto* b = std::get_if<bool>(&f.value))
            line << (*b ? "true" : "false");
        else
            line << Quote(std::get<std::string>(f.value));
    }
    line << "}";
    const std::string text = line.str();
    if (s.recording)
        s.recorded.push_back(text);
    if (s.file)
    {
        std::fputs(text.c_str(), s.file.get());
        std::fputc('\n', s.file.get());
        // Flushed per line, so lines already emitted survive if the process crashes.
        std::fflush(s.file.get());
    }
}

} // namespace engine
