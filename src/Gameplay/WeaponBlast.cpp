/*
 * Builds a weapon's explosion by loading an archetype and adding the parts that let it deal damage
 * and make a sound. SpawnWeaponBlast puts each part through Add, which yields null when the
 * archetype already has one of that type, and the setup of that part is then skipped. The caller
 * gets the object back with its sound already started.
 */
#include "Gameplay/WeaponBlast.h"

#include "Audio/AudioSettings.h"
#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Gameplay/Explotion.h"
#include "Graphics/RenderSettings.h"
#include "Model/Model.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr const char* kSphereMesh = "data/meshes/sphere.obj";
constexpr float kBlastInverseMass = 100.0f;

// A new component of typeName on object; null (and reported) when the object already has one of its type.
template <typename T>
T* Add(GameObject& object, const char* typeName) {
  auto* component = dynamic_cast<T*>(Factory::GetInstance().Create(typeName));
  if (object.AddComponent(component)) return component;
  // The object refused the component, so it is still this function's to destroy.
  Factory::GetInstance().Destroy(component);
  Log::CoreWarn(std::string(WeaponBlast::kArchetype) + " holds a " + typeName +
                " of its own; the weapon's one is not added");
  return nullptr;
}
}  // namespace

GameObject* SpawnWeaponBlast(const WeaponBlast& blast, Space& space) {
  GameObject* object = space.CreateObject(WeaponBlast::kArchetype);
  if (Transform* transform = object->GetComponent<Transform>()) {
    transform->SetPosition(blast.position);
    // Adding no scale refits the updatable volumes to the new one.
    if (blast.scale) transform->scale = *blast.scale;
    transform->AddScale(glm::vec3(0.0f));
  }
  if (Model* model = Add<Model>(*object, "Model"))
    model->SetMesh(kSphereMesh, FilledSettings("invisible", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)));
  Add<CollisionListener>(*object, "CollisionListener");
  RigidBody* body = Add<RigidBody>(*object, "RigidBody");
  if (Explotion* explotion = Add<Explotion>(*object, "Explotion")) {
    explotion->m_damage = blast.damage;
    explotion->m_activeTime = blast.activeTime;
  }
  if (body) {
    // Runs before the inverse mass is written, so the value set here is the one that stands; 100
    // amounts to a mass of 0.01.
    body->Initialize();
    body->m_invMass = kBlastInverseMass;
  }
  // Has to follow the mesh setup above, since the box is fitted to the Model.
  object->AddAABBFromModel(GHOST);
  object->name = blast.name;
  if (SoundEmitter* emitter = Add<SoundEmitter>(*object, "SoundEmitter")) {
    // The sound's own string is also its key, by which the calls below find it.
    emitter->AddSound(blast.sound, blast.sound);
    emitter->SetVolume(blast.sound, AudioSettings::GetInstance().GetEffectsVolume());
    emitter->SetPaused(blast.sound, false);
    emitter->SetLooping(blast.sound, false);
    emitter->SetPositional(blast.sound, true);
    emitter->Play(blast.sound);
  }
  return object;
}
