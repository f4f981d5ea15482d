#include "game/race/LeuchtScript.h"

#include "engine/core/Time.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/Values.h"

void LeuchtScript::OnStart()
{
    scr = this;
    if (engine::MeshRenderer* renderer = Object().Get<engine::MeshRenderer>())
    {
        // Copies, so the blink shows on this object alone.
        for (auto& m : renderer->materials)
            m = std::make_shared<engine::Material>(*m);
        mats = renderer->materials;
    }
}

void LeuchtScript::OnDestroy()
{
    if (scr == this)
        scr = nullptr;
}

void LeuchtScript::OnUpdate()
{
    if (!activ || StandardAssets::Values::currentLevel != 0)
        return;
    const float target = bl ? 0.0f : 0.5f;
    ins = engine::Mathf::MoveTowards(ins, target, 1.25f * GetTime().deltaTime);
    if (ins == target)
        bl = !bl;
    for (auto& m : mats)
        m->SetColor("_EmissionColor", engine::Color(ins, ins, ins, 1.0f));
}

void LeuchtScript::SetOFF()
{
    activ = false;
    for (auto& m : mats)
        m->SetColor("_EmissionColor", engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}
