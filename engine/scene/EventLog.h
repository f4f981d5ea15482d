#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One field of a game event: a name and a number, a flag or a text.
struct EventField
{
    std::string key;
    std::variant<int64_t, double, bool, std::string> value;

    EventField(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
    EventField(std::string k, int64_t v) : key(std::move(k)), value(v) {}
    EventField(std::string k, double v) : key(std::move(k)), value(v) {}
    EventField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
    EventField(std::string k, bool v) : key(std::move(k)), value(v) {}
    EventField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    EventField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
};

/// The game event log (--log-events FILE): level start and end, sounds, haptics, texts, countdown steps,
/// one JSON object per line. Lines are also kept in memory while recording is on, for tests.
class EventLog
{
public:
    /// Writes lines to `path` from now on (truncating it), or to standard output for "-"; false when
    /// the file cannot be opened.
    static bool Open(const std::string& path, std::string* error = nullptr);
    /// Flushes and closes the file. False, with a message naming the file, when any line could not be
    /// written, flushed or closed (a full disk): the log is then incomplete.
    static bool Close(std::string* error = nullptr);
    static void SetRecording(bool on); ///< keep lines in memory (tests)
    /// Gets each line as it is made, and keeps none: for a reader that follows the game as it runs (the
    /// bot). One at a time; an empty function removes it.
    using Listener = std::function<void(std::string_view line)>;
    static void SetListener(Listener listener);
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
    static bool Active(); ///< a file is open, recording is on or a listener is set

    /// One event: {"frame":N,"time":T,"event":"<event>", fields...}. Frame and time come from the
    /// running engine (0 when there is none).
    static void Emit(std::string_view event, const std::vector<EventField>& fields = {});

    /// JSON string escaping, for the one writer and its tests.
    static std::string Quote(std::string_view text);
};

} // namespace engine
