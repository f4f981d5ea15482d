#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/InputRecord.h"

namespace engine {
class Engine;
class Platform;
} // namespace engine

namespace app {

class InputRecorder;
class InputReplayer;

/// --record and --replay for one run: prepares them before the game starts, puts the recorder or the
/// replayer between the engine and its back end, and ends them after the last frame.
class InputSession
{
public:
    InputSession();
    ~InputSession();
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    /// Reads the replay file and points `options` at what it recorded (seed, edition, and a fresh data
    /// folder holding the recorded save file, so the player's own save is neither read nor changed).
    /// Returns 0, or the exit code with a message: 2 for a bad replay file.
    int Prepare(Options& options, std::string* error);
    /// The platform the engine must run on: `inner` itself, or the recorder or replayer around it. For
    /// a recording, also creates the file (false with a message when it cannot).
    engine::Platform& Wrap(engine::Platform& inner);
    bool OpenRecording(std::string* error);
    /// After the last frame: writes the recording's end, or checks that the replay came out as
    /// recorded. Returns the exit code; messages go to stderr.
    int Finish(const engine::Engine& engine);

private:
    Options options;    // as prepared
    InputRecord record; // the header; the frames stay in the file
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<InputReplayer> replayer;
    std::filesystem::path replayDataDir; // removed at the end
};

} // namespace app
