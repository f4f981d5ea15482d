// Frame cost of the renderer's showcase scene at 720 x 1280 against an empty frame (clear and show)
// in the same window. glFinish before the clock stops, so the GPU's work counts.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/RenderShowcase.h"
#include "engine/sdl/SdlPlatform.h"

namespace {
struct Window
{
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> eng;
    bool Open(benchmark::State& state)
    {
        platform = std::make_unique<engine::SdlPlatform>(
            engine::SdlPlatformDef{.visible = false, .pace = false, .audio = false});
        std::string error;
        if (!platform->Open(&error))
        {
            state.SkipWithError(error.c_str());
            return false;
        }
        eng = std::make_unique<engine::Engine>(*platform);
        platform->Install(*eng);
        eng->screen.width = 720;
        eng->screen.height = 1280;
        return true;
    }
};

void BM_RenderEmptyFrame(benchmark::State& state)
{
    Window w;
    if (!w.Open(state))
        return;
    for (auto _ : state)
    {
        w.platform->Renderer().RenderEmpty(720, 1280);
        w.platform->Renderer().Present(720, 1280);
        glFinish();
    }
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_RenderShowcaseFrame(benchmark::State& state)
{
    Window w;
    if (!w.Open(state))
        return;
    engine::RenderShowcase::Build(w.eng->scene);
    for (auto _ : state)
    {
        w.platform->Renderer().Render(*w.eng, 720, 1280);
        w.platform->Renderer().Present(720, 1280);
        glFinish();
    }
}
BENCHMARK(BM_RenderShowcaseFrame)->Unit(benchmark::kMillisecond);
} // namespace
