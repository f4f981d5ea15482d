#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel
{
    Debug,
    Warning,
    Error,
};

/// One line of the log. The tag says who wrote it (a component or module); the text is the message alone.
struct LogRecord
{
    LogLevel level = LogLevel::Debug;
    std::string tag;
    std::string text;
};

/// The engine's log. Lines go to every sink and, unless muted, to stderr.
class Log
{
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Debug(std::string_view tag, std::string_view text);
    static void Warning(std::string_view tag, std::string_view text);
    static void Error(std::string_view tag, std::string_view text);
    static void Write(LogLevel level, std::string_view tag, std::string_view text);

    static int AddSink(Sink sink); ///< returns an id for RemoveSink
    static void RemoveSink(int id);
    static void SetEcho(LogLevel minimum); ///< lowest level printed to stderr
    static void SetEchoOff();              ///< nothing printed to stderr (sinks still get lines)
};

/// Collects every log line while it lives; for tests.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records; }
    /// Lines of the given level whose text equals `text`.
    int Count(LogLevel level, std::string_view text) const;
    /// Lines of the given level whose text contains `part`.
    int CountContaining(LogLevel level, std::string_view part) const;
    void Clear() { records.clear(); }

private:
    std::vector<LogRecord> records;
    int sinkId = -1;
};

} // namespace engine
