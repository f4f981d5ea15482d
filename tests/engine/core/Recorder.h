/*
 * A component that logs its own hook calls to a list owned by the test and can run a test's
 * callback inside four of them. Each of those hooks writes its line first and then calls the
 * callback, so whatever the callback causes appears after it in the list.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// Writes "name.Hook" for each call, so a test compares the whole sequence at once.
class Recorder : public engine::Component
{
public:
    // Only a reference is kept, so the list must outlive the component, including hooks called
    // while the engine shuts down.
    explicit Recorder(std::vector<std::string>& out) : log(out) {}
    std::function<void()> onCreate; // lets a test act inside a hook
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onEnable;

protected:
    void OnCreate() override
    {
        Note("OnCreate");
        if (onCreate)
            onCreate();
    }
    void OnEnable() override
    {
        Note("OnEnable");
        if (onEnable)
            onEnable();
    }
    void OnStart() override
    {
        Note("OnStart");
        if (onStart)
            onStart();
    }
    void OnUpdate() override
    {
        Note("OnUpdate");
        if (onUpdate)
            onUpdate();
    }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnFixedUpdate() override { Note("OnFixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The name is read at each call, so renaming an object changes its later lines only.
    void Note(const char* hook) { log.push_back(Object().name + "." + hook); }
    std::vector<std::string>& log;
};
