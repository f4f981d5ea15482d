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

    /// Reads a recording. On a fault: a one-line message naming `name` and the line, e.g.
    /// "run.jsonl line 7: \"dt\" must be a number of at least 0".
    static std::variant<InputRecord, std::string> Parse(std::istream& in, const std::string& name);
    static std::variant<InputRecord, std::string> Load(const std::string& path);
};

} // namespace app
