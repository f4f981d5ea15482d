/*
 * Steps particle effects in a headless engine, by whole frames or by hand with Simulate(), and
 * checks counts, ages and positions. An effect is set up through a ParticleSystemDef and gets its
 * particles from a rate, from bursts at times within a cycle, or straight from Emit(). A step ages
 * the particles there are before new ones join at age zero, which the exact counts rely on.
 * Playing, emitting and having live particles are separate states, and several tests tell them
 * apart.
 */
#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

#include "engine/headless/HeadlessEngine.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"

using engine::ParticleSystem;
using engine::ParticleSystemDef;

namespace {

// Still particles from the centre, so counts and positions are exact; tests step the effect themselves
// with Simulate() unless they run frames.
ParticleSystemDef Still(float lifetime)
{
    ParticleSystemDef def;
    def.main.startLifetime = lifetime;
    def.main.startSpeed = 0.0f;
    def.main.playOnAwake = false;
    def.emission.rateOverTime = 0.0f;
    def.shape.enabled = false;
    return def;
}

class ParticleFixture : public ::testing::Test
{
protected:
    engine::HeadlessEngine headless;
    // Bound to an object inside headless, so it has to be declared after it: members are built in
    // the order they stand.
    engine::SceneObject& obj = headless.ActiveScene().Create("Effect");

    ParticleSystem& Add(const ParticleSystemDef& def) { return obj.Add<ParticleSystem>(def); }
};

TEST_F(ParticleFixture, EmitsByRateAndDiesByLifetime)
{
    // 0.26 s is 15.6 frames, well between two whole frames, so rounding cannot shift a death by a
    // frame.
    ParticleSystemDef def = Still(0.26f);
    def.emission.rateOverTime = 60.0f; // one a frame
    def.main.playOnAwake = true;
    ParticleSystem& ps = Add(def);
    EXPECT_TRUE(ps.IsPlaying());

    headless.RunFrames(60);
    // Born one a frame, living 0.26 s: ages 0 to 15 frames are alive.
    EXPECT_EQ(ps.ParticleCount(), 16);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    // The youngest particle is at age zero when emission stops: after 15 frames it is 0.25 s old
    // and alive, after 16 it is past 0.26 s.
    headless.RunFrames(15);
    EXPECT_EQ(ps.ParticleCount(), 1) << "stopping ends emission, not the particles' lives";
    headless.RunFrames(1);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, ParticleDiesWhenItsAgeReachesItsLifetime)
{
    // Quarters and eighths add up exactly in a float, so the age is exactly 0.5 after the third
    // step and the test can tell reaching the lifetime from passing it.
    ParticleSystem& ps = Add(Still(0.5f));
    ps.Emit(1);
    ps.Simulate(0.25f);
    ps.Simulate(0.125f);
    EXPECT_EQ(ps.ParticleCount(), 1);
    ps.Simulate(0.125f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleFixture, BurstsFireOncePerCycle)
{
    ParticleSystemDef def = Still(100.0f);
    def.main.duration = 1.0f;
    def.emission.bursts = {{.time = 0.0f, .count = 5}, {.time = 0.5f, .count = 3}};
    struct Step
    {
        const char* what;
        float seconds;
        int want;
    };
    // The clock stands at 0.25, 0.75, 1.25 and 1.45 after the steps. The last two lie 0.25 and
    // 0.45 into the second cycle, past its burst at 0 but short of the one at 0.5.
    const Step steps[] = {
        {"the burst at 0 fires on the first step", 0.25f, 5},
        {"the burst at 0.5", 0.5f, 8},
        {"the next cycle's burst at 0", 0.5f, 13},
        {"nothing new within the cycle", 0.2f, 13},
    };
    ParticleSystem& ps = Add(def);
    ps.Play();
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        ps.Simulate(s.seconds);
        EXPECT_EQ(ps.ParticleCount(), s.want);
    }
}

TEST_F(ParticleFixture, OneCycleEffectEndsAfterItsLastParticle)
{
    ParticleSystemDef def = Still(0.5f);
    def.main.duration = 0.25f;
    def.main.looping = false;
    def.emission.bursts = {{.time = 0.0f, .count = 4}};
    ParticleSystem& ps = Add(def);
    ps.Play();
    // This step runs past the cycle's 0.25 s, so emission ends within it, yet the burst has fired
    // and its four particles keep the effect playing.
    ps.Simulate(0.3f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "its particles still fly";
    ps.Simulate(0.3f);
    EXPECT_TRUE(ps.IsPlaying());
    ps.Simulate(0.3f); // born at the end of the first step: 0.6 s old now
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());

    ps.Play(); // a hit effect played again bursts again
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 4);
}

TEST_F(ParticleFixture, PlayWhileEmittingGoesOnAndAfterStopRestarts)
{
    ParticleSystemDef def = Still(100.0f);
    def.main.duration = 10.0f;
    def.emission.bursts = {{.time = 0.0f, .count = 2}};
    ParticleSystem& ps = Add(def);
    ps.Play();
    ps.Simulate(1.0f);
    ps.Play(); // the drawing effect is played on every road point
    ps.Simulate(1.0f);
    EXPECT_FLOAT_EQ(ps.CycleTime(), 2.0f);
    EXPECT_EQ(ps.ParticleCount(), 2);

    // Stop() leaves the two particles alive and makes the next Play() begin a new cycle, whose
    // burst adds two more. The Play() in mid-cycle above neither turned the clock back nor fired
    // the burst again.
    ps.Stop();
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 4);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleFixture, SizeAndColourFollowTheLife)
{
    ParticleSystemDef def = Still(1.0f);
    def.main.startSize = 2.0f;
    def.main.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    def.sizeOverLifetime = {.enabled = true, .size = engine::FloatCurve::Linear(1.0f, 0.0f)};
    def.colorOverLifetime = {
        .enabled = true, .color = engine::Gradient::Blend(engine::Color::White(), engine::Color::Clear())};
    ParticleSystem& ps = Add(def);
    ps.Emit(1);
    ps.Simulate(0.25f);
    // A quarter through its life the curve and the gradient both stand at 0.75, and they multiply
    // the start values: size 2 becomes 1.5 and green 0.5 becomes 0.375.
    const engine::Particle& p = ps.Particles()[0];
    EXPECT_FLOAT_EQ(p.size, 1.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f * 0.75f);
    EXPECT_FLOAT_EQ(p.color.a, 0.75f);
}

TEST_F(ParticleFixture, WorldParticlesStayBehindLocalOnesFollow)
{
    struct Case
    {
        const char* what;
        engine::SimulationSpace space;
        float wantX;
    };
    const Case cases[] = {
        {"world: where it was born", engine::SimulationSpace::World, 0.0f},
        {"local: moves with the object", engine::SimulationSpace::Local, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        obj.transform.localPosition = {0, 0, 0};
        ParticleSystemDef def = Still(5.0f);
        def.main.simulationSpace = c.space;
        ParticleSystem& ps = Add(def);
        ps.Emit(1);
        // Moved after the birth, so the two spaces part; position is read in world terms in both
        // cases.
        obj.transform.localPosition = {10, 0, 0};
        ps.Simulate(0.1f);
        EXPECT_FLOAT_EQ(ps.Particles()[0].position.x, c.wantX);
        engine::Destroy(ps);
        headless.RunFrames(1);
    }
}

TEST_F(ParticleFixture, ShapesAimAlongTheObject)
{
    obj.transform.localRotation = engine::Transform::Euler({0.0f, 90.0f, 0.0f}); // +z turned to +x
    ParticleSystemDef def = Still(5.0f);
    def.main.startSpeed = 2.0f;
    def.main.simulationSpace = engine::SimulationSpace::World;
    // With no radius and no angle the cone is a single ray, so the velocity is the speed 2 along
    // the object's turned axis.
    def.shape = {.enabled = true, .shape = engine::EmitterShape::Cone, .radius = 0.0f, .angle = 0.0f};
    ParticleSystem& cone = Add(def);
    cone.Emit(3);
    for (const engine::Particle& p : cone.Particles())
    {
        EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
    }

    def.shape = {.enabled = true, .shape = engine::EmitterShape::Sphere, .radius = 0.5f};
    ParticleSystem& sphere = Add(def);
    sphere.Emit(50);
    for (const engine::Particle& p : sphere.Particles())
    {
        EXPECT_LE(glm::length(p.simPosition), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        if (glm::length(p.simPosition) > 1e-3f)
        {
            EXPECT_GT(glm::dot(p.velocity, p.simPosition), 0.0f) << "outwards";
        }
    }
}

TEST_F(ParticleFixture, MaxParticlesCapsEmission)
{
    ParticleSystemDef def = Still(100.0f);
    def.main.maxParticles = 7;
    ParticleSystem& ps = Add(def);
    ps.Emit(5);
    // Of these five only two fit under the cap of 7; the rest are not born.
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 7);
}

TEST_F(ParticleFixture, PlayReachesChildEffectsAndHidingClears)
{
    ParticleSystemDef def = Still(100.0f);
    def.emission.rateOverTime = 60.0f;
    ParticleSystem& parent = Add(def);
    engine::SceneObject& child = headless.ActiveScene().Create("Sparks", obj);
    ParticleSystem& sparks = child.Add<ParticleSystem>(def);
    parent.Play();
    EXPECT_TRUE(sparks.IsPlaying());
    headless.RunFrames(10);
    EXPECT_GT(sparks.ParticleCount(), 0);

    // Hiding the parent empties the child's effect and takes both out of the simulation, but the
    // child still counts as playing, as the last check needs.
    obj.SetActive(false);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_TRUE(headless.GetEngine().GetSystem<engine::ParticleSimulation>().Effects().empty());
    parent.Stop(false);
    EXPECT_TRUE(sparks.IsPlaying()) << "without children only the effect itself stops";
}

TEST(ParticleDeterminism, SameSeedSameParticlesAndTheGameRandomIsUntouched)
{
    auto run = [](bool withEffect) {
        engine::HeadlessEngine headless({.seed = 5});
        if (withEffect)
        {
            ParticleSystemDef def;
            // Ranges rather than fixed values, so that the effect has to draw random numbers.
            def.main.startSpeed = {1.0f, 3.0f};
            def.main.startLifetime = {0.5f, 1.5f};
            headless.ActiveScene().Create("Fire").Add<ParticleSystem>(def);
        }
        headless.RunFrames(90);
        // Taken after the frames: a single draw by the effect from the engine's random would
        // change this next value.
        return std::make_pair(headless.StateHash(), headless.GetEngine().random.Next());
    };
    EXPECT_EQ(run(true).first, run(true).first);
    EXPECT_EQ(run(true).second, run(false).second);
}

} // namespace

TEST_F(ParticleFixture, EmissionStepsEndForAnyCycleLengthAndStepSize)
{
    struct Case
    {
        const char* what;
        float duration;
        float step;
    };
    // Each case can stall a loop that walks from cycle to cycle: 1e7 - 1e-6 is 1e7 again in a
    // float, one step of 1 s spans a million cycles of 1e-6 s, comparisons with NaN are false, and
    // a cycle of length zero uses up no time.
    const Case cases[] = {
        {"a step below float resolution late in a long cycle", 1.0e7f, 1.0e-6f},
        {"a cycle far shorter than the step", 1.0e-6f, 1.0f},
        {"a broken duration", std::numeric_limits<float>::quiet_NaN(), 0.1f},
        {"no duration", 0.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleSystemDef def = Still(1.0f);
        def.main.duration = c.duration;
        def.main.looping = true;
        def.emission.rateOverTime = 10.0f;
        ParticleSystem& ps = Add(def);
        ps.Play();
        for (int i = 0; i < 100; ++i)
            ps.Simulate(c.step); // must return: an effect stuck here hangs the frame
        EXPECT_LE(ps.ParticleCount(), def.main.maxParticles);
        engine::Destroy(ps);
    }
}
