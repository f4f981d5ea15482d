/*
 * Checks who gets called when listeners are removed, added during a call, or copied along with
 * their event. Each test records the calls and compares them in order.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

TEST(Event, RemovingRunTimeListenersKeepsThePersistentOnes)
{
    engine::Event<> e;
    std::vector<std::string> calls;
    e.AddPersistent([&] { calls.push_back("scene data"); });
    e.AddListener([&] { calls.push_back("run time 1"); });
    e.AddListener([&] { calls.push_back("run time 2"); });
    e.Invoke();
    // Only the persistent listener is left for the second Invoke, hence the single "scene data" at
    // the end.
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene data", "run time 1", "run time 2", "scene data"}));
    EXPECT_EQ(e.PersistentCount(), 1);
    EXPECT_EQ(e.RuntimeCount(), 0);
}

TEST(Event, ConnectionRemovesOnlyItsListenerAndListenersAddedDuringInvokeWait)
{
    engine::Event<int> e;
    std::vector<int> got;
    engine::Connection c = e.AddListener([&](int v) { got.push_back(v); });
    e.AddListener([&](int v) {
        got.push_back(v * 10);
        if (v == 1)
            e.AddListener([&](int w) { got.push_back(w * 100); });
    });
    // Gives 1 and 10. The listener added during this call is not run for it, so there is no 100;
    // the next Invoke gives 20 and 200, with the disconnected one missing.
    e.Invoke(1);
    c.Disconnect();
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20, 200}));
}

TEST(Event, ACopyHasItsOwnListeners)
{
    engine::Event<> a;
    int n = 0;
    a.AddListener([&] { ++n; });
    engine::Event<> b = a;
    // Emptying the copy must leave the original's listener in place, so n rises once, from a
    // alone.
    b.RemoveAllListeners();
    a.Invoke();
    b.Invoke();
    EXPECT_EQ(n, 1);
}
