/*
 * Gives shell tests a headless engine whose data goes to a temporary folder, with helpers that
 * read or replace the save file and count logged warnings. Members are built in declaration order,
 * so the configuration is captured before the constructor resets the statics and starts the
 * engine. They go in reverse: the folder is removed after the engine, and the configuration comes
 * back last.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/headless/HeadlessEngine.h"
#include "game/config/Config.h"
#include "game/shell/ResetProcessStatics.h"
#include "support/TempDir.h"

// Puts back the configuration a test changed: the edition preset and the switches tests turn.
struct ConfigGuard
{
    bool showPrivacyPolicy = StandardAssets::Config::MarketingSettings::showPrivacyPolicy;
    bool logEvents = StandardAssets::Config::Settings::logEvents;
    bool coinOn = StandardAssets::Config::GameSettings::coinOn;
    ~ConfigGuard()
    {
        using StandardAssets::Config;
        // The preset goes first, so the three switches saved before the test win over whatever it
        // sets.
        Config::SelectEdition(Config::DesignVersion::built.version);
        Config::MarketingSettings::showPrivacyPolicy = showPrivacyPolicy;
        Config::Settings::logEvents = logEvents;
        Config::GameSettings::coinOn = coinOn;
    }
};

// A headless engine on a fresh data folder, with every shell static back at its process-start value.
class ShellFixture : public ::testing::Test
{
protected:
    ShellFixture()
    {
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.String();
    }
    ~ShellFixture() override
    {
        // The engine must go before the reset, so that nothing its teardown leaves in the statics
        // reaches the next test.
        headless.reset();
        StandardAssets::ResetProcessStatics();
    }

    engine::Engine& Engine() { return headless->GetEngine(); }
    engine::HeadlessServices& Services() { return headless->Services(); }
    std::filesystem::path SaveFile() const { return dir.Path() / "data.dat"; }
    std::vector<uint8_t> SaveBytes() const
    {
        // A missing file gives an empty vector, the same as a file of zero bytes.
        std::ifstream in(SaveFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteSave(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(SaveFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    int Warnings() const
    {
        // Counts records of exactly the Warning level; errors are not included.
        int n = 0;
        for (const engine::LogRecord& r : headless->LogLines())
            n += r.level == engine::LogLevel::Warning ? 1 : 0;
        return n;
    }

    ConfigGuard config;
    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessEngine> headless;
};
