#pragma once

namespace engine {

class StateHasher;

/// An engine module that takes part in the frame (physics, animation, particles, followers, audio).
/// Made on first use by Engine::GetSystem<T>(); within a phase systems run by Order(), then by creation.
class System
{
public:
    virtual ~System() = default;
    virtual int Order() const { return 0; }      ///< lower runs first within a phase
    virtual void FixedStep(float /*seconds*/) {} ///< frame phase 3, after the fixed-update hooks
    virtual void AfterFixedStep() {}             ///< frame phase 3, after every system's FixedStep: contacts
    virtual void Animate() {}                    ///< frame phase 5, after the late-update hooks
    virtual void BeforeSceneChange() {}          ///< the loaded scene is about to be replaced
    virtual void HashState(StateHasher& /*hash*/) const {}
};

} // namespace engine
