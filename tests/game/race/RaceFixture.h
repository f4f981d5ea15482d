#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/EventLog.h"
#include "engine/headless/HeadlessEngine.h"
#include "game/shell/ResetProcessStatics.h"
#include "support/TempDir.h"

// A headless engine on a fresh data folder with the shell's statics at their process-start values, and
// the event log kept in memory so a test can read what the race reported.
class RaceFixture : public ::testing::Test
{
protected:
    RaceFixture()
    {
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.String();
        engine::EventLog::SetRecording(true);
        engine::EventLog::ClearRecorded();
    }
    ~RaceFixture() override
    {
        headless.reset();
        engine::EventLog::SetRecording(false);
        engine::EventLog::ClearRecorded();
        StandardAssets::ResetProcessStatics();
    }

    /// A fresh engine and shell statics, as for the next case of a table.
    void Restart()
    {
        headless.reset();
        StandardAssets::ResetProcessStatics();
        engine::EventLog::ClearRecorded();
        std::filesystem::remove(dir.Path() / "data.dat"); // the last case's progress must not carry over
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.String();
    }

    engine::Engine& Engine() { return headless->GetEngine(); }
    engine::Scene& Scene() { return headless->ActiveScene(); }
    void Run(int frames) { headless->RunFrames(frames); }

    /// The recorded lines of one event, in order.
    static std::vector<std::string> Events(const std::string& name)
    {
        std::vector<std::string> out;
        for (const std::string& line : engine::EventLog::Recorded())
            if (line.find("\"event\":\"" + name + "\"") != std::string::npos)
                out.push_back(line);
        return out;
    }
    /// The frame number a recorded line carries.
    static int FrameOf(const std::string& line)
    {
        const size_t at = line.find("\"frame\":");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + 8));
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessEngine> headless;
};
