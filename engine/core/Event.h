#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Removes a run-time listener when asked. Dropping it leaves the listener in place.
class Connection
{
public:
    Connection() = default;
    Connection(std::weak_ptr<void> list, std::function<void()> remove)
        : owner(std::move(list)), remover(std::move(remove))
    {
    }
    void Disconnect()
    {
        if (!owner.expired() && remover)
            remover();
        remover = nullptr;
    }

private:
    std::weak_ptr<void> owner; // the event's listener list; gone with the event
    std::function<void()> remover;
};

/// An event with two kinds of listeners: persistent ones from scene data, and run-time ones added by code.
/// RemoveAllListeners() removes only the run-time ones, as scene data must survive it.
template <class... Args> class Event
{
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : state(std::make_shared<State>(*other.state)) {} // a copy has its own list
    Event& operator=(const Event& other)
    {
        if (this != &other)
            state = std::make_shared<State>(*other.state);
        return *this;
    }

    /// A listener that belongs to the scene data; never removed by RemoveAllListeners().
    void AddPersistent(Listener listener) { Push(std::move(listener), true); }

    /// A listener added at run time.
    Connection AddListener(Listener listener)
    {
        const uint64_t id = Push(std::move(listener), false);
        std::weak_ptr<State> weak = state;
        return Connection(state, [weak, id] {
            if (auto s = weak.lock())
                s->Remove(id);
        });
    }

    /// Removes every run-time listener; the persistent ones stay.
    void RemoveAllListeners()
    {
        auto& l = state->listeners;
        l.erase(std::remove_if(l.begin(), l.end(), [](const Entry& e) { return !e.persistent; }), l.end());
    }

    /// Calls every listener, persistent ones first as they come from the scene data, then run-time ones
    /// in the order they were added. Listeners added or removed during the call take effect next time.
    void Invoke(Args... args) const
    {
        const std::vector<Entry> snapshot = state->listeners;
        for (const Entry& e : snapshot)
            if (e.persistent)
                e.fn(args...);
        for (const Entry& e : snapshot)
            if (!e.persistent)
                e.fn(args...);
    }

    int PersistentCount() const { return Count(true); }
    int RuntimeCount() const { return Count(false); }

private:
    struct Entry
    {
        uint64_t id;
        bool persistent;
        Listener fn;
    };
    struct State
    {
        std::vector<Entry> listeners;
        uint64_t nextId = 1;
        void Remove(uint64_t id)
        {
            listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                           [id](const Entry& e) { return e.id == id; }),
                            listeners.end());
        }
    };

    uint64_t Push(Listener fn, bool persistent)
    {
        const uint64_t id = state->nextId++;
        state->listeners.push_back(Entry{id, persistent, std::move(fn)});
        return id;
    }
    int Count(bool persistent) const
    {
        int n = 0;
        for (const Entry& e : state->listeners)
            n += e.persistent == persistent ? 1 : 0;
        return n;
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace engine
