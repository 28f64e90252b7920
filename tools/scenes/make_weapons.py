#!/usr/bin/python3
"""Writes the weapon archetypes in the engine's saved format.

Projectiles and blasts: the mortar ball and its blast, the splash and impact bursts of cannon balls, the
firework rocket, and the mortar's aim and landing markers. (Ships and their parts: make_levels.py.)
"""
import engine_format as ef

# The blast sits 20 below where the mortar ball met the sea; its sphere reaches 15 above the water.
BLAST_RADIUS = 35.0
BLAST_DEPTH = 20.0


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
    ], volumes=[ef.aabb((-0.9, -2.5, -0.9), (0.9, 3.7, 0.9), group=ef.GHOST)])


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
    ef.write("data/archetypes/Warning.json", warning())
    ef.write("data/archetypes/WarningDeathable.json", warning_deathable())
    ef.write("data/archetypes/BulletWaterParticle.json",
             burst("BulletWaterParticle", (0.85, 0.95, 1.0, 0.0), (1.0, 1.0, 1.0, 0.9), 18, 5.0, 0.9))
    ef.write("data/archetypes/BulletBoatImpactParticle.json",
             burst("BulletBoatImpactParticle", (0.2, 0.2, 0.2, 0.0), (1.0, 0.6, 0.15, 1.0), 14, 6.0, 0.7))
