/*
 * Formats log messages to standard error and passes each record to the registered sinks. The three
 * level methods all go through Write, which reads one shared state. The echo level limits only
 * standard error; sinks get every record. LogCapture is such a sink, collecting records for as
 * long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState
{
    std::map<int, Log::Sink> sinks; // ordered by id, so sinks are called in the order they were added
    int nextId = 1;
    bool echo = true;
    LogLevel echoMinimum = LogLevel::Debug;
};

LogState& State()
{
    // Built on first use, so logging already works while other static objects are being
    // constructed.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Debug(std::string_view tag, std::string_view text)
{
    Write(LogLevel::Debug, tag, text);
}

void Log::Warning(std::string_view tag, std::string_view text)
{
    Write(LogLevel::Warning, tag, text);
}

void Log::Error(std::string_view tag, std::string_view text)
{
    Write(LogLevel::Error, tag, text);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view text)
{
    LogState& s = State();
    const LogRecord record{level, std::string(tag), std::string(text)};
    if (s.echo && level >= s.echoMinimum)
        std::fprintf(stderr, "[%s] %s: %s\n", LevelName(level), record.tag.c_str(), record.text.c_str());
    // Copy first: a sink may add or remove sinks.
    const auto sinks = s.sinks;
    // A sink removed by another during this loop still gets this record; one added starts with the
    // next.
    for (const auto& [id, sink] : sinks)
        sink(record);
}

int Log::AddSink(Sink sink)
{
    LogState& s = State();
    // Ids are not reused, so an old id cannot remove a newer sink.
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    State().sinks.erase(id);
}

void Log::SetEcho(LogLevel minimum)
{
    State().echo = true;
    State().echoMinimum = minimum;
}

void Log::SetEchoOff()
{
    State().echo = false;
}

LogCapture::LogCapture()
{
    // The sink holds this object's address, so the destructor must remove it.
    sinkId = Log::AddSink([this](const LogRecord& r) { records.push_back(r); });
}

LogCapture::~LogCapture()
{
    Log::RemoveSink(sinkId);
}

int LogCapture::Count(LogLevel level, std::string_view text) const
{
    int n = 0;
    for (const LogRecord& r : records)
        n += (r.level == level && r.text == text) ? 1 : 0;
    return n;
}

int LogCapture::CountContaining(LogLevel level, std::string_view part) const
{
    int n = 0;
    // An empty part matches every record of the level.
    for (const LogRecord& r : records)
        n += (r.level == level && r.text.find(part) != std::string::npos) ? 1 : 0;
    return n;
}

} // namespace engine
