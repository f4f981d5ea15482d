/*
 * Turns each game event into one JSON line and passes it to whichever outputs are on: the list in
 * memory, the listener, then the file. They share one static state that outlives any engine, so
 * lines can be made with none running. A failed write does not reach the caller of Emit; its
 * message is held until Close returns it. Nothing here locks, so calls must not run at the same
 * time.
 */
#include "engine/scene/EventLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/scene/Engine.h"

namespace engine {
namespace {
struct EventLogState
{
    std::FILE* file = nullptr;
    bool ownsFile = false; // false for standard output, which stays open
    std::string path;
    std::string writeError; // the first failed write, flush or close
    bool recording = false;
    std::vector<std::string> recorded;
    EventLog::Listener listener;
};

EventLogState& State()
{
    static EventLogState s;
    return s;
}
} // namespace

bool EventLog::Open(const std::string& path, std::string* error)
{
    // Comes before the new path is tried, so a failed Open leaves no log open.
    Close();
    const bool toStdout = path == "-";
    std::FILE* f = toStdout ? stdout : std::fopen(path.c_str(), "w");
    if (!f)
    {
        if (error)
            *error = "cannot write the event log \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    EventLogState& s = State();
    s.file = f;
    s.ownsFile = !toStdout;
    // Kept as wording for error messages, quotes included, not as a path to open.
    s.path = toStdout ? "standard output" : "\"" + path + "\"";
    s.writeError.clear();
    return true;
}

bool EventLog::Close(std::string* error)
{
    EventLogState& s = State();
    if (!s.file)
        return true;
    // Keeps the first failure only, so an error already noted by Emit is not replaced by one that
    // follows from it.
    auto note = [&s](const char* what) {
        if (s.writeError.empty())
            s.writeError =
                std::string("cannot ") + what + " the event log " + s.path + ": " + std::strerror(errno);
    };
    if (std::fflush(s.file) != 0 || std::ferror(s.file))
        note("write");
    if (s.ownsFile && std::fclose(s.file) != 0)
        note("close");
    // Cleared even after a failed fclose, since the stream may not be used again either way.
    s.file = nullptr;
    const bool ok = s.writeError.empty();
    if (!ok && error)
        *error = s.writeError;
    s.writeError.clear();
    return ok;
}

void EventLog::SetRecording(bool on)
{
    State().recording = on;
}

void EventLog::SetListener(Listener listener)
{
    State().listener = std::move(listener);
}

const std::vector<std::string>& EventLog::Recorded()
{
    // This is the live list: a later Emit or ClearRecorded can invalidate references to its lines,
    // so copy what must last.
    return State().recorded;
}

void EventLog::ClearRecorded()
{
    State().recorded.clear();
}

bool EventLog::Active()
{
    return State().file || State().recording || State().listener;
}

std::string EventLog::Quote(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text)
    {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters; as unsigned they are copied unchanged, which keeps UTF-8 text whole.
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
    // Leaves before any text is built, so events cost little when nobody reads them.
    if (!s.file && !s.recording && !s.listener)
        return;
    std::ostringstream line;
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
            // Six significant digits hide float rounding: 0.1f, widened to a double, prints as
            // 0.1, while 1234567.0 prints as 1.23457e+06.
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
    if (s.listener)
        s.listener(text);
    // After one failed write the file gets no more lines until it is opened anew, while recording
    // and the listener carry on.
    if (s.file && s.writeError.empty())
    {
        // Flushed line by line so a crash keeps what came before it; the first failure is kept for Close.
        if (std::fputs(text.c_str(), s.file) < 0 || std::fputc('\n', s.file) == EOF ||
            std::fflush(s.file) != 0)
            s.writeError = "cannot write the event log " + s.path + ": " + std::strerror(errno);
    }
}

} // namespace engine
