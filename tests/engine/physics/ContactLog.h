#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// Writes "receiver enter other", "receiver exit other" and "receiver hit other" lines, and keeps each
// Collision it was given (its pointers stay valid while the test's objects live).
class ContactLog : public engine::Component
{
public:
    explicit ContactLog(std::vector<std::string>& out) : log(out) {}
    std::vector<engine::Collision> hits;

protected:
    void OnTriggerEnter(engine::Collider& other) override { Note("enter", other.Object().name); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other.Object().name); }
    void OnCollision(const engine::Collision& hit) override
    {
        Note("hit", hit.collider->Object().name);
        hits.push_back(hit);
    }

private:
    void Note(const char* what, const std::string& other)
    {
        log.push_back(Object().name + " " + what + " " + other);
    }
    std::vector<std::string>& log;
};

// Moves its object by a fixed step every frame, the way game code or an animation would.
class Mover : public engine::Component
{
public:
    explicit Mover(glm::vec3 perFrame) : step(perFrame) {}
    glm::vec3 step;

protected:
    void OnUpdate() override { GetTransform().Translate(step); }
};
