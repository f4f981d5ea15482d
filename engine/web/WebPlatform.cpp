#include "engine/web/WebPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlShader.h"
#include "engine/device/OpenAlDevice.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// clang-format off
EM_JS(double, velkoris_canvas_left, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().left : 0;
});
EM_JS(double, velkoris_canvas_top, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().top : 0;
});
EM_JS(void, velkoris_audio_suspend, (int suspend), {
    // Silence the whole Web Audio output while the tab is hidden, not only the game's voices.
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (const id in AL.contexts) {
        const ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (!ctx) continue;
        if (suspend) ctx.suspend(); else ctx.resume();
    }
});
EM_JS(void, velkoris_audio_unlock, (), {
    // Browsers start Web Audio muted until the player touches the page; a touch's end is the moment
    // every mobile browser accepts.
    if (typeof AL === "undefined" || !AL.contexts || document.hidden) return;
    for (const id in AL.contexts) {
        const ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ctx && ctx.state === "suspended") ctx.resume();
    }
});
EM_JS(int, velkoris_storage_stored, (int index, uint8_t* out, int capacity), {
    // A copy of the save that a tab has stored (WebStorage.js), newest first: its length, -1 for none.
    const bytes = Module.velkorisStorage ? Module.velkorisStorage.stored(index) : null;
    if (!bytes) return -1;
    if (bytes.length <= capacity) HEAPU8.set(bytes, out);
    return bytes.length;
});
EM_JS(void, velkoris_storage_save, (const uint8_t* bytes, int size), {
    if (Module.velkorisStorage) Module.velkorisStorage.save(HEAPU8.subarray(bytes, bytes + size));
});
// clang-format on

namespace engine {

WebPlatform::WebPlatform(WebPlatformDef platformDef) : def(std::move(platformDef))
{
}

// The order matters: the listeners hold `this`, so they go first, and the renderer goes before the
// context its GL objects live in. The check on `context` covers an Open that failed or never ran.
WebPlatform::~WebPlatform()
{
    emscripten_html5_remove_all_event_listeners();
    renderer.reset();
    pendingAudio.reset();
    if (context > 0)
        emscripten_webgl_destroy_context(context);
}

bool WebPlatform::Open(std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return false;
    };
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE; // the scene is drawn straight into the canvas when nothing needs an offscreen step
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer uses WebGL 2's core only. Enabling every extension the browser offers (emscripten's
    // default) asks for each one in turn, and each asking waits for the GPU process: about 30 round trips
    // at start-up, the longest part of it in a software GPU.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context = emscripten_webgl_create_context(def.canvas.c_str(), &attributes);
    if (context <= 0)
        return fail("this browser has no WebGL 2 for " + def.canvas);
    emscripten_webgl_make_context_current(context);
    services = std::make_unique<WebServices>(def.dataPath);

    const char* canvas = def.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebPlatform::OnMouse);
    // Moves and the release anywhere on the page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebPlatform::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnBlur);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, &WebPlatform::OnContext);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, &WebPlatform::OnContext);

    return true;
}

bool WebPlatform::StartRenderer(std::string* error)
{
    emscripten_webgl_make_context_current(context);
    EnableParallelCompile();
    auto made = std::make_unique<GlRenderer>();
    std::string why;
    if (!made->Init(&why))
    {
        if (error)
            *error = "the renderer cannot start: " + why;
        return false;
    }
    renderer = std::move(made);
    return true;
}

void WebPlatform::EnableParallelCompile()
{
    // The one extension asked for: with it the GPU process compiles and links on threads of its own and
    // says when a program is done, so the renderer asks for a program's outcome only once it is ready
    // (GlShader) instead of waiting for each compile in turn. Without it, as on the desktop.
    GlShader::SetParallelCompile(emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile") ==
                                 EM_TRUE);
}

void WebPlatform::OpenAudio()
{
    if (!def.audio || pendingAudio || installed)
        return;
    std::string audioError;
    pendingAudio = OpenAlDevice::Open(&audioError);
    if (!pendingAudio)
        Log::Warning("audio", audioError + "; the game runs silently");
}

void WebPlatform::Install(Engine& engine)
{
    installed = &engine;
    saveStamp = SaveStamp(); // what the page read from its storage
    if (pendingAudio)
        engine.GetSystem<AudioSystem>().SetDevice(std::move(pendingAudio));
    UpdateSizes(engine);
    // A tab opened in the background starts paused.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        hidden = true;
    FollowPause();
}

// Queues one event per changed finger. A cancelled touch counts as ended, or its slot would stay
// held.
int WebPlatform::OnTouch(int type, const EmscriptenTouchEvent* e, void* self)
{
    auto* p = static_cast<WebPlatform*>(self);
    PageEvent::Kind kind = PageEvent::Kind::TouchMoved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        kind = PageEvent::Kind::TouchBegan;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        kind = PageEvent::Kind::TouchEnded;
    if (kind == PageEvent::Kind::TouchEnded)
        velkoris_audio_unlock();
    for (int i = 0; i < e->numTouches; ++i)
    {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the page; this event is not about them.
        if (!t.isChanged)
            continue;
        // targetX and targetY already count from the canvas's corner, so no offset is taken off as
        // it is for the mouse.
        p->queue.push_back({.kind = kind,
                            .id = static_cast<int>(t.identifier),
                            .css = {static_cast<float>(t.targetX), static_cast<float>(t.targetY)}});
    }
    // Handled: the page neither scrolls, zooms nor makes mouse events out of the touch.
    return EM_TRUE;
}

int WebPlatform::OnMouse(int type, const EmscriptenMouseEvent* e, void* self)
{
    auto* p = static_cast<WebPlatform*>(self);
    // Presses and releases of buttons other than the main one are left to the browser; moves pass
    // whatever this field says.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    // clientX counts from the viewport: 250 with the canvas's left edge at 200 gives 50. During a
    // drag outside the canvas the result may be negative or beyond its size.
    const float x = static_cast<float>(e->clientX - velkoris_canvas_left(p->def.canvas.c_str()));
    const float y = static_cast<float>(e->clientY - velkoris_canvas_top(p->def.canvas.c_str()));
    PageEvent::Kind kind = PageEvent::Kind::MouseMoved;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        kind = PageEvent::Kind::MouseDown;
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        kind = PageEvent::Kind::MouseUp;
    if (kind != PageEvent::Kind::MouseMoved)
        velkoris_audio_unlock();
    p->queue.push_back({.kind = kind, .css = {x, y}});
    // Only the press is consumed; moves and releases are heard on the whole window, and the rest
    // of the page may need them.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

int WebPlatform::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self)
{
    auto* p = static_cast<WebPlatform*>(self);
    // Auto-repeat is dropped, so a held key reaches the engine as a single press.
    if (e->repeat)
        return EM_FALSE;
    velkoris_audio_unlock();
    const Key key = WebInput::MapKey(e->code);
    if (key == Key::Unknown)
        return EM_FALSE; // the browser's own keys (reload, zoom) keep working
    p->queue.push_back(
        {.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Kind::KeyDown : PageEvent::Kind::KeyUp,
         .key = key});
    return EM_TRUE;
}

int WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self)
{
    // Hidden tabs get no animation frames, so the pause (silence, the game's own pause and save) starts
    // here, not in the next frame.
    auto* p = static_cast<WebPlatform*>(self);
    p->hidden = e->hidden != 0;
    velkoris_audio_suspend(p->hidden ? 1 : 0);
    p->FollowPause();
    return EM_FALSE;
}

int WebPlatform::OnBlur(int, const EmscriptenFocusEvent*, void* self)
{
    // Queued, not applied at once, so that it takes effect after the presses that came before it.
    static_cast<WebPlatform*>(self)->queue.push_back({.kind = PageEvent::Kind::Blur});
    return EM_FALSE;
}

int WebPlatform::OnContext(int type, const void*, void* self)
{
    auto* p = static_cast<WebPlatform*>(self);
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST)
    {
        p->contextLost = true;
        if (p->renderer)
            p->renderer->Abandon(); // its GL names died with the context
    }
    else
    {
        p->contextLost = false;
        p->rebuildRenderer = true;
    }
    p->FollowPause();
    return EM_TRUE; // lost: ask the browser to restore it
}

// Runs at Install and at each poll, so a resized canvas is known before that poll's positions are
// converted.
void WebPlatform::UpdateSizes(Engine& engine)
{
    // The page sizes the canvas's backing store to its CSS box times the device pixel ratio.
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(def.canvas.c_str(), &w, &h);
    drawableWidth = std::max(1, w);
    drawableHeight = std::max(1, h);
    // The zeros remain if the query fails; SetSizes then uses the drawable size and the dpi
    // becomes 96. Otherwise 1200 drawable pixels over 400 CSS pixels give 288 dpi.
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(def.canvas.c_str(), &cssWidth, &cssHeight);
    input.SetSizes(drawableWidth, drawableHeight, cssWidth, cssHeight);
    engine.screen.width = drawableWidth;
    engine.screen.height = drawableHeight;
    // A CSS pixel is 1/96 inch by definition.
    engine.screen.dpi = cssWidth > 0.0 ? static_cast<float>(96.0 * drawableWidth / cssWidth) : 96.0f;
}

// Returns whether the alert used up the event. While one stands that is so for each kind but Blur,
// even for those it ignores, so the game does not react behind it. Blur goes on to release held
// input.
bool WebPlatform::ApplyToAlert(const PageEvent& e)
{
    const AlertDef* alert = services->StandingAlert();
    if (!alert)
        return false;
    const AlertPanel::Layout layout = AlertPanel::LayoutFor(drawableWidth, drawableHeight);
    WebServices::Button answer = WebServices::Button::Neutral;
    switch (e.kind)
    {
    case PageEvent::Kind::TouchBegan:
    case PageEvent::Kind::MouseDown:
        alertPanel.Press(layout, input.ToScreen(e.css));
        break;
    case PageEvent::Kind::TouchEnded:
    case PageEvent::Kind::MouseUp:
        if (alertPanel.Release(layout, input.ToScreen(e.css), answer))
            services->Answer(answer);
        break;
    case PageEvent::Kind::KeyDown:
        if (e.key == Key::Return)
            services->Answer(WebServices::Button::Positive);
        else if (e.key == Key::Escape)
            services->Answer(WebServices::Button::Neutral);
        break;
    default:
        break;
    }
    return e.kind != PageEvent::Kind::Blur;
}

void WebPlatform::Apply(Engine& engine, const PageEvent& e)
{
    if (ApplyToAlert(e))
        return;
    // Reached when no alert stands or on a blur; in both cases a half-made press must not carry
    // over to a later alert.
    alertPanel.Reset();
    Input& in = engine.input;
    switch (e.kind)
    {
    case PageEvent::Kind::TouchBegan:
        input.TouchBegan(in, e.id, e.css);
        break;
    case PageEvent::Kind::TouchMoved:
        input.TouchMoved(in, e.id, e.css);
        break;
    case PageEvent::Kind::TouchEnded:
        input.TouchEnded(in, e.id, e.css);
        break;
    case PageEvent::Kind::MouseDown:
        input.MouseDown(in, e.css);
        break;
    case PageEvent::Kind::MouseMoved:
        input.MouseMoved(in, e.css);
        break;
    case PageEvent::Kind::MouseUp:
        input.MouseUp(in, e.css);
        break;
    case PageEvent::Kind::KeyDown:
        in.PressKey(e.key);
        break;
    case PageEvent::Kind::KeyUp:
        in.ReleaseKey(e.key);
        break;
    case PageEvent::Kind::Blur:
        input.ReleaseAll(in);
        break;
    }
}

void WebPlatform::PollEvents(Engine& engine)
{
    UpdateSizes(engine);
    std::vector<PageEvent> now;
    // Swapped out first, so the loop walks a list that nothing else changes; events queued
    // meanwhile wait for the next poll.
    now.swap(queue);
    for (const PageEvent& e : now)
        Apply(engine, e);
}

double WebPlatform::FrameSeconds()
{
    const double now = emscripten_get_now() / 1000.0;
    frameStart = now;
    if (firstFrame)
    {
        firstFrame = false;
        lastFrame = now;
        return 1.0 / 60.0;
    }
    const double seconds = now - lastFrame;
    lastFrame = now;
    return seconds;
}

bool WebPlatform::CanRender() const
{
    return renderer != nullptr && !contextLost && !hidden;
}

void WebPlatform::Render(Engine& engine)
{
    if (!CanRender())
        return;
    if (rebuildRenderer)
    {
        rebuildRenderer = false;
        emscripten_webgl_make_context_current(context);
        EnableParallelCompile(); // a restored context starts with no extension on
        std::string why;
        if (!renderer->Init(&why))
            Log::Error("render", "the restored WebGL context cannot be used: " + why);
    }
    if (!scaleStarted)
    {
        renderScale.StartFor(static_cast<double>(drawableWidth) * drawableHeight, 720.0 * 1280.0);
        renderScale.SetBudget(1.0 / 60.0);
        scaleStarted = true;
    }
    renderer->SetSceneScale(renderScale.Scale());
    renderer->AllowMultisampling(renderScale.Multisampling());
    renderer->AllowFineShadows(renderScale.FineShadows());
    const AlertDef* alert = services->StandingAlert();
    if (alert)
        renderer->Invalidate(); // drawn over: the canvas must hold this frame's picture under it
    renderer->Render(engine, drawableWidth, drawableHeight);
    if (alert)
    {
        renderer->BeginOverlay();
        alertPanel.Draw(*renderer, *alert, drawableWidth, drawableHeight);
        renderer->EndOverlay();
    }
    renderer->Present(drawableWidth, drawableHeight);
}

void WebPlatform::EndFrame(Engine&)
{
    if (scaleStarted)
        renderScale.Add(emscripten_get_now() / 1000.0 - frameStart);
    SyncSaves();
}

// Folds inode, size and time in milliseconds into one number that is only compared for equality.
// -1 stands for no file, so the first save changes the stamp and is synced.
long long WebPlatform::SaveStamp() const
{
    // The save file is replaced by a rename, so a new inode, size or time means a new save.
    struct stat st;
    const std::string file = def.dataPath + "/data.dat";
    if (stat(file.c_str(), &st) != 0)
        return -1;
    return (static_cast<long long>(st.st_ino) << 40) ^ (static_cast<long long>(st.st_size) << 20) ^
           static_cast<long long>(st.st_mtim.tv_sec * 1000 + st.st_mtim.tv_nsec / 1000000);
}

namespace {
std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        uint8_t chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::vector<uint8_t> StoredSave(int index)
{
    std::vector<uint8_t> bytes(4096);
    int size = velkoris_storage_stored(index, bytes.data(), static_cast<int>(bytes.size()));
    if (size > static_cast<int>(bytes.size()))
    {
        bytes.resize(static_cast<size_t>(size));
        size = velkoris_storage_stored(index, bytes.data(), size);
    }
    bytes.resize(static_cast<size_t>(std::max(0, size)));
    return bytes;
}
} // namespace

void WebPlatform::SyncSaves()
{
    const long long stamp = SaveStamp();
    if (stamp == saveStamp || stamp == -1)
        return;
    const std::string file = def.dataPath + "/data.dat";
    std::vector<uint8_t> bytes = ReadWhole(file);
    if (def.holdSave)
    {
        // Another tab may have stored more progress since this one read it, and the newest copy need not
        // hold the most: the save is held against every copy known.
        const std::vector<uint8_t> written = bytes;
        for (int i = 0;; ++i)
        {
            const std::vector<uint8_t> stored = StoredSave(i);
            if (stored.empty())
                break;
            std::vector<uint8_t> held = def.holdSave(bytes, stored);
            if (!held.empty())
                bytes = std::move(held);
        }
        if (bytes != written && !WriteWhole(file, bytes))
            Log::Warning("save", "could not rewrite " + file + " with the progress of another tab");
    }
    saveStamp = SaveStamp();
    velkoris_storage_save(bytes.data(), static_cast<int>(bytes.size()));
}

// Tells the page's state at this moment, while `pausedNow` tells what the engine has been told;
// WaitWhilePaused brings the two together.
bool WebPlatform::Paused() const
{
    return hidden || contextLost;
}

void WebPlatform::EnterPause(Engine& engine)
{
    pausedNow = true;
    alertPanel.Reset();
    input.ReleaseAll(engine.input);
    engine.GetSystem<AudioSystem>().PauseAll();
    engine.applicationPause.Invoke(true);
    SyncSaves(); // what the pause saved must reach the page's storage before the tab may be closed
}

// Input released by EnterPause is not pressed again: since repeats are dropped, a key still down
// must be let go and pressed anew.
void WebPlatform::LeavePause(Engine& engine)
{
    pausedNow = false;
    queue.clear(); // presses made while away are dropped
    engine.GetSystem<AudioSystem>().ResumeAll();
    engine.applicationPause.Invoke(false);
    firstFrame = true; // the time away is not game time
}

void WebPlatform::FollowPause()
{
    // Every way into the pause (a hidden tab, a lost context, both) and out of it is one pair of calls,
    // whichever event comes first and however often: the audio system, the game's pause and the frame
    // clock always come back.
    if (!installed)
        return;
    if (Paused() && !pausedNow)
        EnterPause(*installed);
    else if (!Paused() && pausedNow)
        LeavePause(*installed);
}

void WebPlatform::WaitWhilePaused(Engine&)
{
    queue.clear();
    FollowPause();
}

} // namespace engine
