#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Thrown when code follows a reference whose target is gone; the engine catches it at the hook boundary.
struct MissingReference : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// A MissingReference already logged where it was met (engine::Must): the hook boundary ends the hook
/// without logging it again.
struct ReportedMissing : MissingReference
{
    using MissingReference::MissingReference;
};

/// Liveness of a scene object or component: expires the moment the target is destroyed.
using LifeToken = std::shared_ptr<int>;

/// A reference that may outlive its target: objects can be destroyed at the end of any frame.
/// It watches the target's life token, so a destroyed target reads as missing, never as garbage.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : ptr(&target), life(target.Life()) {} // implicit: `draw = road.Add<DrawScript>();`
    Ref(T* target) : ptr(target)
    {
        if (target)
            life = target->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), life(other.Token())
    {
    }

    /// nullptr when missing: "is it still there?"
    T* Get() const { return life.expired() ? nullptr : ptr; }
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }
    const std::weak_ptr<int>& Token() const { return life; }

private:
    T* Checked() const
    {
        T* p = Get();
        if (!p)
            throw MissingReference(ptr ? "the referenced object has been destroyed" : "reference not set");
        return p;
    }
    T* ptr = nullptr;
    std::weak_ptr<int> life;
};

} // namespace engine
