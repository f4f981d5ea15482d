#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "ContactLog.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

using Lines = std::vector<std::string>;

// A fresh headless engine (fixed 1/60 s frames, one physics step per frame) and a shared contact log.
struct PhysicsTestWorld
{
    Lines log; // before the engine: its objects write here while it shuts down
    engine::HeadlessEngine headless;

    engine::Scene& Scene() { return headless.ActiveScene(); }
    engine::PhysicsWorld& Physics() { return headless.GetEngine().GetSystem<engine::PhysicsWorld>(); }

    engine::SceneObject& Object(const char* name, glm::vec3 position, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject& o = Scene().Create(name, parent);
        o.transform.SetPosition(position);
        o.Add<ContactLog>(log);
        return o;
    }
    // A box with no rigid body: static, though code may move it.
    engine::SceneObject& StaticBox(const char* name, glm::vec3 position, glm::vec3 size, bool trigger)
    {
        engine::SceneObject& o = Object(name, position);
        o.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = size, .isTrigger = trigger});
        return o;
    }
    engine::SceneObject& KinematicSphere(const char* name, glm::vec3 position, float radius,
                                         bool trigger = false)
    {
        engine::SceneObject& o = Object(name, position);
        o.Add<engine::SphereCollider>(engine::SphereColliderDef{.radius = radius, .isTrigger = trigger});
        o.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic});
        return o;
    }
    // The log lines written by one receiver.
    Lines Of(const std::string& receiver) const
    {
        Lines out;
        for (const std::string& line : log)
            if (line.rfind(receiver + " ", 0) == 0)
                out.push_back(line);
        return out;
    }
};
