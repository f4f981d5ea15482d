// What the browser's start-up runs a piece at a time: the content registered step by step, the race
// interface's sprites drawn a band of rows a step and the race's sounds a clip a step, while the loading
// screen shows. Made in steps, each is what it is when made at once, and the build of the game scene
// finishes whatever was left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "game/content/Content.h"
#include "game/content/RaceHudSprites.h"
#include "game/content/RaceScene.h"
#include "game/race/SoundManager.h"
#include "game/shell/ResetProcessStatics.h"

namespace {

std::vector<std::string> SceneNames(engine::Engine& e)
{
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back(e.scenes.Has(i) ? std::to_string(i) : "-");
    return names;
}

TEST(StartUpSteps, ContentRegisteredStepByStepIsTheContentRegisteredAtOnce)
{
    std::vector<std::string> paths, scenes;
    {
        engine::HeadlessEngine atOnce;
        content::RegisterContent(atOnce.GetEngine());
        paths = atOnce.GetEngine().resources.Paths();
        scenes = SceneNames(atOnce.GetEngine());
    }
    StandardAssets::ResetProcessStatics();

    engine::HeadlessEngine stepped;
    const auto steps = content::ContentSteps();
    // The scenes, the gallery, the twelve course files one by one, the built-in course last.
    EXPECT_EQ(steps.size(), 2u + content::courseCount + 1u);
    for (const auto& step : steps)
        step(stepped.GetEngine());

    EXPECT_EQ(stepped.GetEngine().resources.Paths(), paths);
    EXPECT_EQ(SceneNames(stepped.GetEngine()), scenes);
    for (int n = 1; n <= content::courseCount; ++n)
        EXPECT_TRUE(stepped.GetEngine().resources.Has("Levels/Level" + std::to_string(n))) << n;
    StandardAssets::ResetProcessStatics();
}

struct TubeCase
{
    const char* what;
    glm::vec2 size; // reference units: two pixels each
    float radius;
};

const TubeCase tubeCases[] = {
    {"fewer rows than a step", {30, 40}, 8},
    {"a whole number of steps", {20, 96}, 10},
    {"a part step at the end", {44, 421}, 22},
    {"square corners", {12, 150}, 0},
};

TEST(StartUpSteps, ATubeDrawnInStepsHasThePixelsOfOneDrawnAtOnceAndIsTheOneKept)
{
    for (const TubeCase& c : tubeCases)
    {
        SCOPED_TRACE(c.what);
        const auto whole = content::hud::DrawTubeSprite(c.size, c.radius);
        const auto steps = content::hud::TubeSpriteSteps(c.size, c.radius);
        ASSERT_FALSE(steps.empty());
        for (const auto& step : steps)
            step();
        EXPECT_TRUE(content::hud::TubeSpriteSteps(c.size, c.radius).empty()) << "the steps left it unmade";
        const auto kept = content::hud::TubeSprite(c.size, c.radius);
        ASSERT_TRUE(kept && kept->texture);
        EXPECT_EQ(kept->texture->width, whole->texture->width);
        EXPECT_EQ(kept->texture->height, whole->texture->height);
        EXPECT_TRUE(kept->texture->pixels == whole->texture->pixels) << "the bands do not join up";
        EXPECT_EQ(content::hud::TubeSprite(c.size, c.radius), kept);
    }
}

TEST(StartUpSteps, ATubeTheBuildNeedsBeforeItsStepsAreDoneIsDrawnWholeAndKept)
{
    const glm::vec2 size{40, 500};
    const auto steps = content::hud::TubeSpriteSteps(size, 20);
    ASSERT_GT(steps.size(), 2u);
    steps[0]();
    const auto built = content::hud::TubeSprite(size, 20); // the build cannot wait for the rest
    EXPECT_TRUE(built->texture->pixels == content::hud::DrawTubeSprite(size, 20)->texture->pixels);
    for (size_t i = 1; i < steps.size(); ++i)
        steps[i]();
    EXPECT_EQ(content::hud::TubeSprite(size, 20), built) << "a late step replaced what the build made";
}

TEST(StartUpSteps, TheRaceSoundsMadePartlyAheadAreFinishedByTheBuildEachOnce)
{
    const auto steps = content::RaceSoundSteps();
    ASSERT_GT(steps.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        steps[i]();
    std::shared_ptr<engine::AudioClip> first;
    {
        engine::HeadlessEngine headless;
        content::BuildRaceWorld(headless.ActiveScene());
        const std::vector<SoundManager*> managers = headless.ActiveScene().FindObjectsOfType<SoundManager>();
        ASSERT_EQ(managers.size(), 1u);
        const auto& sounds = managers[0]->sounds;
        ASSERT_EQ(sounds.size(), steps.size());
        for (size_t i = 0; i < sounds.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(static_cast<size_t>(sounds[i].sound), i);
            EXPECT_EQ(sounds[i].soundName, SoundManager::Name(sounds[i].sound));
            ASSERT_EQ(sounds[i].audioClip.size(), 1u);
            ASSERT_TRUE(sounds[i].audioClip[0]);
            EXPECT_GT(sounds[i].audioClip[0]->Frames(), 0);
        }
        first = sounds[0].audioClip[0];
    }
    StandardAssets::ResetProcessStatics();
    // The rest of the steps find the table made and change nothing of it.
    for (size_t i = 3; i < steps.size(); ++i)
        steps[i]();
    engine::HeadlessEngine again;
    content::BuildRaceWorld(again.ActiveScene());
    EXPECT_EQ(again.ActiveScene().FindObjectsOfType<SoundManager>()[0]->sounds[0].audioClip[0], first);
    StandardAssets::ResetProcessStatics();
}

} // namespace
