#!/usr/bin/python3
"""Writes the match levels and the gameplay archetypes, in the engine's saved format.

Level_OpenSeaLevel.json: an open arena of 1800 by 1200 around the origin, closed by four fogged limit walls
that send ships without enough chalices back in; the ships start in the four corners facing each other
across the x axis; islands and rocks stand between the chalice points.

Archetypes: the chalice (arena chalices are made from it at the match set-up), the follow arrow, the five
ships and the parts their ship types fit to them. Ships float by the physics: a floater box whose weight of
displaced water equals the ship's mass when the ship sits at y = 0, and a solid hull box for contacts. The ship
type components (Galleon, Frigate, ...) come with their own code; each ship also has a networking variant
("GalleonNetworking.json", ...) for the ships other machines steer, with the remote ship mirror in place of the
steering.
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
    # The water (three grid lengths each way) reaches past the limit walls, so ships float everywhere.
    sea = dict(ef.SEA_AND_SKY, Sea_Scale=ef.vec2(350, 350))
    return ef.scene("Level_OpenSeaLevel", [ef.space("level", walls + props + [outro])], (-900, 250, 700),
                    camera_turn_speed=0.1, camera_movement_speed=200.0, layout=layout, sea_and_sky=sea)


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


def follow_arrow():
    """The arrow that hangs over a ship; its colour tells whether the ship's player can win."""
    return ef.game_object(
        "FollowArrow",
        [
            ef.transform((0, 0, 0), (0, 0, 0), (3, 3, 3)),
            ef.model("follow_arrow.obj", shader="simple", colour=(1, 0, 0, 1)),
            {"Rtti Type": "FollowAnObject", "ToFollow Name": "Player0", "Offset": ef.vec3(0, 130, 0)},
            ef.keyless("ArrowInterpolator"),
        ],
    )


# Parts: archetype name, mesh, offset from the ship (tools/assets/README.md).
PARTS = [
    ("GalleonRudder", "galleon_rudder.obj", (-13, 11.8, 0)),
    ("GalleonBackSail", "galleon_sail_back.obj", (-9, 20, 0)),
    ("GalleonMidLowSail", "galleon_sail_mid_low.obj", (0.5, 18, 0)),
    ("GalleonMidHighSail", "galleon_sail_mid_high.obj", (0.5, 27, 0)),
    ("GalleonFrontLowSail", "galleon_sail_front_low.obj", (9.5, 16.8, 0)),
    ("GalleonFrontHighSail", "galleon_sail_front_high.obj", (9.5, 24, 0)),
    ("PhantomRudder", "phantom_rudder.obj", (-9.3, 10, 0)),
    ("PhantomBackSail", "phantom_sail_back.obj", (-15, 23, 0)),
    ("PhantomMidLowSail", "phantom_sail_mid_low.obj", (-1.6, 17.5, 1.2)),
    ("PhantomMidHighSail", "phantom_sail_mid_high.obj", (-2.8, 25, 1.8)),
    ("PhantomFrontLowSail", "phantom_sail_front_low.obj", (13.4, 15.5, -0.8)),
    ("PhantomFrontHighSail", "phantom_sail_front_high.obj", (15.2, 22, -1.2)),
    ("FrigateHelixLeft", "frigate_helix_left.obj", (-14.6, -1.6, 2.2)),
    ("FrigateHelixRight", "frigate_helix_right.obj", (-14.6, -1.6, -2.2)),
    ("FrigateSonar", "frigate_sonar.obj", (-1, 15.5, 0)),
    # Placed by the trireme's code.
    ("TrirremePaddle", "trirreme_paddle.obj", (0, 0, 0)),
    ("JunkFrontSail", "junk_sail_front.obj", (9, 5, 0)),
    ("JunkMidSail", "junk_sail_mid.obj", (0.5, 5, 0)),
    ("JunkBackSail", "junk_sail_back.obj", (-9, 7.5, 0)),
    ("JunkRudder", "junk_rudder.obj", (-13.6, 1.5, 0)),
]


def part(name, mesh, offset):
    """A ship part: drawn in its ship's space, with no volume and no moving body of its own."""
    return ef.game_object(name, [ef.transform(offset), ef.model(mesh, shader="texture"),
                                 ef.keyless("IAmOkayWithParenting")])


# Ships: archetype name, hull mesh, hull box (x from, x to, half beam, deck height), health, gear speeds.
SHIPS = [
    ("Galleon", "galleon_hull.obj", (-14.4, 18.0, 7.0, 6.0), 300.0, (0, 20, 50, 80), "data/sfx/Sailing.mp3"),
    ("PhantomGalleon", "phantom_hull.obj", (-16.8, 16.5, 6.5, 5.0), 280.0, (0, 20, 55, 85), "data/sfx/Sailing.mp3"),
    ("Frigate", "frigate_hull.obj", (-15.0, 17.0, 4.5, 4.0), 250.0, (0, 25, 60, 95), "data/sfx/Frigate_moving.mp3"),
    ("Trirreme", "trirreme_hull.obj", (-14.3, 18.0, 5.0, 5.0), 320.0, (0, 22, 52, 85), "data/sfx/Sailing.mp3"),
    ("Junk", "junk_hull.obj", (-13.6, 13.0, 4.6, 5.0), 300.0, (0, 20, 50, 80), "data/sfx/Sailing.mp3"),
]
# The ship-type components of each ship, after its ship state (the steering comes before them).
SHIP_TYPES = {
    "Galleon": [{"Rtti Type": "Galleon", "Bullet damage": 60.0, "Mortar damage": 350.0}],
    "PhantomGalleon": [{"Rtti Type": "PhantomGalleon", "Bullet damage": 60.0, "Summerged speed": 225.0}],
    "Frigate": [{"Rtti Type": "Frigate", "Bullet damage": 60.0, "Explotion damage": 350.0, "Explotion duration": 5.0}],
    "Trirreme": [{"Rtti Type": "FastShip", "Dash damage": 125.0, "Dash velocity": 225.0, "Barrel damage": 100.0},
                 {"Rtti Type": "BarrelShooting", "Cooldown Time": 4.0, "Shoot force": 1e11}],
    "Junk": [{"Rtti Type": "Junk", "FireworkDmg": 117.0, "flameRangeDamage": 85.0, "FireworkExplosion": 117.0}],
}
WATER_TOP = -3.0
WATER_DENSITY = 997.0
FLOATER_HALF = 6.0
FLOATER_LOW, FLOATER_HIGH = -8.0, -1.0


def networking(ship_archetype):
    """The ship as another machine steers it: the remote ship mirror in place of the steering."""
    mirrored = dict(ship_archetype, Components=[
        {"Rtti Type": "BoatMovementNetworking"} if component["Rtti Type"] == "BoatMovement" else component
        for component in ship_archetype["Components"]])
    return mirrored


def ship(name, hull, box, health, speeds, sailing_sound):
    x_from, x_to, half_beam, deck = box
    # At y = 0 the floater box is in the water from its bottom to the water's top.
    submerged = WATER_TOP - FLOATER_LOW
    mass = WATER_DENSITY * (2 * FLOATER_HALF) ** 2 * submerged
    cup = ef.game_object("Billboard", [
        ef.transform((0, 45, 0)),
        ef.model("KV_MR_Chalice.obj", shader="light"),
        ef.billboard((4, 4, 4)),
        ef.keyless("ChalliceBillboard"),
        ef.keyless("IAmOkayWithParenting"),
    ])
    return ef.game_object(
        name,
        [
            ef.transform(),
            ef.rigid_body(state=ef.DYNAMIC, inv_mass=1.0 / mass, restitution=0.2),
            ef.model(hull, shader="texture"),
            ef.keyless("CollisionListener"),
            ef.sound_emitter([ef.sound(sailing_sound, min_range=60.0, looping=True),
                              ef.sound("data/sfx/Damaged.mp3", min_range=60.0)]),
            {
                "Rtti Type": "BoatMovement",
                "Velocities": [float(v) for v in speeds],
                "Steer velocities": [50.0, 45.0, 35.0, 30.0],
                "Tilt angles": [2.0, 3.0, 8.0, 12.0],
                "Tilt times": [0.8, 1.0, 1.2, 1.3],
                "Vel One State Change Time": 0.5,
                "Accelerate idx": 0,
                "Deccelerate idx": 2,
                "Steer left idx": 1,
                "Steer right idx": 3,
            },
            {"Rtti Type": "BoatStats", "health": health},
        ] + SHIP_TYPES[name] + [
            ef.keyless("BoatLifebar"),
            ef.particle_system(offset_high=(1.5, 0, 4), offset_low=(-1.5, 0, -4), velocity=(0, 1.5, 0),
                               delta_velocity=(2, 0.5, 2), colour_begin=(0.95, 0.97, 1.0, 0.9),
                               colour_end=(0.8, 0.9, 1.0, 0.0), size_begin=2.5, size_end=6.0, delta_size=0.5,
                               life_time=2.5, position_offset=(x_from, -1.5, 0), amount=300),
            ef.keyless("BoatParticles"),
        ],
        children=[cup],
        volumes=[
            ef.obb((x_from, -2.5, -half_beam), (x_to, deck, half_beam), group=ef.SOLID),
            ef.aabb((-FLOATER_HALF, FLOATER_LOW, -FLOATER_HALF), (FLOATER_HALF, FLOATER_HIGH, FLOATER_HALF),
                    group=ef.FLOATER),
        ],
    )


if __name__ == "__main__":
    ef.write("data/scenes/Level_OpenSeaLevel.json", open_sea_level())
    ef.write("data/archetypes/Chalice.json", chalice())
    ef.write("data/archetypes/FollowArrow.json", follow_arrow())
    for part_name, part_mesh, part_offset in PARTS:
        ef.write("data/archetypes/%s.json" % part_name, part(part_name, part_mesh, part_offset))
    for ship_name, *ship_data in SHIPS:
        steered = ship(ship_name, *ship_data)
        ef.write("data/archetypes/%s.json" % ship_name, steered)
        ef.write("data/archetypes/%sNetworking.json" % ship_name, networking(steered))
