#include "game/shell/SA.h"

#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/config/Config.h"
#include "game/shell/Data.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/Fade.h"
#include "game/shell/GameScript.h"
#include "game/config/HsvToRgb.h"
#include "game/shell/Initialize.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SaveFile.h"
#include "game/shell/StageScript.h"
#include "game/shell/Values.h"

#include <cmath>
#include <variant>

namespace StandardAssets {

namespace {
constexpr const char* tag = "SA";

// Empty when the platform has no data folder: then there is nothing to read and nowhere to save.
std::string SavePath()
{
    const std::string folder = engine::Engine::Current().App().PersistentDataPath();
    return folder.empty() ? std::string() : folder + Config::Settings::saveDataFileName;
}

Data CurrentData()
{
    Data data;
    data.privacyPolicyAccepted = Values::privacyPolicyAccepted;
    data.currentLevel = Values::currentLevel;
    data.soundOn = Values::soundOn;
    data.hapticOn = Values::hapticOn;
    data.firstStart = Values::firstStart;
    return data;
}

// The privacy dialog's two actions, made once and reused by every dialog.
void AcceptPrivacyPolicy()
{
    LoadScript::maxOperation -= 1;
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
}

void ShowTermsOfUse()
{
    SA::Hide::OpenPrivacyPolicy();
    SA::Hide::ShowPrivacyPolicy(); // still not accepted: the dialog comes back
    LoadScript::maxOperation -= 1;
}

const std::function<void()>& AcceptAction()
{
    static const std::function<void()> action = AcceptPrivacyPolicy;
    return action;
}

const std::function<void()>& TermsAction()
{
    static const std::function<void()> action = ShowTermsOfUse;
    return action;
}
} // namespace

// Level flow --------------------------------------------------------------------------------------------

void SA::StartGame()
{
    if (!GameScript::scr)
    {
        engine::Log::Warning(tag, "StartGame without a game-scene controller");
        return;
    }
    GameScript::scr->StartGame();
    Hide::CheckFirstStart();
    IsGame(true);
    engine::EventLog::Emit("level_start", {{"level", Values::currentLevel}});
}

void SA::End(bool levelWin, float delay)
{
    // A level ends once: a second report (another car reaching the end, a key held by a developer) would
    // count the same win twice.
    if (!Hide::isGame)
    {
        engine::Log::Debug(tag, "End ignored: no level is running");
        return;
    }
    IsGame(false);
    Values::levelCompleted = levelWin;
    engine::EventLog::Emit("level_end", {{"level", Values::currentLevel}, {"win", levelWin}});
    if (GameScript::scr)
        GameScript::scr->End(delay);
    else
        engine::Log::Warning(tag, "End without a game-scene controller");
    SendEvents(EventType::LevelFinish, Values::currentLevel);
}

void SA::LoadScene(int scene, std::function<void()> action)
{
    engine::Engine& e = engine::Engine::Current();
    if (scene == -1)
        scene = e.scenes.ActiveIndex();
    Fade* fade = Fade::scr;
    if (!fade)
    {
        // No fade in this scene: go on without the cover rather than not at all.
        engine::Log::Warning(tag, "LoadScene without a screen fade");
        if (action)
            action();
        else
            e.scenes.LoadScene(scene);
        return;
    }
    if (action)
    {
        fade->goEvent.RemoveAllListeners();
        fade->goEvent.AddListener(std::move(action));
    }
    else
        fade->goEvent.AddListener([scene] { engine::Engine::Current().scenes.LoadScene(scene); });
    fade->StartFade(false);
}

void SA::AddLevel()
{
    if (Values::currentLevel < 0 || Values::currentLevel >= Values::maxLevel)
        engine::Log::Warning(tag, "the level counter is at " + std::to_string(Values::currentLevel) +
                                      ", the end of its range 0.." + std::to_string(Values::maxLevel) +
                                      "; this win is not counted");
    else
        Values::currentLevel += 1;
    Hide::Save();
}

int32_t SA::GetLevel()
{
    return Values::currentLevel;
}

std::string SA::GetLevelText()
{
    return Config::GameSettings::EndPanel::levelName + " " + std::to_string(Values::currentLevel);
}

bool SA::IsGame()
{
    return Hide::isGame;
}

bool SA::IsGame(bool ready)
{
    Hide::isGame = ready;
    return Hide::isGame;
}

bool SA::isPlayMode()
{
    return true; // no editing tool runs this code
}

float SA::CameraScale()
{
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Screen screen = engine::Camera::CurrentScreen();
    const float aspect = camera ? camera->Aspect() : screen.Aspect();
    if (std::floor(aspect * 10.0f) / 10.0f <= 0.5f)
        return 720.0f / static_cast<float>(screen.width) * static_cast<float>(screen.height) / 1280.0f;
    return 1.0f;
}

void SA::SetFill(float fill)
{
    Values::fillBar = fill;
    if (LevelFillBar* bar = LevelFillBar::fillBar)
        bar->Object().SetActive(true);
}

void SA::Stages(int stagesCount)
{
    if (StageScript::scr)
        StageScript::scr->Initialize(stagesCount);
    else
        engine::Log::Warning(tag, "Stages without a stage display");
}

void SA::ActivateNextStage()
{
    if (StageScript::scr)
        StageScript::scr->ActivateNextStage();
    else
        engine::Log::Warning(tag, "ActivateNextStage without a stage display");
}

void SA::SendEvents(EventType eventType, int level)
{
    // The only receiver is the event log of --log-events; the switch warns when reports are off.
    if (!Config::Settings::logEvents)
    {
        engine::Log::Error(tag, "Events sind ausgeschaltet. In Config.Settings logEvents true setzen.");
        return;
    }
    engine::EventLog::Emit(
        "report",
        {{"type", eventType == EventType::LevelFinish ? "LevelFinish" : "FirstTimeStart"}, {"level", level}});
}

void SA::PlayHaptic(engine::HapticKind kind)
{
    if (!Values::hapticAvailable || !Values::hapticOn || !Initialize::hapticReady)
        return; // dropped, not queued
    engine::Engine::Current().App().PlayHaptic(kind);
    Initialize::hapticReady = false;
    const char* names[] = {"LightImpact", "MediumImpact", "Failure"};
    engine::EventLog::Emit("haptic", {{"kind", names[static_cast<int>(kind)]}});
}

engine::Color SA::GetColor(engine::Color color, float alpha)
{
    return color.WithAlpha(alpha);
}

engine::Color SA::GetColor(float h, float s, float v, float alpha)
{
    return HsvToRgb(h / 360.0f, s / 100.0f, v / 100.0f).WithAlpha(alpha / 100.0f);
}

// Hidden operations -------------------------------------------------------------------------------------

void SA::Hide::Save()
{
    const std::vector<uint8_t> bytes = DataSerializer::Serialize(CurrentData());

    if (!SaveFile::savingOff.empty())
        return; // the load or the start found the folder must not be written; it said so once
    if (SavePath().empty())
        return;
    // Written beside the file and renamed over it, so a crash or a full disk mid-save leaves the last good
    // file in place.
    std::string error;
    if (!SaveFile::Write(SavePath(), bytes, &error))
        engine::Log::Warning(tag, error + "; progress not saved");
}

void SA::Hide::SaveIfChanged()
{
    if (!Initialize::TookOver() || !SaveFile::savingOff.empty() || SavePath().empty())
        return; // nothing was loaded (the gallery), or nothing may be saved
    const SaveFile::ReadResult file = SaveFile::Read(SavePath());
    if (file.status == SaveFile::Status::Read)
    {
        const auto saved = DataSerializer::Deserialize(file.bytes);
        if (const Data* data = std::get_if<Data>(&saved); data && *data == CurrentData())
            return;
    }
    Save();
}

void SA::Hide::Load()
{
    LoadFile();
    if (startLevel)
    {
        if (*startLevel < 0 || *startLevel > Values::maxStartLevel)
            engine::Log::Warning(tag, "start level " + std::to_string(*startLevel) + " is outside 0.." +
                                          std::to_string(Values::maxStartLevel) + "; it is not used");
        else
            Values::currentLevel = *startLevel;
        startLevel.reset();
    }
}

void SA::Hide::LoadFile()
{
    const std::string path = SavePath();
    if (path.empty())
        return; // no data folder: fresh values, said once at the start
    SaveFile::ReadResult file = SaveFile::Read(path);
    switch (file.status)
    {
    case SaveFile::Status::Missing:
        return; // first run: Values keep their initial values
    case SaveFile::Status::NotAFile:
    case SaveFile::Status::Unreadable:
        // Whatever is there may still hold the player's progress, or cannot be replaced: keep it.
        SaveFile::savingOff = path + " " + file.problem;
        engine::Log::Warning(tag, SaveFile::savingOff +
                                      "; it is left as it is and the game plays on with fresh values, "
                                      "without saving");
        return;
    case SaveFile::Status::TooLarge:
        engine::Log::Warning(tag, path + " " + file.problem + "; starting from fresh values");
        return;
    case SaveFile::Status::Read:
        break;
    }
    auto result = DataSerializer::Deserialize(file.bytes);
    if (const std::string* problem = std::get_if<std::string>(&result))
    {
        // Nothing of a damaged file is taken; the start-up save replaces it with a good one.
        engine::Log::Warning(tag, path + ": not a save file (" + *problem + "); starting from fresh values");
        return;
    }
    const Data& data = std::get<Data>(result);
    Values::privacyPolicyAccepted = data.privacyPolicyAccepted;
    // The file holds any 32-bit number; the game counts levels from 0. A negative count cannot come from
    // a win: it starts again at 0, and the rest of the file is kept.
    if (data.currentLevel < 0)
    {
        engine::Log::Warning(tag, path + ": the level counter " + std::to_string(data.currentLevel) +
                                      " is negative; it starts again at 0, the other values are kept");
        Values::currentLevel = 0;
    }
    else
        Values::currentLevel = data.currentLevel;
    Values::soundOn = data.soundOn;
    Values::hapticOn = data.hapticOn;
    Values::firstStart = data.firstStart;
}

void SA::Hide::IsHapticAvailable()
{
    engine::AppServices& app = engine::Engine::Current().App();
    if (app.Platform() != engine::RuntimePlatform::Android)
        return; // iPhone and desktop: no pulses
    app.Vibrate();
    Values::hapticAvailable = true;
    SA::PlayHaptic(engine::HapticKind::LightImpact);
}

void SA::Hide::ShowPrivacyPolicy()
{
    if (!Config::MarketingSettings::showPrivacyPolicy || Values::privacyPolicyAccepted)
        return;
    LoadScript::maxOperation += 1; // held while the dialog stands
    engine::AlertDef alert;
    alert.title = Config::MarketingSettings::privacyPolicyTitle;
    alert.message = Config::MarketingSettings::privacyPolicyContent;
    alert.positiveLabel = Config::MarketingSettings::privacyPolicyPositive;
    alert.neutralLabel = Config::MarketingSettings::privacyPolicyNeutral;
    alert.onPositive = AcceptAction();
    alert.onNeutral = TermsAction();
    engine::Engine::Current().App().ShowAlert(std::move(alert));
}

void SA::Hide::OpenPrivacyPolicy()
{
    engine::Engine::Current().App().OpenURL(Config::MarketingSettings::privacyPolicyURL);
}

bool SA::Hide::CheckPrivacyPolicy()
{
    return Values::privacyPolicyAccepted;
}

void SA::Hide::CheckFirstStart()
{
    if (!Values::firstStart)
        return;
    SendEvents(EventType::FirstTimeStart, Values::currentLevel);
    Values::firstStart = false; // reaches the file with the next save
}

} // namespace StandardAssets
