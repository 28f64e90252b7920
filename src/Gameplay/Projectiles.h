#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Camera;
class GameObject;
class Space;
struct RenderSettings;
struct Viewport;

// The projectile makers every weapon, the turret enemy and the network handler share, and the ballistic
// preview. Each maker returns the new object, live at once (its listener hears collisions from now on) and
// filed in space. Names matter: a projectile spares every ship whose name its own contains, and the physics
// scales its step time by substrings of it.

// Mesh of the cannon and turret balls.
constexpr const char* kCannonBallMesh = "data/meshes/cannon_ball.obj";
// The archetypes the firework and the mortar ball are made from.
constexpr const char* kFireworkArchetype = "data/archetypes/Firework.json";
constexpr const char* kMortarBulletArchetype = "data/archetypes/MortarBullet.json";

// A cannon ball made in code: scale 0.25, a Dynamic body with gravity, the ball mesh drawn with the settings
// written into renderSettings (which the caller keeps), a GHOST box fitted to the mesh, a Bullet of damage.
GameObject* SpawnCannonBall(RenderSettings& renderSettings, const glm::vec3& position, const glm::vec3& velocity,
                            const std::string& name, Space& space, float damage);
// As SpawnCannonBall, placed 2 higher and without gravity, so it flies straight.
GameObject* SpawnTurretBullet(RenderSettings& renderSettings, const glm::vec3& position, const glm::vec3& velocity,
                              const std::string& name, Space& space, float damage);
// A firework from its archetype, placed and launched, with a Bullet of damage added.
GameObject* SpawnFirework(const glm::vec3& position, const glm::vec3& velocity, const std::string& name, Space& space,
                          float damage);
// A mortar ball from its archetype, placed and launched, its MortarShot given damage.
GameObject* SpawnMortarBullet(const glm::vec3& position, const glm::vec3& velocity, const std::string& name,
                              Space& space, float damage);

// Queues, for this frame, the ribbon between the paths of projectiles launched with velocity from edgeA and
// from edgeB down to the sea (height 0, g 9.807), in strips of 0.1 s from the landing back to the launch:
// two filled triangles in colour and the two edge segments opaque per strip. Nothing when the flight from
// edgeA's height lasts 0.1 s or less or never reaches the sea, or without a camera.
void DrawTrajectory(const glm::vec3& edgeA, const glm::vec3& edgeB, const glm::vec3& velocity, const glm::vec4& colour,
                    const std::shared_ptr<Camera>& camera, const Viewport& viewport);

// The object's Transform position; the origin without one.
glm::vec3 PositionOf(const GameObject& object);
// The first Space of the scene, null when it has none.
Space* FirstSpace();
// A splash or impact burst from archetype at position in the first Space, its first ParticleSystem sent back
// against projectile's flight at speed 8.
void SpawnBurst(const std::string& archetype, const glm::vec3& position, const GameObject& projectile);
