// The browser's entry point. The page passes the game's own keys of its address's query as command-line
// options (index.html?edition=ardune&log-events=- becomes --edition ardune --log-events -); the save
// file is read from the page's storage before the engine starts, and the browser then calls one frame
// per animation frame.
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Frame.h"
#include "engine/web/WebPlatform.h"
#include "game/content/Content.h"
#include "game/content/GameSceneWarmup.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/SA.h"

#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {
constexpr const char* dataPath = "/velkoris";

struct WebGame
{
    app::Options options;
    std::unique_ptr<engine::WebPlatform> platform;
    std::optional<app::AutoPlayer> bot;
    std::unique_ptr<engine::Engine> engine;
    bool firstFrameReported = false;
    bool menuReported = false;
    bool levelRunning = false; // as last told to the page (it keeps the screen on meanwhile)
    std::vector<std::function<void(engine::Engine&)>> contentSteps; // not yet run, next first
    size_t contentDone = 0;
    std::vector<std::function<void()>> warmup; // the game scene's, run while the loading screen shows
    size_t warmupDone = 0;
    bool warmupQueued = false;
};
WebGame* game = nullptr; // lives as long as the page

// clang-format off
EM_JS(void, velkoris_report, (const char* what, const char* detail), {
    // The page shows progress and errors, and the browser test reads the times.
    if (Module.velkorisReport) Module.velkorisReport(UTF8ToString(what), UTF8ToString(detail));
});
EM_JS(void, velkoris_read_saves_then_start, (const char* folder), {
    // What an earlier visit (or another tab) saved is read back before the game starts (WebStorage.js).
    const dir = UTF8ToString(folder);
    FS.mkdir(dir);
    Module.velkorisStorage.load((bytes) => {
        if (bytes) FS.writeFile(dir + "/data.dat", bytes);
        Module["_velkoris_start"]();
    });
});
// clang-format on

// One step of the game scene's warm-up, a task of its own between two frames of the loading screen.
void WarmUp(void*)
{
    game->warmupQueued = false;
    if (game->warmupDone < game->warmup.size())
        game->warmup[game->warmupDone++]();
}

void Tick(void*)
{
    engine::Engine& e = *game->engine;
    if (e.GetPlatform().Paused())
    {
        e.GetPlatform().WaitWhilePaused(e);
        return;
    }
    engine::RunFrame(e);
    // While the loading screen shows, the game scene's warm-up goes on a step a frame; past the hand-over
    // the build has made whatever was left.
    if (e.scenes.ActiveIndex() == 0 && game->warmupDone < game->warmup.size() && !game->warmupQueued)
    {
        game->warmupQueued = true;
        emscripten_async_call(&WarmUp, nullptr, 0);
    }
    if (!game->firstFrameReported)
    {
        game->firstFrameReported = true;
        velkoris_report("first-frame", "");
    }
    // The game scene is up once the loading scene has handed over.
    if (!game->menuReported && e.scenes.ActiveIndex() == 1)
    {
        game->menuReported = true;
        velkoris_report("menu", "");
    }
    if (StandardAssets::SA::Hide::isGame != game->levelRunning)
    {
        game->levelRunning = StandardAssets::SA::Hide::isGame;
        velkoris_report("level", game->levelRunning ? "running" : "stopped");
    }
}

/// A save never takes the level counter below what another tab of the game has stored since: two tabs
/// open on one browser must not roll the player's progress back. `lowerAllowed`: a start at a level
/// asked for by the address (?level=N), which sets the counter as it likes.
std::vector<uint8_t> HoldProgress(const std::vector<uint8_t>& written, const std::vector<uint8_t>& stored,
                                  bool lowerAllowed)
{
    using StandardAssets::Data;
    using StandardAssets::DataSerializer;
    if (lowerAllowed)
        return written;
    auto fresh = DataSerializer::Deserialize(written);
    auto kept = DataSerializer::Deserialize(stored);
    if (!std::holds_alternative<Data>(fresh) || !std::holds_alternative<Data>(kept))
        return written; // only a readable copy can be held against
    Data data = std::get<Data>(fresh);
    const int32_t storedLevel = std::get<Data>(kept).currentLevel;
    if (storedLevel <= data.currentLevel)
        return written;
    std::printf("velkoris: another tab has reached level %d; this save keeps it instead of level %d\n",
                static_cast<int>(storedLevel), static_cast<int>(data.currentLevel));
    data.currentLevel = storedLevel;
    return DataSerializer::Serialize(data);
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "velkoris: %s\n", message.c_str());
    velkoris_report("error", message.c_str());
    return 1;
}

// The start-up runs as tasks of the page (context, renderer, audio, engine, each step of the content,
// first scene), each handing to the next through the browser, so the page can paint and take input between
// them instead of waiting for all of it at once.
void StartScenes(void*)
{
    game->warmup = content::GameSceneWarmup();
    game->engine->scenes.LoadNow(0);
    velkoris_report("started", "");
    emscripten_set_main_loop_arg(&Tick, nullptr, 0, 0);
}

// Content steps run while a task stays short (a step takes a few milliseconds; a browser makes every
// task handed on from one before it wait 4 ms once they nest deeply, so not one task a step).
void RegisterContent(void*)
{
    constexpr double taskMs = 4.0;
    const double start = emscripten_get_now();
    while (game->contentDone < game->contentSteps.size() && emscripten_get_now() - start < taskMs)
        game->contentSteps[game->contentDone++](*game->engine);
    if (game->contentDone < game->contentSteps.size())
    {
        emscripten_async_call(&RegisterContent, nullptr, 0);
        return;
    }
    game->contentSteps.clear();
    emscripten_async_call(&StartScenes, nullptr, 0);
}

void StartEngine(void*)
{
    const app::Options& o = game->options;
    // The bot plays through the pointer the page delivers, as on the desktop.
    engine::Platform* platform = game->platform.get();
    if (o.autoplay)
        platform = &game->bot.emplace(*game->platform);
    game->engine = std::make_unique<engine::Engine>(*platform, engine::EngineDef{.seed = o.seed});
    game->platform->Install(*game->engine);
    game->contentSteps = content::ContentSteps();
    emscripten_async_call(&RegisterContent, nullptr, 0);
}

void StartAudio(void*)
{
    game->platform->OpenAudio();
    emscripten_async_call(&StartEngine, nullptr, 0);
}
void StartRenderer(void*)
{
    std::string error;
    if (!game->platform->StartRenderer(&error))
    {
        Fail(error);
        return;
    }
    emscripten_async_call(&StartAudio, nullptr, 0);
}
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int velkoris_start()
{
    const app::Options& o = game->options;
    if (!o.edition.empty() && !content::SelectEdition(o.edition))
        return Fail("unknown edition \"" + o.edition + "\"");
    if (!o.logEvents.empty())
    {
        std::string error;
        if (!engine::EventLog::Open(o.logEvents, &error))
            return Fail(error);
    }
    if (o.level)
        StandardAssets::SA::Hide::startLevel = *o.level;
    if (o.dev)
        StandardAssets::DeveloperOnly::EnableDeveloperKeys();
    const bool lowerAllowed = o.level.has_value();
    game->platform = std::make_unique<engine::WebPlatform>(engine::WebPlatformDef{
        .dataPath = dataPath,
        .holdSave = [lowerAllowed](const std::vector<uint8_t>& written, const std::vector<uint8_t>& stored) {
            return HoldProgress(written, stored, lowerAllowed);
        }});
    std::string error;
    if (!game->platform->Open(&error))
        return Fail(error);
    emscripten_async_call(&StartRenderer, nullptr, 0);
    return 0;
}

int main(int argc, char** argv)
{
    game = new WebGame();
    // The page passes only the keys that have a meaning here (index.html); anything else is refused.
    const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
        return Fail(parsed.error);
    const app::Options& o = parsed.options;
    // What needs a terminal or the local disk has no meaning in a page; say so rather than ignore it.
    const char* unsupported = o.headless              ? "--headless"
                              : o.frames > 0          ? "--frames"
                              : !o.screenshot.empty() ? "--screenshot"
                              : !o.record.empty()     ? "--record"
                              : !o.replay.empty()     ? "--replay"
                              : !o.dataDir.empty()    ? "--data-dir"
                              : o.help                ? "--help"
                              : o.version             ? "--version"
                              : o.gallery             ? "--gallery"
                              : o.checkCourses        ? "--check-courses"
                                                      : nullptr;
    if (unsupported)
        return Fail(std::string(unsupported) + " is not available in the browser");
    game->options = o;
    velkoris_read_saves_then_start(dataPath);
    return 0;
}
