// Time of one collision pass against the number of bodies, beside Bullet's DBVT broad phase with its narrow phase
// on the same shapes. A match-like scene (argument -1) is timed too: four ships, the 44 balls of four broadsides in
// flight between them, four mortar blasts and the sea. Ends with a table of the ratio ours / Bullet per size (the
// median of the repetitions, e.g. --benchmark_repetitions=5) and the growth exponent of each.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Physics/AABB.h"
#include "Physics/AABBVolume.h"
#include "Physics/CollisionSystem.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Physics/SphereVolume.h"

namespace {
enum class Kind { Sphere, Box, OrientedBox, Polygon };

// One body of the scene, described once and built for both engines.
struct BodySpec {
  Kind kind;
  glm::vec3 position;
  glm::vec3 half;
  float yawDegrees;
  bool dynamic;
  CollisionGroup group;
  glm::vec3 velocity;
};

// The sea's water box: top at y = 0.
const glm::vec3 kWaterMin(-1000.0f, -100.0f, -1000.0f);
const glm::vec3 kWaterMax(1000.0f, 0.0f, 1000.0f);

// A mix of 40% spheres, 30% boxes, 20% oriented boxes and 10% cube polygons, four in five dynamic, spread so that
// the density stays about the same at every size and some bodies touch the sea.
std::vector<BodySpec> MakeScene(int count) {
  std::mt19937 random(static_cast<unsigned>(count));
  const float side = 3.0f * std::cbrt(static_cast<float>(count));
  std::uniform_real_distribution<float> across(-side * 0.5f, side * 0.5f);
  std::uniform_real_distribution<float> up(-1.0f, side * 0.25f);
  std::uniform_real_distribution<float> size(0.3f, 1.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<BodySpec> scene;
  for (int i = 0; i < count; ++i) {
    const float roll = unit(random);
    const Kind kind = roll < 0.4f ? Kind::Sphere : roll < 0.7f ? Kind::Box : roll < 0.9f ? Kind::OrientedBox
                                                                                         : Kind::Polygon;
    const float groupRoll = unit(random);
    const CollisionGroup group = groupRoll < 0.6f ? SOLID : groupRoll < 0.8f ? GHOST : FLOATER;
    const glm::vec3 position(across(random), up(random), across(random));
    const glm::vec3 half(size(random), size(random), size(random));
    scene.push_back({kind, position, half, unit(random) * 360.0f, i % 5 != 0, group,
                     glm::vec3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f) * 4.0f});
  }
  return scene;
}

// Four ships (hull boxes turned to their headings) in a square of 300, each having fired a broadside whose eleven
// balls fly in two rows toward the next ship, four mortar blasts (spheres of 35 centred 20 below the water, which
// never move) each reaching a ship, all over the sea.
std::vector<BodySpec> MakeMatchScene() {
  std::vector<BodySpec> scene;
  const glm::vec3 ships[] = {{-150, 0, -150}, {150, 0, -150}, {150, 0, 150}, {-150, 0, 150}};
  const float along[] = {12, 6, 2, -2, -6, -12, 12, 6, 2, -2, -12};
  for (int ship = 0; ship < 4; ++ship) {
    const glm::vec3 from = ships[ship];
    const glm::vec3 to = ships[(ship + 1) % 4];
    const glm::vec3 heading = glm::normalize(glm::vec3(-(to - from).z, 0.0f, (to - from).x));
    const float yaw = glm::degrees(std::atan2(-heading.z, heading.x));
    scene.push_back({Kind::OrientedBox, from + glm::vec3(0, 1.5f, 0), {16, 4.5f, 7}, yaw, true, SOLID, {}});
    // Half-way across, still well above the sea.
    const glm::vec3 middle = from + 0.5f * (to - from);
    for (int ball = 0; ball < 11; ++ball) {
      const glm::vec3 at = middle + along[ball] * heading + glm::vec3(0, ball < 6 ? 12.0f : 16.0f, 0);
      scene.push_back({Kind::Box, at, glm::vec3(0.5f), 0.0f, true, GHOST, glm::normalize(to - from) * 30.0f});
    }
    // The blast of a mortar ball that landed beside the next ship reaches its hull.
    scene.push_back({Kind::Sphere, to + glm::vec3(20, -20, 0), glm::vec3(35.0f), 0.0f, false, GHOST, {}});
  }
  return scene;
}

// The scene of a benchmark argument: a match for -1, else the mixed scene of that many bodies.
std::vector<BodySpec> SceneFor(long argument) {
  return argument < 0 ? MakeMatchScene() : MakeScene(static_cast<int>(argument));
}

std::vector<glm::vec3> CubeVertices() {
  return ConvexPolygon::BoxTriangles(AABB(glm::vec3(-1.0f), glm::vec3(1.0f)).GetCorners());
}

// --- Ours ------------------------------------------------------------------------------------------------------

std::vector<GameObject*> BuildOurs(const std::vector<BodySpec>& scene) {
  Factory& factory = Factory::GetInstance();
  std::vector<GameObject*> objects;
  for (const BodySpec& spec : scene) {
    auto* object = dynamic_cast<GameObject*>(factory.Create("GameObject"));
    auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
    transform->position = spec.position;
    object->AddComponent(transform);
    auto* body = dynamic_cast<RigidBody*>(factory.Create("RigidBody"));
    body->m_state = spec.dynamic ? RigidBodyState::Dynamic : RigidBodyState::Static;
    body->m_targetPosition = spec.position;
    body->m_lastVelocity = spec.velocity;
    object->AddComponent(body);
    std::shared_ptr<BoundingVolume> volume;
    switch (spec.kind) {
      case Kind::Sphere: volume = std::make_shared<SphereVolume>(glm::vec3(0.0f), spec.half.x); break;
      case Kind::Box: volume = std::make_shared<AABBVolume>(-spec.half, spec.half); break;
      case Kind::OrientedBox:
        volume = std::make_shared<OBBVolume>(AABB(-spec.half, spec.half), glm::vec3(0.0f, spec.yawDegrees, 0.0f));
        break;
      case Kind::Polygon: {
        auto polygon = std::make_shared<ConvexPolygonVolume>();
        polygon->SetMeshVertices(CubeVertices());
        polygon->SetHalfExtents(spec.half);
        volume = polygon;
        break;
      }
    }
    object->AddBoundingVolume(volume, spec.group, false);
    objects.push_back(object);
  }
  return objects;
}

// --- Bullet ----------------------------------------------------------------------------------------------------

// A collision world with Bullet's default configuration and DBVT broad phase, owning its objects and shapes.
struct BulletScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  void Add(std::unique_ptr<btCollisionShape> shape, const btTransform& placement, bool dynamic) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(placement);
    if (dynamic) {
      world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
      object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(object));
  }

  ~BulletScene() {
    for (auto& object : objects) world.removeCollisionObject(object.get());
  }
};

btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

void BuildBullet(const std::vector<BodySpec>& scene, BulletScene& bullet) {
  for (const BodySpec& spec : scene) {
    btTransform placement;
    placement.setIdentity();
    placement.setOrigin(ToBullet(spec.position));
    std::unique_ptr<btCollisionShape> shape;
    switch (spec.kind) {
      case Kind::Sphere: shape = std::make_unique<btSphereShape>(spec.half.x); break;
      case Kind::Box: shape = std::make_unique<btBoxShape>(ToBullet(spec.half)); break;
      case Kind::OrientedBox:
        shape = std::make_unique<btBoxShape>(ToBullet(spec.half));
        placement.setRotation(btQuaternion(btVector3(0, 1, 0), spec.yawDegrees * 0.017453292f));
        break;
      case Kind::Polygon: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& corner : AABB(-spec.half, spec.half).GetCorners()) hull->addPoint(ToBullet(corner), false);
        hull->recalcLocalAabb();
        shape = std::move(hull);
        break;
      }
    }
    bullet.Add(std::move(shape), placement, spec.dynamic);
  }
  btTransform water;
  water.setIdentity();
  water.setOrigin(ToBullet((kWaterMin + kWaterMax) * 0.5f));
  bullet.Add(std::make_unique<btBoxShape>(ToBullet((kWaterMax - kWaterMin) * 0.5f)), water, false);
}

// --- Timing ----------------------------------------------------------------------------------------------------

// Mean seconds per pass of each run of each engine, by body count, for the table printed at the end.
using RunTimes = std::map<long, std::vector<double>>;
RunTimes& OurTimes() {
  static RunTimes times;
  return times;
}
RunTimes& BulletTimes() {
  static RunTimes times;
  return times;
}

// The median of the runs (repetitions) of one size.
double Median(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  const size_t middle = runs.size() / 2;
  return runs.size() % 2 ? runs[middle] : 0.5 * (runs[middle - 1] + runs[middle]);
}

// The least-squares slope of log(time) against log(bodies): time grows about as bodies to this power.
double GrowthExponent(const std::vector<std::pair<double, double>>& bodiesAndTimes) {
  double meanX = 0.0, meanY = 0.0;
  for (const auto& [bodies, time] : bodiesAndTimes) {
    meanX += std::log(bodies);
    meanY += std::log(time);
  }
  meanX /= static_cast<double>(bodiesAndTimes.size());
  meanY /= static_cast<double>(bodiesAndTimes.size());
  double covariance = 0.0, variance = 0.0;
  for (const auto& [bodies, time] : bodiesAndTimes) {
    covariance += (std::log(bodies) - meanX) * (std::log(time) - meanY);
    variance += (std::log(bodies) - meanX) * (std::log(bodies) - meanX);
  }
  return covariance / variance;
}

// The ratio per size, ours beside Bullet (medians of the repetitions), then the growth exponent of each and of
// N log N over the same sizes.
void PrintSummary() {
  std::printf("\n%8s %12s %12s %12s\n", "bodies", "ours (ms)", "Bullet (ms)", "ours/Bullet");
  std::vector<std::pair<double, double>> ours, bullet, nLogN;
  double worst = 0.0;
  for (const auto& [count, runs] : OurTimes()) {
    const auto found = BulletTimes().find(count);
    if (found == BulletTimes().end()) continue;
    const double ourTime = Median(runs), bulletTime = Median(found->second);
    const std::string label = count < 0 ? "match" : std::to_string(count);
    std::printf("%8s %12.4f %12.4f %12.2f\n", label.c_str(), ourTime * 1e3, bulletTime * 1e3, ourTime / bulletTime);
    if (count <= 0) continue;
    worst = std::max(worst, ourTime / bulletTime);
    const double bodies = static_cast<double>(count);
    ours.emplace_back(bodies, ourTime);
    bullet.emplace_back(bodies, bulletTime);
    nLogN.emplace_back(bodies, bodies * std::log(bodies));
  }
  if (ours.size() < 2) return;
  std::printf("worst ours/Bullet over the sizes: %.2f\n", worst);
  std::printf("growth exponent: ours %.2f, Bullet %.2f, N log N %.2f\n", GrowthExponent(ours),
              GrowthExponent(bullet), GrowthExponent(nLogN));
}

template <class Pass>
double TimePasses(benchmark::State& state, Pass pass) {
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds / static_cast<double>(state.iterations());
}

void BM_CollisionSystemPass(benchmark::State& state) {
  CollisionSystem& collisions = CollisionSystem::GetInstance();
  collisions.ClearLists();
  AABB water(kWaterMin, kWaterMax);
  collisions.AddStaticShape(&water, WATER);
  const std::vector<GameObject*> objects = BuildOurs(SceneFor(state.range(0)));
  const double perPass = TimePasses(state, [&] { collisions.Update(); });
  state.counters["contacts"] = static_cast<double>(collisions.m_currentContacts.size());
  state.counters["shapeContacts"] = static_cast<double>(collisions.m_currentShapeContacts.size());
  OurTimes()[state.range(0)].push_back(perPass);
  for (GameObject* object : objects) Factory::GetInstance().Destroy(object);
  collisions.ClearLists();
}

void BM_BulletDbvtPass(benchmark::State& state) {
  BulletScene bullet;
  BuildBullet(SceneFor(state.range(0)), bullet);
  const double perPass = TimePasses(state, [&] { bullet.world.performDiscreteCollisionDetection(); });
  int touching = 0;
  for (int i = 0; i < bullet.dispatcher.getNumManifolds(); ++i)
    touching += bullet.dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
  state.counters["contacts"] = touching;
  BulletTimes()[state.range(0)].push_back(perPass);
  const auto ours = OurTimes().find(state.range(0));
  if (ours != OurTimes().end()) state.counters["ours/bullet"] = ours->second.back() / perPass;
}
}  // namespace

int main(int argc, char** argv) {
  Factory::GetInstance().RegisterTypes();
  for (long count : {-1L, 100L, 250L, 500L, 1000L, 2000L, 4000L}) {
    benchmark::RegisterBenchmark("BM_CollisionSystemPass", BM_CollisionSystemPass)->Arg(count)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BulletDbvtPass", BM_BulletDbvtPass)->Arg(count)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  PrintSummary();
  return 0;
}
