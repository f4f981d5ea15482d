/*
 * Plays a short headless session and compares state hashes: the same seed and input must agree,
 * and a change to either must show. Wanderer turns random draws and held pointer positions into
 * component state, and Play runs four of them before returning the hash.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
// Moves towards the pointer and picks random values: a small stand-in for game logic.
struct Wanderer : engine::Component
{
    int chosen = 0;
    void OnUpdate() override
    {
        engine::Engine& e = GetEngine();
        GetTransform().localPosition += e.random.InsideUnitSphere() * GetTime().deltaTime;
        // The shift is added each frame the pointer is held: an x of 400 moves the object by 0.4.
        if (GetInput().PointerHeld())
            GetTransform().localPosition.x += GetInput().PointerPosition().x * 0.001f;
        chosen = e.random.Range(0, 4);
    }
    void HashState(engine::StateHasher& h) const override { h.Add(chosen); }
};

uint64_t Play(uint64_t seed, bool press)
{
    engine::HeadlessEngine h({.seed = seed});
    for (int i = 0; i < 4; ++i)
        h.ActiveScene().Create("w" + std::to_string(i)).Add<Wanderer>();
    h.RunFrames(30);
    if (press)
        h.Drag({100, 100}, {400, 300}, 20);
    h.RunFrames(30);
    return h.StateHash();
}
} // namespace

TEST(Determinism, SameSeedAndInputGiveTheSameHash)
{
    EXPECT_EQ(Play(7, true), Play(7, true));
    EXPECT_NE(Play(7, true), Play(8, true)) << "the seed reaches the state";
    EXPECT_NE(Play(7, true), Play(7, false)) << "the input reaches the state";
}
