/*
 * Passes an object's requests on to its scene, which holds the lists and flags they affect.
 * Activation, keeping and attaching go through Scene's private methods, while the free Destroy
 * functions find the scene from the object or component they are given.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name, uint64_t id)
    : name(std::move(name)), scene(scene), id(id)
{
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int newLayer)
{
    ENGINE_ASSERT(newLayer >= 0 && newLayer < 32, "SetLayer: layers are 0 to 31 (" + name + ")");
    layer = newLayer;
}

void SceneObject::SetActive(bool active)
{
    scene.SetActive(*this, active);
}

void SceneObject::DontDestroyOnLoad()
{
    scene.Keep(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    // Add<T> reaches the scene through here because its header only forward-declares Scene.
    scene.AttachComponent(*this, std::move(component));
}

void Destroy(SceneObject& object)
{
    object.GetScene().Destroy(object);
}

void Destroy(Component& component)
{
    component.Object().GetScene().Destroy(component);
}

} // namespace engine
