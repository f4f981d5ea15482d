#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/render/RenderScale.h"
#include "engine/device/AlertPanel.h"
#include "engine/web/WebInput.h"
#include "engine/web/WebServices.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenFocusEvent;

namespace engine {

class GlRenderer;
class OpenAlDevice;

/// How the page is used.
struct WebPlatformDef
{
    std::string canvas = "#canvas";     ///< CSS selector of the canvas the game draws into
    std::string dataPath = "/velkoris"; ///< the folder of data.dat, filled from the page's storage at start
    bool audio = true;
    /// What a save keeps, given the file just written and the newest copy in the page's storage (which
    /// another tab may have written since this one started). Empty result or no function: the file as
    /// it is.
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>& written, const std::vector<uint8_t>& stored)>
        holdSave;
};

/// The browser back end: a WebGL 2 context on the page's canvas drawn by the GL renderer, Web Audio
/// through emscripten's OpenAL, touches and the mouse as one pointer, keys, and a pause while the tab is
/// hidden or the GL context is lost. The browser calls one frame per animation frame (WebMain).
class WebPlatform : public Platform
{
public:
    explicit WebPlatform(WebPlatformDef def);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    /// Context and page callbacks. False with a message when WebGL 2 is missing.
    bool Open(std::string* error);
    /// The renderer on the context (its programs compiled), after Open: a start-up task of its own, as
    /// making the context is one already. False with a message when it cannot start; nothing is drawn
    /// until it has.
    bool StartRenderer(std::string* error);
    /// The audio device (a Web Audio context: making one takes tens of milliseconds, so the start-up
    /// gives it a task of its own), between Open and Install; without it the game runs silently.
    void OpenAudio();
    /// After the engine exists: the audio device into its AudioSystem, the screen size.
    void Install(Engine& engine);

    void PollEvents(Engine& engine) override;
    double FrameSeconds() override;
    AppServices& Services() override { return *services; }
    bool CanRender() const override;
    void Render(Engine& engine) override;
    /// Saves written this frame go to the page's storage (WebStorage.js).
    void EndFrame(Engine& engine) override;
    bool Paused() const override;
    /// Called instead of a frame while paused; never blocks (the browser owns the loop).
    void WaitWhilePaused(Engine& engine) override;

private:
    /// One page event, kept until the next frame's input phase.
    struct PageEvent
    {
        enum class Kind
        {
            TouchBegan,
            TouchMoved,
            TouchEnded,
            MouseDown,
            MouseMoved,
            MouseUp,
            KeyDown,
            KeyUp,
            Blur,
        } kind;
        int id = 0;             // touch identifier
        glm::vec2 css{0.0f};    // CSS pixels from the canvas's top left
        Key key = Key::Unknown; // keys only
    };

    static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static int OnBlur(int type, const EmscriptenFocusEvent* e, void* self);
    static int OnContext(int type, const void* reserved, void* self);

    void EnableParallelCompile();
    void UpdateSizes(Engine& engine);
    void Apply(Engine& engine, const PageEvent& e);
    bool ApplyToAlert(const PageEvent& e);
    /// Enters or leaves the pause when the page's state (hidden, context lost) says so.
    void FollowPause();
    void EnterPause(Engine& engine);
    void LeavePause(Engine& engine);
    long long SaveStamp() const;
    void SyncSaves();

    WebPlatformDef def;
    std::unique_ptr<WebServices> services;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<OpenAlDevice> pendingAudio;
    int context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    Engine* installed = nullptr;
    AlertPanel alertPanel;
    std::vector<PageEvent> queue;
    WebInput input;
    bool hidden = false;
    bool contextLost = false;
    bool rebuildRenderer = false;
    bool pausedNow = false;
    double lastFrame = 0.0;
    bool firstFrame = true;
    int drawableWidth = 1, drawableHeight = 1;
    // The scene's share of the canvas's pixels: started from the pixel count (a 3x phone lower), then
    // from the frame's work (the time on this thread: WebGL's own work is not seen here).
    RenderScale renderScale;
    bool scaleStarted = false;
    double frameStart = 0.0;
    // What the save file looked like at the last sync (-1: none): a change starts the next one.
    long long saveStamp = -1;
};

} // namespace engine
