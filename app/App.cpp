#include "app/App.h"
#include "app/AutoPlayer.h"
#include "app/InputSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessPlatform.h"
#include "game/content/Content.h"
#include "game/content/Courses.h"
#include "game/content/GameIcon.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/shell/SA.h"

#if defined(VELKORIS_HAS_WINDOW) && __has_include("engine/sdl/SdlPlatform.h")
#include "engine/sdl/SdlPlatform.h"
#define VELKORIS_WINDOW_READY 1
#endif

namespace app {
namespace {
int Fail(const std::string& message)
{
    std::fprintf(stderr, "velkoris: %s\n", message.c_str());
    return 1;
}

bool PrepareDataDir(const std::string& dir, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
    {
        error = "cannot use the data folder \"" + dir + "\": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

int CheckCourses(const Options& o)
{
    const std::filesystem::path dir =
        o.checkCoursesDir.empty() ? content::DataDir() / "courses" : std::filesystem::path(o.checkCoursesDir);
    const std::vector<std::string> problems = content::CheckCourseFolder(dir);
    for (const std::string& p : problems)
        std::printf("%s\n", p.c_str());
    if (problems.empty())
        std::printf("velkoris: the courses in %s are fine\n", dir.string().c_str());
    return problems.empty() ? 0 : 1;
}

int StartScene(const Options& o)
{
    return o.gallery ? content::galleryScene : 0;
}

int RunHeadless(const Options& o, InputSession& session)
{
    engine::HeadlessPlatform platform;
    platform.services.dataPath = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    platform.services.version = VELKORIS_VERSION;
    std::string error;
    if (!PrepareDataDir(platform.services.dataPath, error))
        return Fail(error);
    // The bot plays through the input a back end delivers, so a recording holds what it did.
    std::optional<AutoPlayer> bot;
    if (o.autoplay)
        bot.emplace(platform);
    engine::Engine engine(session.Wrap(bot ? static_cast<engine::Platform&>(*bot) : platform), {.seed = o.seed});
    if (!session.OpenRecording(&error))
        return Fail(error);
    content::RegisterContent(engine);
    engine.scenes.LoadNow(StartScene(o));
    engine::RunLoop(engine, o.frames);
    return session.Finish(engine);
}

#ifdef VELKORIS_WINDOW_READY
int RunWindow(const Options& o, InputSession& session)
{
    engine::SdlPlatformDef def;
    def.dataDir = o.dataDir;
    def.appId = "io.velkoris.Velkoris"; // packaging/linux/io.velkoris.Velkoris.desktop
    def.iconSize = 64;                  // what window managers show in title bars and task switchers
    def.drawIcon = content::DrawGameIcon;
    def.visible = true;
    // A picture after N frames shows the same moment of the game on every machine, however slow its
    // drawing: each frame counts as 1/60 s, as headless.
    if (!o.screenshot.empty())
        def.frameSeconds = 1.0 / 60.0;
    def.pauseOnFocusLoss = PausesOnFocusLoss(o);
    def.renderScale = o.renderScale;
    def.keepFrame = false; // drawn straight into the window; a screenshot draws its frame again to keep it
    engine::SdlPlatform platform(def);
    std::string error;
    if (!platform.Open(&error))
        return Fail(error);
    if (!o.dataDir.empty() && !PrepareDataDir(o.dataDir, error))
        return Fail(error);
    std::optional<AutoPlayer> bot;
    if (o.autoplay)
        bot.emplace(platform);
    engine::Engine engine(session.Wrap(bot ? static_cast<engine::Platform&>(*bot) : platform), {.seed = o.seed});
    platform.Install(engine);
    if (!session.OpenRecording(&error))
        return Fail(error);
    content::RegisterContent(engine);
    engine.scenes.LoadNow(StartScene(o));
    engine::RunLoop(engine, o.frames);
    const int code = session.Finish(engine);
    if (!o.screenshot.empty() && !platform.SaveScreenshot(o.screenshot, &error))
        return Fail(error);
    return code;
}
#endif
int RunGame(const Options& o, InputSession& session)
{
    if (!o.edition.empty() && !content::SelectEdition(o.edition))
        return Fail("unknown edition \"" + o.edition + "\"");
    if (o.level)
        StandardAssets::SA::Hide::startLevel = *o.level;
    if (!o.logEvents.empty())
    {
        std::string error;
        if (!engine::EventLog::Open(o.logEvents, &error))
            return Fail(error);
    }
    if (o.headless)
        return RunHeadless(o, session);
#ifdef VELKORIS_WINDOW_READY
    return RunWindow(o, session);
#else
    return Fail("this build has no window back end; use --headless --frames N");
#endif
}

} // namespace

bool PausesOnFocusLoss(const Options& o)
{
    return o.frames <= 0 && o.replay.empty();
}

std::string DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "velkoris").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "velkoris").string();
    return "velkoris-data";
}

int Run(const Options& given)
{
    if (given.checkCourses)
        return CheckCourses(given);
    InputSession session;
    Options o = given;
    std::string prepareError;
    if (const int code = session.Prepare(o, &prepareError))
    {
        std::fprintf(stderr, "velkoris: %s\n", prepareError.c_str());
        return code;
    }
    if (o.dev)
        StandardAssets::DeveloperOnly::EnableDeveloperKeys();
    const int code = RunGame(o, session);
    // Every event line must have reached the file, or the run did not do what it was asked.
    std::string error;
    if (!engine::EventLog::Close(&error))
        return Fail(error);
    return code;
}

} // namespace app
