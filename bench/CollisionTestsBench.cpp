// Time of one narrow-phase test per pair of shape kinds, for a touching and a separated pair each.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Physics/CollisionTests.h"

namespace {
// Times the narrow-phase tests one call at a time. Each benchmark builds its two shapes once,
// outside the timed loop, with the argument choosing through Offset whether they overlap. Most
// then wrap the test in a lambda and hand it to Run, which owns the output variables and the loop;
// the ray test has no such outputs and loops by itself.
const glm::vec3 kZero(0.0f);

AABB UnitBox() { return AABB(glm::vec3(-1.0f), glm::vec3(1.0f)); }

// The vertices stay around the origin and the position is passed separately, so cubes at different
// places share the same triangle list.
ConvexPolygon Cube(const glm::vec3& position) {
  return ConvexPolygon(ConvexPolygon::BoxTriangles(UnitBox().GetCorners()), glm::vec3(1.0f), position);
}

// A closed sphere-like hull of 2 * stacks * slices triangles (the pole rows are slivers without area).
ConvexPolygon Hull(const glm::vec3& position, int stacks, int slices) {
  const float pi = 3.14159265f;
  // Stack 0 is the pole at y = 1 and the last stack the pole at y = -1; slice runs around the y
  // axis, and slice = slices comes back to the angle of slice 0, which closes the hull.
  auto at = [&](int stack, int slice) {
    const float polar = pi * static_cast<float>(stack) / static_cast<float>(stacks);
    const float around = 2.0f * pi * static_cast<float>(slice) / static_cast<float>(slices);
    return glm::vec3(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
  };
  std::vector<glm::vec3> vertices;
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      const glm::vec3 a = at(stack, slice), b = at(stack + 1, slice);
      const glm::vec3 c = at(stack + 1, slice + 1), d = at(stack, slice + 1);
      // Two triangles per cell. In the first stack a and d are the same pole point, so a, c, d has
      // no area; in the last stack b and c meet, so a, b, c has practically none.
      vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
  }
  return ConvexPolygon(vertices, glm::vec3(1.0f), position);
}

// Offsets of the second shape: overlapping, or apart but inside the cheapest rejection's reach where possible.
const float kTouching = 1.5f;
const float kApart = 3.5f;

float Offset(const benchmark::State& state) { return state.range(0) ? kTouching : kApart; }

// The test is a template parameter, so the lambda can be inlined and adds little to the time. The
// outputs are not reset between iterations.
template <class Test>
void Run(benchmark::State& state, Test test) {
  glm::vec3 normalA, normalB, point;
  float depth = 0.0f;
  for (auto _ : state) {
    // Keeps the compiler from dropping a call whose result is unused; the clobber after it makes
    // pending memory writes count as observed.
    benchmark::DoNotOptimize(test(&normalA, &normalB, &point, &depth));
    benchmark::ClobberMemory();
  }
}

void BM_SphereVsSphere(benchmark::State& state) {
  const Sphere a(kZero, 1.0f), b(glm::vec3(Offset(state), 0, 0), 1.0f);
  Run(state, [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return SphereVsSphere(a, b, na, nb, p, d); });
}

void BM_AABBVsAABB(benchmark::State& state) {
  const AABB a = UnitBox();
  AABB b = UnitBox();
  b.Translate(glm::vec3(Offset(state), 0.2f, 0));
  Run(state, [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return AABBVsAABB(a, b, na, nb, p, d); });
}

void BM_AABBVsSphere(benchmark::State& state) {
  const AABB box = UnitBox();
  const Sphere sphere(glm::vec3(Offset(state), 0.2f, 0), 1.0f);
  Run(state,
      [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return AABBVsSphere(box, sphere, na, nb, p, d); });
}

void BM_SphereVsOBB(benchmark::State& state) {
  const Sphere sphere(glm::vec3(Offset(state), 0.2f, 0), 1.0f);
  const OBB obb(UnitBox(), glm::vec3(10, 30, 0));
  Run(state,
      [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return SphereVsOBB(sphere, obb, na, nb, p, d); });
}

// Turning the boxes about different axes leaves their face directions unaligned. No corner is
// farther than 1.733 from its centre, so at 3.5 the boxes are apart whatever their angles.
void BM_OBBVsOBB(benchmark::State& state) {
  const OBB a(UnitBox(), glm::vec3(0, 30, 0));
  OBB b(UnitBox(), glm::vec3(10, 0, 20));
  b.Translate(glm::vec3(Offset(state), 0, 0));
  Run(state, [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return OBBVsOBB(a, b, na, nb, p, d); });
}

// The plane is y = 0, so the offset is lowered by the radius: the centre sits at 0.5, with the
// sphere reaching down to -0.5, or at 2.5, with its lowest point at 1.5.
void BM_PlaneVsSphere(benchmark::State& state) {
  const Plane plane(glm::vec3(0, 1, 0), 0.0f);
  const Sphere sphere(glm::vec3(0, Offset(state) - 1.0f, 0), 1.0f);
  Run(state, [&](glm::vec3* na, glm::vec3*, glm::vec3* p, float* d) { return PlaneVsSphere(plane, sphere, na, p, d); });
}

void BM_PlaneVsAABB(benchmark::State& state) {
  const Plane plane(glm::vec3(0, 1, 0), 0.0f);
  AABB box = UnitBox();
  box.Translate(glm::vec3(0, Offset(state) - 1.0f, 0));
  Run(state, [&](glm::vec3* na, glm::vec3*, glm::vec3* p, float* d) { return PlaneVsAABB(plane, box, na, p, d); });
}

// A turned unit box reaches between 1 and 1.733 below its centre, so it crosses the plane from
// height 0.5 and clears it from 2.5.
void BM_PlaneVsOBB(benchmark::State& state) {
  const Plane plane(glm::vec3(0, 1, 0), 0.0f);
  OBB obb(UnitBox(), glm::vec3(20, 30, 0));
  obb.Translate(glm::vec3(0, Offset(state) - 1.0f, 0));
  Run(state, [&](glm::vec3* na, glm::vec3*, glm::vec3* p, float* d) { return PlaneVsOBB(plane, obb, na, p, d); });
}

// The ray runs along +x from x = -5: at y = 0.5 it enters the box at x = -1, at y = 2.5 it passes
// above the top at y = 1.
void BM_RayVsAABB(benchmark::State& state) {
  const AABB box = UnitBox();
  const Ray ray{glm::vec3(-5, state.range(0) ? 0.5f : 2.5f, 0), glm::vec3(1, 0, 0)};
  for (auto _ : state) benchmark::DoNotOptimize(RayVsAABB(ray, box));
}

void BM_PolygonVsPolygonCubes(benchmark::State& state) {
  const ConvexPolygon a = Cube(kZero), b = Cube(glm::vec3(Offset(state), 0.2f, 0));
  Run(state, [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return PolygonVsPolygon(a, b, na, nb, p, d); });
}

void BM_PolygonVsPolygonHulls(benchmark::State& state) {
  // 16 x 16 cells: 512 triangles each.
  const ConvexPolygon a = Hull(kZero, 16, 16), b = Hull(glm::vec3(Offset(state), 0.2f, 0), 16, 16);
  Run(state, [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return PolygonVsPolygon(a, b, na, nb, p, d); });
}

void BM_AABBVsPolygon(benchmark::State& state) {
  const AABB box = UnitBox();
  const ConvexPolygon polygon = Cube(glm::vec3(Offset(state), 0.2f, 0));
  Run(state,
      [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return AABBVsPolygon(box, polygon, na, nb, p, d); });
}

void BM_PolygonVsOBB(benchmark::State& state) {
  const ConvexPolygon polygon = Cube(glm::vec3(Offset(state), 0.2f, 0));
  const OBB obb(UnitBox(), glm::vec3(0, 30, 0));
  Run(state,
      [&](glm::vec3* na, glm::vec3* nb, glm::vec3* p, float* d) { return PolygonVsOBB(polygon, obb, na, nb, p, d); });
}
}  // namespace

// Argument 1: a touching pair; 0: a separated pair.
BENCHMARK(BM_SphereVsSphere)->Arg(1)->Arg(0);
BENCHMARK(BM_AABBVsAABB)->Arg(1)->Arg(0);
BENCHMARK(BM_AABBVsSphere)->Arg(1)->Arg(0);
BENCHMARK(BM_SphereVsOBB)->Arg(1)->Arg(0);
BENCHMARK(BM_OBBVsOBB)->Arg(1)->Arg(0);
BENCHMARK(BM_PlaneVsSphere)->Arg(1)->Arg(0);
BENCHMARK(BM_PlaneVsAABB)->Arg(1)->Arg(0);
BENCHMARK(BM_PlaneVsOBB)->Arg(1)->Arg(0);
BENCHMARK(BM_RayVsAABB)->Arg(1)->Arg(0);
BENCHMARK(BM_PolygonVsPolygonCubes)->Arg(1)->Arg(0);
BENCHMARK(BM_PolygonVsPolygonHulls)->Arg(1)->Arg(0);
BENCHMARK(BM_AABBVsPolygon)->Arg(1)->Arg(0);
BENCHMARK(BM_PolygonVsOBB)->Arg(1)->Arg(0);

// Supplies the main that runs the benchmarks registered above; --benchmark_filter=BM_OBBVsOBB/1
// picks just the touching pair of that test.
BENCHMARK_MAIN();
