/*
 * Pulses the emission of a marker's materials during the first level. OnStart gathers the
 * materials once, OnUpdate moves one shared glow level up or down and writes it to all of them,
 * and SetOFF blacks them out without touching that level or its direction.
 */
#include "game/race/LeuchtScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/Values.h"

namespace {
constexpr float glowTop = 0.5f;        // half grey
constexpr float glowPerSecond = 1.25f; // 0.4 s from black to the top
} // namespace

void LeuchtScript::OnStart()
{
    scr = this;
    mats.clear();
    engine::MeshRenderer* renderer = Object().Get<engine::MeshRenderer>();
    if (renderer == nullptr)
        return;
    // The renderer's own copies, so the pulse lights this marker alone and never a material it shares.
    for (size_t i = 0; i < renderer->materials.size(); ++i)
    {
        // An empty slot is left out, so SetEmission can use each entry without a null check.
        if (!renderer->materials.Shared()[i])
            continue;
        mats.push_back(renderer->materials[i]);
    }
}

void LeuchtScript::OnUpdate()
{
    if (!activ || StandardAssets::Values::currentLevel != 0)
        return;
    const float target = bl ? 0.0f : glowTop;
    const float step = glowPerSecond * GetTime().deltaTime;
    if (ins < target)
        ins = std::min(ins + step, target);
    else
        ins = std::max(ins - step, target);
    // Exact float comparison works because min and max clamp onto the target. With 0.1 s frames
    // the step is 0.125, so the top is reached in four updates.
    if (ins == target)
        bl = !bl;
    SetEmission(ins);
}

void LeuchtScript::SetOFF()
{
    activ = false;
    SetEmission(0.0f);
}

void LeuchtScript::SetEmission(float level)
{
    for (const std::shared_ptr<engine::Material>& m : mats)
        m->SetColor("_EmissionColor", engine::Color(level, level, level, 1.0f));
}
