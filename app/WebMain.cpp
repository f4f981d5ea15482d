// The browser's entry point. The page passes its address's query as command-line options
// (index.html?edition=ardune&log-events=- becomes --edition ardune --log-events -); the save folder is
// mounted over IndexedDB and read back before the engine starts, and the browser then calls one frame
// per animation frame.
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Frame.h"
#include "engine/web/WebPlatform.h"
#include "game/content/Content.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr const char* dataPath = "/velkoris";

struct WebGame
{
    app::Options options;
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    bool firstFrameReported = false;
    bool menuReported = false;
};
WebGame* game = nullptr; // lives as long as the page

// clang-format off
EM_JS(void, velkoris_report, (const char* what, const char* detail), {
    // The page shows progress and errors, and the browser test reads the times.
    if (Module.velkorisReport) Module.velkorisReport(UTF8ToString(what), UTF8ToString(detail));
});
EM_JS(void, velkoris_mount_saves_then_start, (const char* folder), {
    // The save folder lives in IndexedDB; what an earlier visit saved is read back before the game starts.
    const dir = UTF8ToString(folder);
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, (err) => {
        if (err) console.warn("the saved game could not be read from IndexedDB: " + err);
        Module["_velkoris_start"]();
    });
});
// clang-format on

void Tick(void*)
{
    engine::Engine& e = *game->engine;
    if (e.GetPlatform().Paused())
    {
        e.GetPlatform().WaitWhilePaused(e);
        return;
    }
    engine::RunFrame(e);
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
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "velkoris: %s\n", message.c_str());
    velkoris_report("error", message.c_str());
    return 1;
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
    game->platform = std::make_unique<engine::WebPlatform>(engine::WebPlatformDef{.dataPath = dataPath});
    std::string error;
    if (!game->platform->Open(&error))
        return Fail(error);
    game->engine = std::make_unique<engine::Engine>(*game->platform, engine::EngineDef{.seed = o.seed});
    game->platform->Install(*game->engine);
    content::RegisterContent(*game->engine);
    game->engine->scenes.LoadNow(o.gallery ? content::galleryScene : 0);
    velkoris_report("started", "");
    emscripten_set_main_loop_arg(&Tick, nullptr, 0, 0);
    return 0;
}

int main(int argc, char** argv)
{
    game = new WebGame();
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
                                                      : nullptr;
    if (unsupported)
        return Fail(std::string(unsupported) + " is not available in the browser");
    game->options = o;
    velkoris_mount_saves_then_start(dataPath);
    return 0;
}
