#!/usr/bin/python3
"""Writes the weapon archetypes in the engine's saved format.

Projectiles and blasts: the mortar ball and its blast, the splash and impact bursts of cannon balls, the
firework rocket and its blast, the mortar's aim and landing markers, the look of the torpedo's and the barrel's
blast, the trireme's barrel and the junk's flame range. (Ships and their parts: make_levels.py.)
"""
import engine_format as ef
from make_levels import WATER_DENSITY, WATER_TOP

# The blast sits 20 below where the mortar ball met the sea; its sphere reaches 15 above the water.
BLAST_RADIUS = 35.0
BLAST_DEPTH = 20.0
FIREWORK_BLAST_RADIUS = 20.0
# The torpedo's blast takes a scale of 30 from its code; the barrel's keeps this one.
TORPEDO_BLAST_RADIUS = 20.0
BARREL_PUSH_SPEED = 60.0
BARREL_FLOATER_HALF = 20.0
FLAME_LENGTH = 50.0


def burst(name, colour_begin, colour_end, amount, size, life):
    """A short spray of particles that stops emitting and then removes itself."""
    return ef.game_object(name, [
        ef.transform(),
        ef.particle_system(offset_high=(1.5, 1.0, 1.5), offset_low=(-1.5, 0.0, -1.5), velocity=(0, 8, 0),
                           delta_velocity=(6, 4, 6), colour_begin=colour_begin, colour_end=colour_end,
                           size_begin=size, size_end=0.5, life_time=life, amount=amount),
        {"Rtti Type": "ParticleDisabler", "LifeTime": 0.3, "Extra time till destruction": life + 0.5},
    ])


def mortar_bullet():
    return ef.game_object("MortarBullet", [
        ef.transform(),
        ef.rigid_body(state=ef.DYNAMIC, inv_mass=1.0, drag=0.0),
        ef.model("mortar_shell.obj", shader="light", colour=(0.25, 0.25, 0.25, 1.0)),
        ef.keyless("CollisionListener"),
        {"Rtti Type": "MortarShot", "damage": 0.0},
    ], volumes=[ef.aabb((-1.5, -1.5, -1.5), (1.5, 2.63, 1.5), group=ef.GHOST)])


def mortar_explotion():
    scale = (BLAST_RADIUS,) * 3
    return ef.game_object("MortarExplotion", [
        ef.transform((0, 0, 0), (0, 0, 0), scale),
        ef.rigid_body(),
        ef.model("sphere.obj", shader="invisible"),
        ef.keyless("CollisionListener"),
        ef.keyless("Explotion"),
        ef.particle_system(offset_high=(12, 2, 12), offset_low=(-12, 0, -12), velocity=(0, 25, 0),
                           delta_velocity=(10, 10, 10), colour_begin=(0.15, 0.1, 0.1, 0.0),
                           colour_end=(1.0, 0.55, 0.1, 1.0), size_begin=14.0, size_end=4.0, life_time=1.2,
                           position_offset=(0, BLAST_DEPTH, 0), amount=25),
    ], volumes=[ef.sphere((0, 0, 0), BLAST_RADIUS, group=ef.GHOST)])


def firework():
    return ef.game_object("Firework", [
        ef.transform(),
        ef.rigid_body(state=ef.DYNAMIC, inv_mass=1.0, drag=0.0),
        ef.model("firework_rocket.obj", shader="texture"),
        ef.keyless("CollisionListener"),
        {"Rtti Type": "Firework", "FireworkDamage": 0.0},
    ], volumes=[ef.aabb((-0.9, -2.5, -0.9), (0.9, 3.7, 0.9), group=ef.GHOST)])


def firework_explosion():
    """Where a rocket lands: a burst of sparks and a sphere that hurts ships starting to touch it."""
    return ef.game_object("FireworkExplosion", [
        ef.transform(),
        {"Rtti Type": "FireworkExplosion", "FireworkExplosion": 117.0},
        ef.particle_system(offset_high=(2, 2, 2), offset_low=(-2, -2, -2), velocity=(0, 6, 0),
                           delta_velocity=(40, 40, 40), colour_begin=(0.6, 0.1, 0.9, 0.0),
                           colour_end=(1.0, 0.9, 0.3, 1.0), size_begin=5.0, size_end=1.5, delta_size=1.0,
                           life_time=0.8, amount=30),
        ef.sound_emitter([ef.sound("data/sfx/Torpedo_Explosion.mp3")]),
        ef.keyless("CollisionListener"),
        ef.rigid_body(),
    ], volumes=[ef.sphere((0, 0, 0), FIREWORK_BLAST_RADIUS, group=ef.GHOST)])


def explosion():
    """The look of the torpedo's and the barrel's blast; their code adds the model, body, listener, blast
    and sound, so the file holds none of them."""
    scale = (TORPEDO_BLAST_RADIUS,) * 3
    return ef.game_object("Explosion", [
        ef.transform((0, 0, 0), (0, 0, 0), scale),
        ef.particle_system(offset_high=(10, 4, 10), offset_low=(-10, 0, -10), velocity=(0, 30, 0),
                           delta_velocity=(25, 15, 25), colour_begin=(0.2, 0.15, 0.15, 0.0),
                           colour_end=(1.0, 0.6, 0.15, 1.0), size_begin=16.0, size_end=5.0, delta_size=2.0,
                           life_time=1.2, amount=25),
    ])


def explosive_barrel():
    """The trireme's barrel. Its push (1e11 against the heading) leaves it at BARREL_PUSH_SPEED; the floater
    that carries a body that heavy is wide and deep, but only the water ever meets it."""
    inv_mass = BARREL_PUSH_SPEED * 60.0 / 1e11
    mass = 1.0 / inv_mass
    depth = mass / (WATER_DENSITY * (2 * BARREL_FLOATER_HALF) ** 2)
    # Afloat with its middle on the water's top.
    low = WATER_TOP - depth
    return ef.game_object("ExplosiveBarrel", [
        ef.transform((0, 0, 0), (90, 0, 0), (0.25, 0.25, 0.25)),
        ef.model("explosive_barrel.obj", shader="texture"),
        ef.rigid_body(state=ef.DYNAMIC, inv_mass=inv_mass, restitution=0.2),
        ef.keyless("CollisionListener"),
        {"Rtti Type": "ExplodingBarrel", "Exploding time": 10.0},
    ], volumes=[
        ef.aabb((-3, -3, -3), (3, 3, 3), group=ef.GHOST),
        ef.aabb((-BARREL_FLOATER_HALF, low, -BARREL_FLOATER_HALF),
                (BARREL_FLOATER_HALF, low + 2 * BARREL_FLOATER_HALF, BARREL_FLOATER_HALF), group=ef.FLOATER),
    ])


def flame_range():
    """The junk's flames: a square ghost box (it does not turn) that the junk keeps 50 ahead of the bow,
    placed in world coordinates; the junk turns the flames' spawn box and speed with the heading."""
    return ef.game_object("FlameRange", [
        ef.transform((0, 0, 0), (0, 0, 0), (FLAME_LENGTH, 1, 1)),
        ef.rigid_body(state=ef.DYNAMIC, inv_mass=0.0, ignore_gravity=True),
        ef.particle_system(offset_high=(2.5, 1.5, 2.5), offset_low=(-2.5, -1.5, -2.5), velocity=(70, 0, 0),
                           delta_velocity=(10, 8, 10), colour_begin=(0.45, 0.05, 0.0, 0.0),
                           colour_end=(1.0, 0.55, 0.1, 1.0), size_begin=7.0, size_end=16.0, delta_size=2.0,
                           life_time=0.7, amount=12),
        {"Rtti Type": "Flamethrower", "FlameRangeDmg": 85.0},
        ef.keyless("CollisionListener"),
    ], volumes=[ef.aabb((-FLAME_LENGTH / 2, -10, -FLAME_LENGTH / 2), (FLAME_LENGTH / 2, 10, FLAME_LENGTH / 2),
                        group=ef.GHOST)])


def warning():
    return ef.game_object("Warning", [
        ef.transform(),
        ef.model("aim_marker.obj", shader="light", colour=(1.0, 0.3, 0.1, 1.0)),
    ])


def warning_deathable():
    return ef.game_object("WarningDeathable", [
        ef.transform(),
        ef.model("landing_marker.obj", shader="light", colour=(1.0, 0.1, 0.1, 1.0)),
        {"Rtti Type": "Deathable", "Lifetime": 3.0},
    ])


if __name__ == "__main__":
    ef.write("data/archetypes/MortarBullet.json", mortar_bullet())
    ef.write("data/archetypes/MortarExplotion.json", mortar_explotion())
    ef.write("data/archetypes/Firework.json", firework())
    ef.write("data/archetypes/FireworkExplosion.json", firework_explosion())
    ef.write("data/archetypes/Explosion.json", explosion())
    ef.write("data/archetypes/ExplosiveBarrel.json", explosive_barrel())
    ef.write("data/archetypes/FlameRange.json", flame_range())
    ef.write("data/archetypes/Warning.json", warning())
    ef.write("data/archetypes/WarningDeathable.json", warning_deathable())
    ef.write("data/archetypes/BulletWaterParticle.json",
             burst("BulletWaterParticle", (0.85, 0.95, 1.0, 0.0), (1.0, 1.0, 1.0, 0.9), 18, 5.0, 0.9))
    ef.write("data/archetypes/BulletBoatImpactParticle.json",
             burst("BulletBoatImpactParticle", (0.2, 0.2, 0.2, 0.0), (1.0, 0.6, 0.15, 1.0), 14, 6.0, 0.7))
