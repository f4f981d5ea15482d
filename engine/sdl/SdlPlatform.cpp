#include "engine/sdl/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/PngWriter.h"
#include "engine/render/QualitySettings.h"
#include "engine/device/OpenAlDevice.h"

namespace engine {
namespace {
// SDL's drivers that show nothing on a screen. Left to itself SDL settles on one of them when it cannot
// reach the display (a desktop gone, an X server that turned a connection away), and the game would run
// unseen in a window shrunk to that driver's make-believe desktop.
bool ShowsNothing(std::string_view driver)
{
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Starts the video system on the first driver, in SDL's order, that can show a window. A driver the user
// names (SDL_VIDEODRIVER) is used as asked, whichever it is.
bool StartVideo(std::string& why)
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr && *asked != '\0')
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            return true;
        why = SDL_GetError();
        return false;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    {
        const std::string name = SDL_GetVideoDriver(i);
        if (ShowsNothing(name))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        const std::string error = started ? "" : SDL_GetError();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started)
            return true;
        tried += (tried.empty() ? "" : "; ") + name + ": " + error;
    }
    why = tried.empty() ? "SDL has no video driver that shows a window" : "no display (" + tried + ")";
    return false;
}
} // namespace

SdlPlatform::SdlPlatform(SdlPlatformDef platformDef) : def(std::move(platformDef))
{
}

SdlPlatform::~SdlPlatform()
{
    SDL_SetEventFilter(nullptr, nullptr);
    if (frameTrace)
        std::fclose(frameTrace);
    renderer.reset(); // GL objects go while the context still exists
    pendingAudio.reset();
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(window);
    if (window || context)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::Open(std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return false;
    };
    // One pointer from touch screens and mice alike: SDL must not invent mouse events for touches nor
    // touches for mouse clicks, or a press arrives twice.
    // SIGINT and SIGTERM end the process as usual (SDL would turn them into a quit event that a stuck loop
    // never reads); everything worth keeping is saved the moment it changes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // X11's window class and Wayland's app id, read when the video system starts; a value the user set
    // in the environment stays.
    if (!def.appId.empty())
    {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", def.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", def.appId.c_str(), 0);
    }
    if (std::string why; !StartVideo(why))
        return fail("cannot start the video system: " + why);
#if defined(__GLIBC__)
    // A software renderer takes its per-frame working memory (binned triangles, a few MB) from malloc and
    // gives it back each frame: above glibc's mmap threshold that is a fresh mapping every frame, and
    // every page of it faults in anew (about 490 faults a frame in a race, a fifth of the frame's time).
    // Kept in the heap instead, a race frame touches no fresh memory; the peak stays the same.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn straight into the window when nothing needs an offscreen step: its depth is here.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // Portrait at the design size, smaller when the desktop is smaller.
    int w = def.width;
    int h = def.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    {
        const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(w),
                                    static_cast<float>(usable.h) / static_cast<float>(h)});
        w = std::max(1, static_cast<int>(std::floor(static_cast<float>(w) * fit)));
        h = std::max(1, static_cast<int>(std::floor(static_cast<float>(h) * fit)));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window)
    {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot open the window: " + why);
    }
    SetIcon(def.icon);
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot make an OpenGL 3.3 context: " + why);
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    renderer = std::make_unique<GlRenderer>();
    std::string why;
    if (!renderer->Init(&why))
        return fail("the renderer cannot start: " + why);
    // Counted or unpaced runs (screenshots, tests, benchmarks) draw every frame they are asked for, at the
    // scale asked (1 unless pinned): the same picture on every machine.
    if (def.pace && def.frameSeconds <= 0.0)
    {
        renderer->SetIdleParticleInterval(def.idleParticleInterval);
        waitingPace = WaitingPace(def.waitingDrawShare);
        paceWhileWaiting = true;
        adaptiveScale = def.renderScale <= 0.0f;
    }
    renderScale.Pin(def.renderScale > 0.0f ? def.renderScale : adaptiveScale ? 0.0f : 1.0f);
    services = std::make_unique<SdlServices>(def.dataDir);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    input.SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
    viewport = Letterbox(drawableWidth, drawableHeight);
    input.SetViewport(viewport);
    SDL_SetEventFilter(&SdlPlatform::EventFilter, this);

    // Without a window to draw in there is no first picture to wait for: the sound opens now.
    if (def.audio && !def.visible)
        OpenAudio();
    if (const char* path = std::getenv("VELKORIS_FRAME_TRACE"); path && *path)
        frameTrace = std::fopen(path, "w");
    const char* hashPixels = std::getenv("VELKORIS_FRAME_TRACE_HASH");
    traceHashes = hashPixels && std::string(hashPixels) == "1";
    renderer->KeepFrame(def.keepFrame || traceHashes); // the hashes read every frame back after its swap
    return true;
}

void SdlPlatform::OpenAudio()
{
    audioOpened = true;
    std::string audioError;
    pendingAudio = OpenAlDevice::Open(&audioError);
    if (!pendingAudio)
        Log::Warning("audio", audioError + "; the game runs silently");
    hasAudio = pendingAudio != nullptr;
    if (installed && pendingAudio)
        installed->GetSystem<AudioSystem>().SetDevice(std::move(pendingAudio));
}

void SdlPlatform::Install(Engine& engine)
{
    installed = &engine;
    if (pendingAudio)
        engine.GetSystem<AudioSystem>().SetDevice(std::move(pendingAudio));
    UpdateSizes(engine);
    ApplySwapInterval(engine);
}

int SdlPlatform::EventFilter(void* self, SDL_Event* event)
{
    // Phones report these from their own thread and expect the app to stop drawing before the filter
    // returns, so only a flag is set here; the main loop sees it before its next GL call.
    auto* p = static_cast<SdlPlatform*>(self);
    switch (event->type)
    {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        p->background = true;
        return 0;
    case SDL_APP_WILLENTERFOREGROUND:
        return 0;
    case SDL_APP_DIDENTERFOREGROUND:
        p->background = false;
        return 0;
    default:
        return 1;
    }
}

void SdlPlatform::ApplySwapInterval(Engine& engine)
{
    const int vsync = std::clamp(engine.GetSystem<QualitySettings>().vSyncCount, 0, 4);
    if (vsync == swapInterval)
        return;
    swapInterval = vsync;
    swapIntervalWorks = SDL_GL_SetSwapInterval(vsync) == 0;
}

void SdlPlatform::UpdateSizes(Engine& engine)
{
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    input.SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
    // The game sees only its picture: the portrait shape, whatever the window's.
    viewport = Letterbox(drawableWidth, drawableHeight);
    input.SetViewport(viewport);
    engine.screen.width = viewport.width;
    engine.screen.height = viewport.height;
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window)), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        engine.screen.dpi =
            ddpi * static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth));
}

bool SdlPlatform::HandleAlertInput(const SDL_Event& e)
{
    const AlertDef* alert = services->StandingAlert();
    if (!alert)
        return false;
    const AlertPanel::Layout layout = AlertPanel::LayoutFor(viewport.width, viewport.height);
    SdlServices::Button answer = SdlServices::Button::Neutral;
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            alertPanel.Press(
                layout, input.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            alertPanel.Release(
                layout, input.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                answer))
            services->Answer(answer);
        return true;
    case SDL_FINGERDOWN:
        alertPanel.Press(layout, input.FromFinger(e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_FINGERUP:
        if (alertPanel.Release(layout, input.FromFinger(e.tfinger.x, e.tfinger.y), answer))
            services->Answer(answer);
        return true;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN)
            services->Answer(SdlServices::Button::Positive);
        else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            services->Answer(SdlServices::Button::Neutral);
        return true;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
    case SDL_KEYUP:
        return true;
    default:
        return false;
    }
}

bool SdlPlatform::Fullscreen() const
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::SetFullscreen(bool on)
{
    if (!window || on == Fullscreen())
        return;
    // The desktop's own mode: no mode switch, and the letterbox keeps the shape on any screen.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("window", std::string("cannot switch full screen: ") + SDL_GetError());
}

bool SdlPlatform::HandleWindowKey(const SDL_Event& e)
{
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
        return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
        return false;
    // The window's keys, not the game's: neither half of the press reaches it.
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0)
        SetFullscreen(!Fullscreen());
    return true;
}

void SdlPlatform::Close(Engine& engine)
{
    quit = true;
    // A closed window is the app going away for good; a phone says so with a pause, and the game keeps
    // its file current on a pause. Said once, and not again when the pause was already told.
    if (closeSaid || pausedNow)
        return;
    closeSaid = true;
    engine.applicationPause.Invoke(true);
}

void SdlPlatform::HandleEvent(Engine& engine, const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        Close(engine);
        return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        background = true;
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        background = false;
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hadFocus = true;
            focusPaused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A window that never had focus (a virtual display without a window manager) keeps running.
            if (def.pauseOnFocusLoss && hadFocus)
                focusPaused = true;
            input.ReleaseAll(engine.input);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            focusPaused = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            focusPaused = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes(engine);
            presentAgain = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            presentAgain = true; // the window system lost what the window showed
            break;
        default:
            break;
        }
        return;
    default:
        break;
    }
    if (HandleWindowKey(e))
        return;
    if (HandleAlertInput(e))
        return;
    alertPanel.Reset();
    input.Handle(e, engine.input);
}

void SdlPlatform::PollEvents(Engine& engine)
{
    // A press held when the app went away ends in the first frame back, so the game sees it let go.
    if (releaseOnResume)
    {
        releaseOnResume = false;
        heldAtPause = false;
        input.ReleaseAll(engine.input);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(engine, e);
    if (window)
        UpdateSizes(engine);
}

double SdlPlatform::FrameSeconds()
{
    const auto now = std::chrono::steady_clock::now();
    frameStart = now;
    if (firstFrame)
    {
        firstFrame = false;
        lastFrame = now;
        return 1.0 / 60.0;
    }
    const double seconds = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    return def.frameSeconds > 0.0 ? def.frameSeconds : seconds;
}

void SdlPlatform::SetIcon(std::vector<uint8_t> rgba)
{
    if (def.iconSize <= 0 || rgba.size() != static_cast<size_t>(def.iconSize) * static_cast<size_t>(def.iconSize) * 4)
        return;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), def.iconSize, def.iconSize, 32,
                                                               def.iconSize * 4, SDL_PIXELFORMAT_RGBA32))
    {
        SDL_SetWindowIcon(window, icon); // SDL keeps its own copy
        SDL_FreeSurface(icon);
    }
}

bool SdlPlatform::CanRender() const
{
    return window != nullptr && renderer != nullptr && !background;
}

void SdlPlatform::Render(Engine& engine)
{
    if (!CanRender())
        return;
    ApplySwapInterval(engine);
    // A waiting menu that is dear to draw (a software renderer) is drawn less often: the last picture
    // stays up meanwhile. A touch, an alert or a window that lost its picture is drawn at once.
    const AlertDef* standing = services->StandingAlert();
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const bool waiting = paceWhileWaiting && engine.screen.waitingForTap && !engine.input.PointerHeld() &&
                         !presentAgain && standing == nullptr;
    if (!waitingPace.ShouldDraw(waiting, now))
    {
        lastFrameDrawn = false;
        if (frameTrace)
            TraceFrame(false, engine.screen.waitingForTap);
        return;
    }
    const std::clock_t cpuBefore = std::clock(); // the whole process: the rasteriser's threads count too
    // A frame made of what the last one was made of is not drawn again, nor shown again: the window keeps
    // showing it until the window system asks for it again (exposed) or something changes. Drawn straight
    // into the window, a frame shown again or drawn over (the alert) is drawn afresh: after a swap the
    // window's back buffer holds nothing to show.
    if (!renderer->KeepsFrame() && (presentAgain || standing != nullptr))
        renderer->Invalidate();
    bool shown = DrawFrame(engine, standing);
    if (shown || presentAgain)
    {
        renderer->Present(drawableWidth, drawableHeight, viewport.x, viewport.y, viewport.width,
                          viewport.height);
        SDL_GL_SwapWindow(window);
        presentAgain = false;
    }
    if (shown)
        waitingPace.Drawn(now, static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC);
    if (shown && def.drawIcon)
    {
        // Drawn once the first picture is up, so drawing the icon never delays it.
        SetIcon(def.drawIcon(def.iconSize));
        def.drawIcon = nullptr;
    }
    if (shown && def.audio && !audioOpened)
        OpenAudio(); // once the first picture is up, for the same reason: the loading screen plays no sound
    lastFrameDrawn = shown;
    if (frameTrace)
        TraceFrame(shown, engine.screen.waitingForTap);
}

bool SdlPlatform::DrawFrame(Engine& engine, const AlertDef* alert)
{
    renderer->SetSceneScale(renderScale.Scale());
    renderer->AllowMultisampling(renderScale.Multisampling());
    renderer->AllowFineShadows(renderScale.FineShadows());
    bool drawn = renderer->Render(engine, viewport.width, viewport.height,
                                  {drawableWidth, drawableHeight, viewport.x, viewport.y});
    if (alert)
    {
        renderer->BeginOverlay();
        alertPanel.Draw(*renderer, *alert, viewport.width, viewport.height);
        renderer->EndOverlay();
        drawn = true;
    }
    return drawn;
}

void SdlPlatform::RenderEmpty()
{
    if (!CanRender())
        return;
    renderer->RenderEmpty(viewport.width, viewport.height, {drawableWidth, drawableHeight, viewport.x, viewport.y});
    renderer->Present(drawableWidth, drawableHeight, viewport.x, viewport.y, viewport.width, viewport.height);
    SDL_GL_SwapWindow(window);
}

void SdlPlatform::TraceFrame(bool drawn, bool waiting)
{
    // Wall-clock time, so a script can hold it against the moment it started the process; and, when
    // VELKORIS_FRAME_TRACE_HASH is 1, a hash of the pixels shown, so it can tell when the picture stops
    // changing (reading the frame back costs time, so idle figures are taken without it); last, whether the
    // game only waited for a tap in that frame (the menu stands ready).
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    uint64_t hash = 1469598103934665603ull;
    if (traceHashes && renderer->ReadFrame(rgba, w, h))
        for (uint8_t byte : rgba)
            hash = (hash ^ byte) * 1099511628211ull;
    std::fprintf(frameTrace, "%lld %lld %d %016llx %d\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                 static_cast<long long>(tracedFrames++), drawn ? 1 : 0, static_cast<unsigned long long>(hash),
                 waiting ? 1 : 0);
    std::fflush(frameTrace);
}

void SdlPlatform::EndFrame(Engine& engine)
{
    if (!def.pace)
        return;
    const QualitySettings& quality = engine.GetSystem<QualitySettings>();
    // The frame's work, from its start to its picture shown, against one frame at the target rate: what
    // the render scale is chosen from. Frames not drawn (a waiting menu) say nothing of the drawing.
    if (adaptiveScale && lastFrameDrawn)
    {
        renderScale.SetBudget(quality.targetFrameRate > 0 ? 1.0 / quality.targetFrameRate : 1.0 / 60.0);
        const float before = renderScale.Scale();
        renderScale.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
        if (renderScale.Scale() != before)
            Log::Debug("render", "scene scale " + std::to_string(renderScale.Scale()).substr(0, 4));
        if (!renderScale.Multisampling() && multisamplingWas)
            Log::Debug("render", "frames over budget at the lowest scale: drawn without multisampling");
        multisamplingWas = renderScale.Multisampling();
        if (!renderScale.FineShadows() && fineShadowsWere)
            Log::Debug("render", "frames over budget: shadows up close drawn as coarse as the rest");
        fineShadowsWere = renderScale.FineShadows();
    }
    // The swap waits for the display when vertical sync works; otherwise (or with vSyncCount 0 and a
    // target frame rate) the frame's remaining time is slept away.
    double rate = 0.0;
    if (quality.vSyncCount > 0)
    {
        SDL_DisplayMode mode;
        const int refresh =
            SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        rate = static_cast<double>(refresh) / quality.vSyncCount;
    }
    else if (quality.targetFrameRate > 0)
        rate = quality.targetFrameRate;
    if (rate <= 0.0)
        return;
    const auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / rate));
    const auto now = std::chrono::steady_clock::now();
    if (due > now)
        std::this_thread::sleep_for(due - now);
}

bool SdlPlatform::Paused() const
{
    return background || focusPaused;
}

void SdlPlatform::EnterPause(Engine& engine)
{
    pausedNow = true;
    heldAtPause = engine.input.PointerHeld();
    heldPosition = engine.input.PointerPosition();
    alertPanel.Reset();
    engine.GetSystem<AudioSystem>().PauseAll();
    engine.applicationPause.Invoke(true);
}

void SdlPlatform::LeavePause(Engine& engine)
{
    pausedNow = false;
    engine.GetSystem<AudioSystem>().ResumeAll();
    engine.applicationPause.Invoke(false);
    // The time away is not game time: the next frame starts the clock afresh.
    firstFrame = true;
    swapInterval = -1;
    ApplySwapInterval(engine);
    if (renderer)
        renderer->Invalidate(); // the surface may be new
    presentAgain = true;
}

void SdlPlatform::WaitWhilePaused(Engine& engine)
{
    if (!pausedNow)
        EnterPause(engine);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100))
    {
        HandleEvent(engine, e);
        while (SDL_PollEvent(&e))
            HandleEvent(engine, e);
    }
    // Presses made while paused are dropped, so nothing is half-pressed on return. A press that was held
    // when the app went away stays held until the first frame back, which then sees it let go.
    engine.input.BeginFrame();
    input.ReleaseAll(engine.input);
    if (heldAtPause)
    {
        engine.input.PressPointer(heldPosition);
        releaseOnResume = true;
    }
    if (!Paused() || quit)
        LeavePause(engine);
}

bool SdlPlatform::SaveScreenshot(const std::string& pngPath, std::string* error)
{
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // A frame drawn into the window is gone with its swap: the same moment is drawn again, kept.
    if (renderer && !renderer->KeepsFrame() && installed && CanRender())
    {
        renderer->KeepFrame(true);
        DrawFrame(*installed, services->StandingAlert());
        const bool read = renderer->ReadFrame(rgba, w, h);
        renderer->KeepFrame(false);
        if (!read)
            rgba.clear();
    }
    else if (renderer)
        renderer->ReadFrame(rgba, w, h);
    if (rgba.empty())
    {
        if (error)
            *error = pngPath + ": no frame has been rendered";
        return false;
    }
    return PngWriter::Write(pngPath, w, h, rgba, true, error);
}

} // namespace engine
