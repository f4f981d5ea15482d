#include "app/App.h"
#include "app/AutoPlayer.h"
#include "app/InputSession.h"
#include "app/PlatformWrapper.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Frame.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessPlatform.h"
#include "game/content/Content.h"
#include "game/content/Courses.h"
#include "game/content/GameIcon.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "generated/Version.h"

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
    // Creating a folder that already exists is no error, so a second run passes here; the
    // is_directory test also refuses a path that ended up as something else.
    if (ec || !std::filesystem::is_directory(dir))
    {
        error = "cannot use the data folder \"" + dir + "\": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

// The signal that asked the game to end (SIGTERM, SIGINT, SIGHUP), 0 while none has. The handler only
// notes it: the frame that runs goes to its end, then the loop stops and the run ends as after its
// last frame, with the recording, the event log and the save file complete.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal)
{
    stopSignal = signal;
}

void CatchStopSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // file writes in progress go on; the loop looks at the flag each frame
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// The outermost back end the engine sees: ends the loop after the frame in which a stop signal came.
class StopOnSignal : public PlatformWrapper
{
public:
    using PlatformWrapper::PlatformWrapper;
    bool Paused() const override { return stopSignal == 0 && inner.Paused(); }
    bool QuitRequested() const override { return stopSignal != 0 || inner.QuitRequested(); }
};

// Where this run saves: the folder of --data-dir, or the player's data folder. A folder given on the
// command line that cannot be made is an error; without one the game plays on, warning once, and saves
// nothing (never into the working directory). A folder that another game holds, or that cannot be
// written, is read but not saved to. Returns the folder (empty: none) or sets `error`.
std::string ChooseDataDir(const Options& o, std::string& error)
{
    std::string folder = o.dataDir;
    std::string off;
    if (!folder.empty())
    {
        if (!PrepareDataDir(folder, error))
            return {};
    }
    else
    {
        folder = DefaultDataDir();
        if (folder.empty())
            off = "no folder for the save file: neither XDG_DATA_HOME nor HOME names one";
        else if (std::string why; !PrepareDataDir(folder, why))
        {
            off = why;
            folder.clear();
        }
    }
    if (off.empty() && !folder.empty())
        off = StandardAssets::SaveFile::LockFolder(folder);
    if (!off.empty())
    {
        StandardAssets::SaveFile::savingOff = off;
        engine::Log::Warning("SA", off + "; the game plays on without saving");
    }
    return folder;
}

int CheckCourses(const Options& o)
{
    const std::filesystem::path dir =
        o.checkCoursesDir.empty() ? content::DataDir() / "courses" : std::filesystem::path(o.checkCoursesDir);
    const std::vector<std::string> problems = content::CheckCourseFolder(dir);
    for (const std::string& p : problems)
        std::printf("%s\n", p.c_str());
    if (problems.empty())
        std::printf("velkoris: the courses in %s are fine\n", content::PrintableText(dir.string()).c_str());
    return problems.empty() ? 0 : 1;
}

// The silent sound device keeps a record of every voice for tests to mix down; a game that runs for
// hours must not.
void KeepNoSoundHistory(engine::Engine& engine)
{
    if (engine::HeadlessAudioDevice* silent = engine.GetSystem<engine::AudioSystem>().Recorder())
        silent->keepHistory = false;
}

int StartScene(const Options& o)
{
    return o.gallery ? content::galleryScene : 0;
}

int RunHeadless(const Options& o, InputSession& session)
{
    engine::HeadlessPlatform platform;
    std::string error;
    platform.services.dataPath = ChooseDataDir(o, error);
    platform.services.version = VELKORIS_VERSION;
    if (!error.empty())
        return Fail(error);
    // The bot plays through the input a back end delivers, so a recording holds what it did.
    std::optional<AutoPlayer> bot;
    if (o.autoplay)
        bot.emplace(platform);
    StopOnSignal stop(session.Wrap(bot ? static_cast<engine::Platform&>(*bot) : platform));
    engine::Engine engine(stop, {.seed = o.seed});
    KeepNoSoundHistory(engine);
    if (!session.OpenRecording(&error))
        return Fail(error);
    content::RegisterContent(engine);
    engine.scenes.LoadNow(StartScene(o));
    engine::RunLoop(engine, o.frames);
    StandardAssets::SA::Hide::SaveIfChanged();
    return session.Finish(engine);
}

#ifdef VELKORIS_WINDOW_READY
int RunWindow(const Options& o, InputSession& session)
{
    std::string error;
    const std::string folder = ChooseDataDir(o, error);
    if (!error.empty())
        return Fail(error);
    engine::SdlPlatformDef def;
    def.dataDir = folder;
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
    if (!platform.Open(&error))
        return Fail(error);
    std::optional<AutoPlayer> bot;
    if (o.autoplay)
        bot.emplace(platform);
    StopOnSignal stop(session.Wrap(bot ? static_cast<engine::Platform&>(*bot) : platform));
    engine::Engine engine(stop, {.seed = o.seed});
    KeepNoSoundHistory(engine);
    platform.Install(engine);
    if (!session.OpenRecording(&error))
        return Fail(error);
    content::RegisterContent(engine);
    engine.scenes.LoadNow(StartScene(o));
    engine::RunLoop(engine, o.frames);
    StandardAssets::SA::Hide::SaveIfChanged();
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
    // Only an absolute path names a folder: a relative one would be read against the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (std::filesystem::path(xdg) / "velkoris").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (std::filesystem::path(home) / ".local" / "share" / "velkoris").string();
    return {};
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
    CatchStopSignals();
    const int code = RunGame(o, session);
    // Every event line must have reached the file, or the run did not do what it was asked.
    std::string error;
    if (!engine::EventLog::Close(&error))
        return Fail(error);
    // Ended by a signal: the status a shell expects of a process that signal ended, after a clean end.
    if (stopSignal != 0)
        return 128 + stopSignal;
    return code;
}

} // namespace app
