// Time of one long frame (60 fixed steps) of the physics world against the number of bodies.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// Dynamic bodies with Transforms; every tenth has a name that scales its step, as projectiles do.
std::vector<GameObject*> MakeBodies(int count) {
  Factory& factory = Factory::GetInstance();
  std::vector<GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    auto* object = dynamic_cast<GameObject*>(factory.Create("GameObject"));
    object->name = (i % 10 == 0 ? "CannonBall" : "Crate") + std::to_string(i);
    object->AddComponent(dynamic_cast<IComp*>(factory.Create("Transform")));
    auto* body = dynamic_cast<RigidBody*>(factory.Create("RigidBody"));
    body->m_state = RigidBodyState::Dynamic;
    body->m_velocity = {1.0f, 0.0f, 0.0f};
    object->AddComponent(body);
    objects.push_back(object);
  }
  return objects;
}

void BM_StepOneSecondFrame(benchmark::State& state) {
  static const bool registered = [] {
    Factory::GetInstance().RegisterTypes();
    return true;
  }();
  static_cast<void>(registered);
  const std::vector<GameObject*> objects = MakeBodies(static_cast<int>(state.range(0)));
  PhysicsWorld& world = PhysicsWorld::GetInstance();
  for (auto _ : state) world.Step(1.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 60);
  for (GameObject* object : objects) Factory::GetInstance().Destroy(object);
}
}  // namespace

BENCHMARK(BM_StepOneSecondFrame)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
