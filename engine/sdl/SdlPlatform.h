#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Platform.h"
#include "engine/render/RenderScale.h"
#include "engine/render/WaitingPace.h"
#include "engine/device/AlertPanel.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlServices.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderer;
class OpenAlDevice;

/// How the window opens.
struct SdlPlatformDef
{
    int width = 720; ///< window units; scaled down (keeping the aspect) to fit the desktop
    int height = 1280;
    std::string dataDir; ///< where the save file goes; empty: nowhere (nothing is saved)
    std::string title = "VELKORIS";
    std::string appId;         ///< the desktop entry's name without ".desktop": docks match the window to it
    std::vector<uint8_t> icon; ///< the window's icon: iconSize x iconSize RGBA8, rows from the top
    int iconSize = 0;          ///< 0: the desktop's default icon
    /// Or the icon drawn by this, at iconSize, once the first frame is shown (drawing it is not free).
    std::function<std::vector<uint8_t>(int size)> drawIcon;
    bool visible = true;       ///< false: a hidden window (tests, benchmarks)
    bool pace = true;          ///< wait out the frame time the quality settings ask for
    bool pauseOnFocusLoss = true; ///< desktop: losing focus pauses like going to the background
    bool audio = true;            ///< open the OpenAL output
    double frameSeconds = 0.0;    ///< > 0: every frame counts as this long (screenshots, tests)
    /// A paced, real-time window draws a frame that only its particles changed every this many frames
    /// while the pointer is up (a waiting menu's drifting smoke at a quarter of the frame rate).
    int idleParticleInterval = 4;
    /// A paced, real-time window spends at most this share of one core on drawing while the game only
    /// waits for a tap (Screen::waitingForTap) and the pointer is up; see WaitingPace.
    double waitingDrawShare = 0.5;
    /// Keep every frame offscreen too, so it can be read back at any time (tests read frames after they
    /// are shown); false draws straight into the window, as the game does (a screenshot then draws its
    /// frame again to keep it).
    bool keepFrame = true;
    /// The 3D scene's share of the window's pixels each way, 0.5 to 1; 0: chosen from the frame times
    /// (RenderScale) in a paced, real-time window, 1 otherwise.
    float renderScale = 0.0f;
};

/// The window back end: an SDL window with a GL 3.3 core context (used at the GL ES 3.0 level), the GL
/// renderer, OpenAL sound, mouse, touch and keys, and pause while in the background or out of focus.
/// The game keeps its 9:16 portrait shape in any window size, letterboxed with black bars; F11 or
/// Alt+Enter switches full screen. Closing the window tells the game the app is going away, as a phone's
/// pause does, so what it keeps on a pause (the save file) is written.
class SdlPlatform : public Platform
{
public:
    explicit SdlPlatform(SdlPlatformDef def);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Window, context, renderer and audio device. False with a message when no window can be made.
    bool Open(std::string* error);
    /// After the engine exists: the audio device into its AudioSystem, the swap interval from its
    /// quality settings, the screen size.
    void Install(Engine& engine);
    /// The render scale's rule as it stands (the scale it picked, pinned or not).
    const RenderScale& SceneScale() const { return renderScale; }
    /// Writes the last rendered frame as a PNG file.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);

    void PollEvents(Engine& engine) override;
    double FrameSeconds() override;
    AppServices& Services() override { return *services; }
    bool CanRender() const override;
    void Render(Engine& engine) override;
    /// Whether the last Render drew and showed a new frame (false: nothing had changed).
    bool LastFrameDrawn() const { return lastFrameDrawn; }
    /// The floor of a frame: a clear, one quad, present and swap (benchmarks).
    void RenderEmpty();
    void EndFrame(Engine& engine) override;
    bool Paused() const override;
    void WaitWhilePaused(Engine& engine) override;
    bool QuitRequested() const override { return quit; }

    GlRenderer& Renderer() { return *renderer; }
    SDL_Window* Window() const { return window; }
    SdlServices& GetServices() { return *services; }
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    /// Where the game's picture is in the drawable; engine.screen is its size.
    PixelRect Viewport() const { return viewport; }
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    /// Whether an OpenAL device plays the sound (false: silent, or not opened yet: a shown window opens
    /// it once its first picture is up).
    bool HasAudio() const { return hasAudio; }
    /// Feeds one event as if it came from SDL (tests): lifecycle, window, input.
    void HandleEvent(Engine& engine, const SDL_Event& event);

private:
    static int EventFilter(void* self, SDL_Event* event);
    void ApplySwapInterval(Engine& engine);
    void UpdateSizes(Engine& engine);
    void EnterPause(Engine& engine);
    void LeavePause(Engine& engine);
    bool HandleAlertInput(const SDL_Event& event);
    void TraceFrame(bool drawn, bool waiting);
    bool DrawFrame(Engine& engine, const AlertDef* alert); // the renderer's frame and the alert over it
    void SetIcon(std::vector<uint8_t> rgba); // iconSize x iconSize RGBA8; anything else is ignored
    void OpenAudio(); // and hands the device to the engine's audio system once installed
    bool HandleWindowKey(const SDL_Event& event);
    void Close(Engine& engine);

    SdlPlatformDef def;
    std::unique_ptr<SdlServices> services;
    std::unique_ptr<GlRenderer> renderer;
    SDL_Window* window = nullptr;
    void* context = nullptr; // SDL_GLContext
    SdlInput input;
    AlertPanel alertPanel;
    std::unique_ptr<OpenAlDevice> pendingAudio; // opened before Install, handed over there
    bool audioOpened = false;                   // tried: after the first picture (hidden windows: at once)
    bool hasAudio = false;
    Engine* installed = nullptr;
    std::atomic<bool> background{false}; // set from SDL's event filter (any thread)
    bool focusPaused = false;
    bool hadFocus = false;
    bool pausedNow = false;   // the pause has been entered on the main thread
    bool heldAtPause = false; // the pointer was held when the pause began
    glm::vec2 heldPosition{0.0f};
    bool releaseOnResume = false; // let go of it in the first frame back
    bool quit = false;
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
    PixelRect viewport;
    bool closeSaid = false; // the game has been told the app is going away
    int swapInterval = -1;  // what the context was last given; -1 none yet
    bool swapIntervalWorks = false;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::steady_clock::time_point frameStart;
    bool firstFrame = true;
    bool lastFrameDrawn = false;
    bool paceWhileWaiting = false; // a real-time window: a waiting menu is drawn as WaitingPace allows
    WaitingPace waitingPace;
    RenderScale renderScale;
    bool adaptiveScale = false; // a paced, real-time window: the frame times choose the scale
    bool multisamplingWas = true;
    bool fineShadowsWere = true;
    bool presentAgain = true;        // show the last frame again though nothing changed (exposed, resized)
    std::FILE* frameTrace = nullptr; // VELKORIS_FRAME_TRACE: one line per shown frame (bench/startup.sh)
    bool traceHashes = false;        // VELKORIS_FRAME_TRACE_HASH=1: with a hash of the pixels shown
    int64_t tracedFrames = 0;
};

} // namespace engine
