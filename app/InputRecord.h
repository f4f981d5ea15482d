#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Input.h"

namespace app {

/// One frame of a recording: the frame time the back end reported and the input the game read.
struct RecordedFrame
{
    double frameSeconds = 0.0; ///< before the engine's clamp, exactly as reported
    engine::InputState input;
    engine::Screen screen;
};

/// A recorded run (--record FILE, --replay FILE): what it started from and each frame's input, as JSON
/// lines. The format is written down in docs/input-recording.md.
struct InputRecord
{
    static constexpr const char* format = "velkoris-input";
    static constexpr int version = 1;

    uint64_t seed = 1;
    std::string edition;                      ///< empty: the built-in one
    std::optional<int32_t> level;             ///< --level of the run, if it had one
    std::optional<std::vector<uint8_t>> save; ///< the save file as it was at the start; none: no file
    std::vector<RecordedFrame> frames;
    std::optional<uint64_t> finalHash; ///< Engine::StateHash() after the last frame, when the run ended well

    /// The three kinds of line, each without its line break.
    std::string HeaderLine() const;
    /// `previous`: the frame before (its screen is not repeated), null for the first.
    static std::string FrameLine(const RecordedFrame& frame, const RecordedFrame* previous);
    static std::string EndLine(int64_t frames, uint64_t hash);

    /// Reads a whole recording into memory (tests and tools; a replay streams it with RecordingReader).
    /// On a fault: a one-line message naming `name` and the line, e.g.
    /// "run.jsonl line 7: \"dt\" must be a number of at least 0". A last line cut short (a killed run)
    /// is dropped, and `warning` says so.
    static std::variant<InputRecord, std::string> Parse(std::istream& in, const std::string& name);
    static std::variant<InputRecord, std::string> Load(const std::string& path);

    std::string warning; ///< set by Parse when it dropped a cut last line; empty otherwise
};

/// Reads a recording line by line, keeping only the frame at hand: a replay of any length takes the
/// same memory. Faults are one line naming the file and the line, as InputRecord::Parse gives them.
class RecordingReader
{
public:
    enum class Step
    {
        Frame, ///< `frame` holds the next frame
        Done,  ///< no more frames: the end line (FinalHash()) or the file's end
        Fault, ///< Error() says what is wrong; nothing more is read
    };

    RecordingReader(std::istream& in, std::string name) : in(in), name(std::move(name)) {}

    /// Reads line 1 into `header` (seed, edition, level, save); false on a fault.
    bool ReadHeader(InputRecord& header);
    /// The next frame, after ReadHeader.
    Step Next(RecordedFrame& frame);

    const std::string& Error() const { return error; }
    /// Why the last line was dropped (cut short by a killed run), once the reading is done; else empty.
    const std::string& Warning() const { return warning; }
    std::optional<uint64_t> FinalHash() const { return finalHash; }
    int64_t Frames() const { return frames; }

private:
    std::istream& in;
    std::string name;
    std::string error, warning;
    int64_t lineNumber = 0;
    int64_t frames = 0;
    bool ended = false;
    bool done = false;
    std::optional<uint64_t> finalHash;
    engine::Screen screen;
};

} // namespace app
