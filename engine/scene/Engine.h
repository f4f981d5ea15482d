#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/AppServices.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/scene/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

struct EngineDef
{
    uint64_t seed = 1; ///< seed of the one random source
};

/// Everything one running game has: time, input, random numbers, the scene and its loader, the scheduler,
/// resources and the systems. One engine exists at a time; Engine::Current() reaches it.
class Engine
{
public:
    Engine(Platform& platform, EngineDef def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. Asserts when there is none ("no Engine constructed?").
    static Engine& Current();
    static bool HasCurrent();

    Platform& GetPlatform() const { return platform; }
    AppServices& App() const { return platform.Services(); }

    /// The system of type T, made on first use. T derives from System and is default-constructible.
    template <class T> T& GetSystem()
    {
        auto it = systemIndex.find(std::type_index(typeid(T)));
        if (it != systemIndex.end())
            return static_cast<T&>(*it->second);
        auto made = std::make_unique<T>();
        T& ref = *made;
        AddSystem(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    template <class T> T* FindSystem() const
    {
        auto it = systemIndex.find(std::type_index(typeid(T)));
        return it == systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<System*>& Systems() const { return systemOrder; }

    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested || platform.QuitRequested(); }

    /// Hash of the scene state: every object's name, flags and transform, the components' chosen
    /// values, the systems' state and the random source. Same seed and input, same hash.
    uint64_t StateHash() const;

    /// The app goes to the background or loses focus (true) and comes back (false); raised by the back
    /// end on the main thread, outside any frame. The game saves here: a phone may end a paused app.
    Event<bool> applicationPause;

    Time time;
    Input input;
    Screen screen;
    Random random;
    Scheduler scheduler{time};
    Scene scene{*this};
    SceneManager scenes{*this};
    Resources resources;
    double fixedAccumulator = 0.0; ///< s of scaled time not yet stepped

private:
    void AddSystem(std::type_index type, std::unique_ptr<System> system);

    Platform& platform;
    std::vector<std::unique_ptr<System>> systems;
    std::vector<System*> systemOrder;               // by Order(), then creation
    std::map<std::type_index, System*> systemIndex; // lookup only, never iterated for behaviour
    bool quitRequested = false;
};

} // namespace engine
