/*
 * Assigns the start values one by one, so a new static that outlives an engine needs its own line
 * here.
 */
#include "game/shell/ResetProcessStatics.h"

#include "game/shell/CanvasChecker.h"
#include "game/shell/Fade.h"
#include "game/shell/GameScript.h"
#include "game/shell/Initialize.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LoadScript.h"
#include "game/shell/PauseScript.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/shell/Settings.h"
#include "game/shell/StageScript.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"

namespace StandardAssets {

void ResetProcessStatics()
{
    Values::privacyPolicyAccepted = false;
    Values::currentLevel = 0;
    Values::soundOn = true;
    Values::hapticOn = true;
    Values::firstStart = true;
    Values::hapticAvailable = false;
    Values::levelCompleted.reset();
    Values::fillBar = 0.0f;

    SA::Hide::isGame = false;
    // A start level still waiting for Load would replace the level counter of the next engine's
    // save.
    SA::Hide::startLevel.reset();
    // Any text left here would keep the next engine from saving.
    SaveFile::savingOff.clear();
    // Lets the next start-up component take over and load the save file again.
    Initialize::scriptExists = false;
    Initialize::hapticReady = true;
    LoadScript::maxOperation = 0;
    LoadScript::loadProgress = 0.0f;

    GameScript::scr = nullptr;
    StaticObjects::scr = nullptr;
    CanvasChecker::scr = nullptr;
    Fade::scr = nullptr;
    StageScript::scr = nullptr;
    LevelFillBar::fillBar = nullptr;
    // If a pause still holds, this also restores the current engine's time scale and releases its
    // voices.
    PauseScript::ResetStatics();
    PauseScript::scr = nullptr;

    Settings::drawDistance = 1.0f;
    Settings::carSpeed = 10;
    Settings::carModels = 0;
    Settings::sens = 0.04f;
    Settings::env = 0;
    Settings::maxLeftRight = 9;
}

} // namespace StandardAssets
