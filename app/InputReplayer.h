#pragma once

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>

#include "app/InputRecord.h"
#include "app/PlatformWrapper.h"

namespace app {

/// Stands between the engine and its back end and gives the engine a recording's input and frame times
/// in place of the back end's (--replay FILE). The back end still runs (window events, drawing, pacing);
/// the run ends after the last recorded frame. The file is read a frame ahead as the run goes, so a
/// replay of any length holds one frame in memory.
class InputReplayer : public PlatformWrapper
{
public:
    /// `path`: a recording already read through once without a fault (InputSession::Prepare).
    InputReplayer(engine::Platform& inner, const std::string& path);

    /// Every recorded frame has run.
    bool Finished() const { return !pending; }
    size_t FramesPlayed() const { return played; }
    /// A fault met while reading on (the file changed since it was checked); empty otherwise.
    const std::string& Error() const { return reader.Error(); }

    void PollEvents(engine::Engine& engine) override;
    double FrameSeconds() override;
    bool QuitRequested() const override { return Finished() || inner.QuitRequested(); }

private:
    void ReadAhead();

    std::ifstream file;
    RecordingReader reader;
    std::optional<RecordedFrame> pending; // the frame about to run
    size_t played = 0;
};

} // namespace app
