#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {

class Component;

/// Reports that `asker` went without `what`, a piece of scene data its hook can do without: a warning
/// "<hook> on <object>: <what> is missing" the first time this component meets it in this hook, and
/// nothing the times after. The caller skips only what needed it; the hook goes on. (What a hook cannot
/// do without it follows through a Ref<T>: MissingReference ends the hook, Scene::CallHook logs it.)
void ReportMissing(const Component& asker, std::string_view what);

/// `target` when it is there; otherwise it is reported missing (ReportMissing) and this gives nullptr:
/// `if (FillScript* fill = engine::Need(*this, FillScript::scr, "FillScript")) fill->SetFill(length);`
template <class T> T* Need(const Component& asker, T* target, std::string_view what)
{
    if (!target)
        ReportMissing(asker, what);
    return target;
}

template <class T> T* Need(const Component& asker, const Ref<T>& target, std::string_view what)
{
    return Need(asker, target.Get(), what);
}

/// `*target` when it is there; otherwise it is reported missing (ReportMissing, once) and the hook ends
/// here with ReportedMissing, which the hook boundary does not log again. For what a hook cannot do
/// without: `GameManager& gm = engine::Must(*this, GameManager::scr, "GameManager::scr");`
template <class T> T& Must(const Component& asker, T* target, std::string_view what)
{
    if (!target)
    {
        ReportMissing(asker, what);
        throw ReportedMissing(std::string(what) + " is missing");
    }
    return *target;
}

} // namespace engine
