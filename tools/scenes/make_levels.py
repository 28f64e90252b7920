#!/usr/bin/python3
"""Writes the match levels and the gameplay archetypes, in the engine's saved format.

Level_OpenSeaLevel.json: an open arena of 1800 by 1200 around the origin, closed by four fogged limit walls
that send ships without enough chalices back in; the ships start in the four corners facing each other
across the x axis; islands and rocks stand between the chalice points.

Archetypes: the chalice (arena chalices are made from it at the match set-up).
"""
import os

import engine_format as ef

# The arena: x from -ARENA_X to ARENA_X, z from -ARENA_Z to ARENA_Z.
ARENA_X, ARENA_Z = 900.0, 600.0
WALL_HALF_THICKNESS, WALL_HALF_HEIGHT = 20.0, 60.0
CHALICE_HEIGHT = 15.0


def mesh_bounds(mesh):
    """The lowest and highest vertex position of a mesh file."""
    low, high = [float("inf")] * 3, [float("-inf")] * 3
    with open(os.path.join(ef.ROOT, "data", "meshes", mesh)) as obj:
        for line in obj:
            if line.startswith("v "):
                point = [float(value) for value in line.split()[1:4]]
                low = [min(a, b) for a, b in zip(low, point)]
                high = [max(a, b) for a, b in zip(high, point)]
    return low, high


# --- Level ------------------------------------------------------------------------------------------------------

def limit_wall(name, position, half_extents, forward):
    """An arena edge: an invisible box the size of its scale, a ghost volume fitted to it, its fog, and the
    limit logic that sends ships back along forward. After a win it glides outward and grows by half."""
    outward = tuple(-400.0 * f for f in forward)
    push_back = tuple(p + o for p, o in zip(position, outward))
    grow = tuple(1.5 * h for h in half_extents)
    return ef.game_object(
        name,
        [
            ef.transform(position, (0, 0, 0), half_extents),
            ef.model("cube.obj", shader="invisible"),
            ef.rigid_body(),
            ef.keyless("CollisionListener"),
            ef.keyless("FogSystem"),
            {
                "Rtti Type": "LevelLimits",
                "pushBack": ef.vec3(push_back),
                "growScale": ef.vec3(grow),
                "forward": ef.vec3(forward),
                "pushBackTime": 2.0,
                "boatReturnSpeed": 40.0,
            },
        ],
        # cube.obj spans -1 to 1, so the fitted box is the scale either way.
        volumes=[ef.aabb(tuple(-h for h in half_extents), half_extents, group=ef.GHOST, updatable=True)],
    )


def prop(name, mesh, position, yaw, scale):
    """Scenery that ships bump into: a fixed body with a solid box around its mesh."""
    low, high = mesh_bounds(mesh)
    # A box that holds the mesh whatever its yaw.
    reach = max(abs(v) for v in low[0:1] + high[0:1] + low[2:3] + high[2:3]) * scale
    box_low = (-reach, low[1] * scale, -reach)
    box_high = (reach, high[1] * scale, reach)
    return ef.game_object(
        name,
        [ef.transform(position, (0, yaw, 0), (scale, scale, scale)), ef.model(mesh, shader="texture"),
         ef.rigid_body()],
        volumes=[ef.aabb(box_low, box_high, group=ef.SOLID)],
    )


def open_sea_level():
    walls = [
        limit_wall("LimitNorth", (0, 0, ARENA_Z + WALL_HALF_THICKNESS),
                   (ARENA_X + 2 * WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, WALL_HALF_THICKNESS), (0, 0, -1)),
        limit_wall("LimitSouth", (0, 0, -ARENA_Z - WALL_HALF_THICKNESS),
                   (ARENA_X + 2 * WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, WALL_HALF_THICKNESS), (0, 0, 1)),
        limit_wall("LimitEast", (ARENA_X + WALL_HALF_THICKNESS, 0, 0),
                   (WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, ARENA_Z), (-1, 0, 0)),
        limit_wall("LimitWest", (-ARENA_X - WALL_HALF_THICKNESS, 0, 0),
                   (WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, ARENA_Z), (1, 0, 0)),
    ]
    props = [
        prop("IslandCentre", "island_large.obj", (0, 0, 0), 20, 1.0),
        prop("IslandNorth", "island_small.obj", (-450, 0, 380), 75, 1.0),
        prop("IslandSouth", "island_small.obj", (450, 0, -380), 200, 1.0),
        prop("RockEast", "rock_large.obj", (620, 0, 120), 0, 1.5),
        prop("RockWest", "rock_large.obj", (-620, 0, -120), 140, 1.5),
        prop("SpireNorth", "rock_spire.obj", (250, 0, 420), 30, 1.0),
        prop("SpireSouth", "rock_spire.obj", (-250, 0, -420), 210, 1.0),
        prop("RocksA", "rock_small.obj", (150, 0, -200), 10, 2.0),
        prop("RocksB", "rock_small.obj", (-150, 0, 200), 100, 2.0),
    ]
    # The winner sequence's holder; its component comes with the match outro.
    outro = ef.game_object("MatchOutro", [ef.transform()])
    layout = {
        "positions": [(-700, 0, 420), (700, 0, 420), (-700, 0, -420), (700, 0, -420)],
        "rotations": [(0, 0, 0), (0, 180, 0), (0, 0, 0), (0, 180, 0)],
        "chalice_height": CHALICE_HEIGHT,
        "chalices2": [(0, 300), (-350, -250), (350, -250)],
        "chalices3": [(250, 280), (-250, 280), (-250, -280), (250, -280)],
        "chalices4": [(0, 300), (350, 200), (350, -250), (-350, 200), (-350, -250)],
    }
    return ef.scene("Level_OpenSeaLevel", [ef.space("level", walls + props + [outro])], (-900, 250, 700),
                    camera_turn_speed=0.1, camera_movement_speed=200.0, layout=layout)


# --- Archetypes ------------------------------------------------------------------------------------------------

def chalice():
    """A gold cup above the water, taken by touch: a fixed body (parked copies must not fall), a ghost box
    around the cup whatever its spin, the pickup sound."""
    scale = 6.0
    reach = 1.5 * scale
    return ef.game_object(
        "Chalice",
        [
            ef.transform((0, CHALICE_HEIGHT, 0), (35, 0, 0), (scale, scale, scale)),
            ef.model("KV_MR_Chalice.obj", shader="texture"),
            ef.rigid_body(ignore_gravity=True),
            ef.keyless("CollisionListener"),
            ef.sound_emitter([ef.sound("data/sfx/Challice_Pickup.mp3", min_range=50.0)]),
            {"Rtti Type": "Chalice", "id": 0},
        ],
        volumes=[ef.aabb((-reach, -reach, -reach), (reach, reach, reach), group=ef.GHOST)],
    )


if __name__ == "__main__":
    ef.write("data/scenes/Level_OpenSeaLevel.json", open_sea_level())
    ef.write("data/archetypes/Chalice.json", chalice())
