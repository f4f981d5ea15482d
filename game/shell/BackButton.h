#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Escape on a desktop, the back button on a phone (both read as Key::Escape): back out of the game scene
/// one step at a time. On the settings screen it returns to the menu; on the menu it asks before quitting,
/// and quitting saves first. While a level runs it opens the pause panel (PauseScript), and on the panel it
/// plays on; on an end panel it does nothing, so a stray press never throws a race away.
class BackButton : public engine::Component
{
public:
    static constexpr const char* quitTitle = "VELKORIS";
    static constexpr const char* quitMessage = "Quit the game?";
    static constexpr const char* quitLabel = "QUIT";
    static constexpr const char* stayLabel = "PLAY ON";

    bool Asking() const { return asking; }

protected:
    void OnUpdate() override;

private:
    void AskToQuit();

    bool asking = false; // the quit question stands: a second press does not ask again
};

} // namespace StandardAssets
