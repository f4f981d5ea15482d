#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/HeadlessEngine.h"
#include "game/shell/ResetProcessStatics.h"

// A headless engine with every shell static (the level counter among them) at its process-start value.
class PropsFixture : public ::testing::Test
{
protected:
    PropsFixture()
    {
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
    }
    ~PropsFixture() override
    {
        headless.reset();
        StandardAssets::ResetProcessStatics();
    }

    engine::Engine& Engine() { return headless->GetEngine(); }
    engine::Scene& Scene() { return headless->ActiveScene(); }
    void Run(int frames) { headless->RunFrames(frames); }

    std::unique_ptr<engine::HeadlessEngine> headless;
};
