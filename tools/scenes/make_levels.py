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

The other five levels share the arena set-up (limit walls, layout, outro holder) and add their actors:
Level_RockLevel.json rocks that stop ships that ram them and turrets that lob balls at ships close by;
Level_CoralLevel.json coral reefs that damage and slow ships resting on them; Level_IcyLevel.json ice floes
and an iceberg under a cold dusk sky; Level_WindyLevel.json wind zones, each with an arrow marker showing its
push; Level_BigLevel.json a larger arena with turrets, reefs, wind and a flock of gulls following a curve.
Level_OpenSeaLevel.json has a flock circling the centre. tests/data/scenes/Fixture_SinkableGroups.json is a test fixture, not a match level:
ships named after their type, the scripted objects of the sinkable groups and three groups of sinkables.
"""
import math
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


def limit_walls(arena_x, arena_z):
    """The four fogged walls closing an arena of 2 arena_x by 2 arena_z around the origin."""
    return [
        limit_wall("LimitNorth", (0, 0, arena_z + WALL_HALF_THICKNESS),
                   (arena_x + 2 * WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, WALL_HALF_THICKNESS), (0, 0, -1)),
        limit_wall("LimitSouth", (0, 0, -arena_z - WALL_HALF_THICKNESS),
                   (arena_x + 2 * WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, WALL_HALF_THICKNESS), (0, 0, 1)),
        limit_wall("LimitEast", (arena_x + WALL_HALF_THICKNESS, 0, 0),
                   (WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, arena_z), (-1, 0, 0)),
        limit_wall("LimitWest", (-arena_x - WALL_HALF_THICKNESS, 0, 0),
                   (WALL_HALF_THICKNESS, WALL_HALF_HEIGHT, arena_z), (1, 0, 0)),
    ]


def scaled_layout(factor):
    """The open sea's spawn and chalice layout, stretched for a larger arena."""
    def stretch(points):
        return [tuple(factor * v for v in point) for point in points]
    return {
        "positions": stretch([(-700, 0, 420), (700, 0, 420), (-700, 0, -420), (700, 0, -420)]),
        "rotations": [(0, 0, 0), (0, 180, 0), (0, 0, 0), (0, 180, 0)],
        "chalice_height": CHALICE_HEIGHT,
        "chalices2": stretch([(0, 300), (-350, -250), (350, -250)]),
        "chalices3": stretch([(250, 280), (-250, 280), (-250, -280), (250, -280)]),
        "chalices4": stretch([(0, 300), (350, 200), (350, -250), (-350, 200), (-350, -250)]),
    }


def match_level(name, objects, sky="sky_", arena=(ARENA_X, ARENA_Z), layout=None, sea=None, camera=(-900, 250, 700)):
    """A match level: the arena's walls, the actors, the one outro holder, the layout for 2 to 4 players,
    the water reaching past the walls and the sky cube map of that prefix."""
    # The winner sequence.
    outro = ef.game_object("MatchOutro", [ef.transform(), ef.keyless("MatchOutro")])
    extent = max(arena) / 900.0 * 350.0
    sea_and_sky = dict(ef.SEA_AND_SKY, Sea_Scale=ef.vec2(extent, extent), **(sea or {}))
    sea_and_sky["Sky_CubeMap"] = "data/textures/cubemaps/" + sky
    return ef.scene(name, [ef.space("level", limit_walls(*arena) + objects + [outro])], camera,
                    camera_turn_speed=0.1, camera_movement_speed=200.0, layout=layout or scaled_layout(1.0),
                    sea_and_sky=sea_and_sky)


# --- Level actors -----------------------------------------------------------------------------------------------

def turret(name, position, zone_radius=260.0, scale=1.5):
    """A tower that lobs balls at the first ship inside its zone (the first volume, a ghost box); the tower's
    own solid box comes second: its height is where the balls start. The name ends in the turret's digit."""
    low, high = mesh_bounds("turret_tower.obj")
    reach = max(abs(v) for v in (low[0], high[0], low[2], high[2])) * scale
    return ef.game_object(
        name,
        [
            ef.transform(position, (0, 0, 0), (scale, scale, scale)),
            ef.model("turret_tower.obj", shader="texture"),
            ef.rigid_body(),
            ef.keyless("CollisionListener"),
            ef.sound_emitter([ef.sound("data/sfx/Guardian_Shoot.mp3", min_range=80.0)]),
            ef.keyless("Guardian"),
        ],
        volumes=[
            ef.aabb((-zone_radius, -20, -zone_radius), (zone_radius, 80, zone_radius), group=ef.GHOST),
            ef.aabb((-reach, 0, -reach), (reach, high[1] * scale, reach), group=ef.SOLID),
        ],
    )


def crusher(name, mesh, position, yaw, scale):
    """A rock that stops a ship ramming it and damages it."""
    rock = prop(name, mesh, position, yaw, scale)
    rock["Components"] += [ef.keyless("CollisionListener"), ef.keyless("Crushable")]
    return rock


def reef(name, mesh, position, yaw, scale):
    """A coral reef just under the surface: ships sail over it (a ghost box) and are hurt while on it."""
    low, high = mesh_bounds(mesh)
    reach = max(abs(v) for v in (low[0], high[0], low[2], high[2])) * scale
    return ef.game_object(
        name,
        [ef.transform(position, (0, yaw, 0), (scale, scale, scale)), ef.model(mesh, shader="texture"),
         ef.rigid_body(), ef.keyless("CollisionListener"), ef.keyless("CoralReef")],
        volumes=[ef.aabb((-reach, -10, -reach), (reach, 10, reach), group=ef.GHOST)],
    )


def wind_zone(name, position, half_extents, director, speed):
    """A wind zone pushing ships along director; its arrow marker (the mesh points along +x) is turned to
    the push and drawn at the zone's centre."""
    yaw = math.degrees(math.atan2(-director[2], director[0]))
    return ef.game_object(
        name,
        [
            ef.transform(position, (0, yaw, 0), (4, 4, 4)),
            ef.model("wind_marker.obj", shader="texture"),
            ef.rigid_body(),
            ef.keyless("CollisionListener"),
            ef.sound_emitter([ef.sound("data/sfx/Wind.mp3", positional=False, looping=True)]),
            {"Rtti Type": "Pusher", "Director": ef.vec3(director), "Speed": float(speed)},
        ],
        volumes=[ef.aabb(tuple(-h for h in half_extents), half_extents, group=ef.GHOST)],
    )


def bezier(points):
    return {"Rtti Type": "BezierCurveComp", "controlpoints": [{"pos": ef.vec3(p)} for p in points],
            "paused": False, "active": False, "loop": False, "precision": 100}


def flock(name, count, position=(0, 0, 0), curve=None):
    """A flock of gulls above the sea; with a curve the gulls follow it."""
    components = [ef.transform(position)]
    if curve:
        components.append(bezier(curve))
    components.append({"Rtti Type": "Flock", "Boid number": count, "Archetype name": "data/archetypes/DefaultBoid.json",
                       "Awareness radius": 100.0, "Alignment weight": 1.0, "Cohesion weight": 1.0,
                       "Separation weight": 1.0})
    return ef.game_object(name, components)


# --- Levels -----------------------------------------------------------------------------------------------------

def open_sea_level():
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
    return match_level("Level_OpenSeaLevel", props + [flock("Gulls", 24)])


def rock_level():
    rocks = [
        crusher("RockNorthEast", "rock_large.obj", (420, 0, 230), 30, 2.0),
        crusher("RockNorthWest", "rock_large.obj", (-420, 0, 230), 160, 2.0),
        crusher("RockSouthEast", "rock_large.obj", (420, 0, -230), 250, 2.0),
        crusher("RockSouthWest", "rock_large.obj", (-420, 0, -230), 300, 2.0),
        crusher("SpireCentreNorth", "rock_spire.obj", (0, 0, 140), 0, 1.5),
        crusher("SpireCentreSouth", "rock_spire.obj", (0, 0, -140), 180, 1.5),
        crusher("RocksEast", "rock_small.obj", (650, 0, 0), 45, 3.0),
        crusher("RocksWest", "rock_small.obj", (-650, 0, 0), 135, 3.0),
    ]
    turrets = [turret("Turret0", (0, 0, 0)), turret("Turret1", (0, 0, 470)), turret("Turret2", (0, 0, -470))]
    return match_level("Level_RockLevel", rocks + turrets, sky="MegaSun_")


def coral_level():
    reefs = []
    spots = [(-300, 150), (300, 150), (-300, -150), (300, -150), (0, 0), (0, 380), (0, -380), (-560, 0),
             (560, 0)]
    for index, (x, z) in enumerate(spots):
        mesh = "coral_reef.obj" if index % 2 == 0 else "coral_reef_small.obj"
        reefs.append(reef("Reef%d" % index, mesh, (x, 0, z), 40 * index, 3.0 if index % 2 == 0 else 4.0))
    props = [prop("IslandCentre", "island_small.obj", (0, 0, 220), 10, 1.0),
             prop("IslandSouth", "island_small.obj", (0, 0, -220), 190, 1.0)]
    return match_level("Level_CoralLevel", reefs + props, sky="FluffballDay_",
                       sea={"watercolour": ef.vec3(0.05, 0.6, 0.6)})


def icy_level():
    floes = []
    spots = [(-250, 250, 1), (250, 250, 0), (-250, -250, 0), (250, -250, 1), (-550, 120, 1), (550, -120, 1),
             (150, 0, 0), (-150, 0, 0), (450, 380, 1), (-450, -380, 1)]
    for index, (x, z, small) in enumerate(spots):
        mesh = "ice_floe_small.obj" if small else "ice_floe_large.obj"
        floes.append(prop("IceFloe%d" % index, mesh, (x, 0, z), 37 * index, 3.0 if small else 2.5))
    iceberg = prop("Iceberg", "iceberg.obj", (0, 0, 0), 15, 4.0)
    return match_level("Level_IcyLevel", floes + [iceberg], sky="CosmicCoolCloud_",
                       sea={"watercolour": ef.vec3(0.15, 0.35, 0.5), "Wave_Ambient": ef.vec3(0.8, 0.85, 1.0)})


def windy_level():
    zones = [
        wind_zone("WindNorth", (0, 0, 300), (600, 60, 120), (1, 0, 0), 18.0),
        wind_zone("WindSouth", (0, 0, -300), (600, 60, 120), (-1, 0, 0), 18.0),
        wind_zone("WindEast", (600, 0, 0), (120, 60, 200), (0, 0, 1), 14.0),
        wind_zone("WindWest", (-600, 0, 0), (120, 60, 200), (0, 0, -1), 14.0),
    ]
    props = [prop("IslandCentre", "island_large.obj", (0, 0, 0), 80, 0.8),
             prop("SpireEast", "rock_spire.obj", (330, 0, 0), 0, 1.0),
             prop("SpireWest", "rock_spire.obj", (-330, 0, 0), 180, 1.0)]
    return match_level("Level_WindyLevel", zones + props, sky="night_")


BIG_X, BIG_Z = 1400.0, 900.0


def big_level():
    actors = [
        turret("Turret0", (-500, 0, 0)), turret("Turret1", (500, 0, 0)),
        reef("ReefNorth", "coral_reef.obj", (0, 0, 450), 0, 4.0),
        reef("ReefSouth", "coral_reef.obj", (0, 0, -450), 90, 4.0),
        reef("ReefEast", "coral_reef_small.obj", (900, 0, 300), 45, 5.0),
        reef("ReefWest", "coral_reef_small.obj", (-900, 0, -300), 200, 5.0),
        wind_zone("WindCentre", (0, 0, 0), (300, 60, 150), (0, 0, 1), 16.0),
        wind_zone("WindFarEast", (1100, 0, -400), (150, 60, 300), (-1, 0, 0), 16.0),
        crusher("RockNorth", "rock_large.obj", (-300, 0, 650), 10, 2.5),
        crusher("RockSouth", "rock_large.obj", (300, 0, -650), 190, 2.5),
        prop("IslandEast", "island_large.obj", (850, 0, 0), 60, 1.0),
        prop("IslandWest", "island_large.obj", (-850, 0, 0), 240, 1.0),
        flock("Gulls", 30, curve=[(-800, 200, -500), (800, 260, -500), (800, 220, 500), (-800, 240, 500),
                                   (-800, 200, -500)]),
    ]
    return match_level("Level_BigLevel", actors, sky="FluffballDay_", arena=(BIG_X, BIG_Z),
                       layout=scaled_layout(1.5), camera=(-1400, 400, 1100))


def sinkable(name, group, position, group_count=3):
    """A wreck that sinks when the named weapons hit it; a member of its group under its own name."""
    return ef.game_object(
        name,
        [ef.transform(position, (0, 0, 0), (2, 2, 2)), ef.model("rock_small.obj", shader="texture"),
         ef.rigid_body(), ef.keyless("CollisionListener"),
         {"Rtti Type": "Sinkable", "Sink Time": 2.0, "Owner group idx": group, "Name on group": name,
          "Belongs to a group": True, "Number of groups": group_count}],
        volumes=[ef.aabb((-10, -5, -10), (10, 10, 10), group=ef.GHOST)],
    )


def sinkable_fixture():
    """Ships named after their type, the objects the group events use, and three groups of sinkables:
    two in group 0, three in group 1, one in group 2."""
    ships = {name: ship(name, *data) for name, *data in SHIPS}
    galleon = dict(ships["Galleon"], Components=[dict(c) for c in ships["Galleon"]["Components"]])
    galleon["Components"][0] = ef.transform((-300, 0, 0))
    phantom = dict(ships["PhantomGalleon"], Components=[dict(c) for c in ships["PhantomGalleon"]["Components"]])
    phantom["Components"][0] = ef.transform((300, 0, 0))
    curve = ef.game_object("BezierCurve1", [ef.transform(), bezier([(-300, 80, 0), (0, 200, 0), (300, 80, 0)])])
    cups = [ef.game_object(name, [ef.transform((x, -20, 0), (0, 0, 0), (6, 6, 6)),
                                  ef.model("KV_MR_Chalice.obj", shader="texture")])
            for name, x in (("Chalice3", -100), ("Chalice4", 100))]
    wrecks = [sinkable("WreckA0", 0, (-200, 0, 200)), sinkable("WreckA1", 0, (-150, 0, 200)),
              sinkable("WreckB0", 1, (0, 0, 200)), sinkable("WreckB1", 1, (50, 0, 200)),
              sinkable("WreckB2", 1, (100, 0, 200)), sinkable("WreckC0", 2, (200, 0, 200))]
    return ef.scene("Fixture_SinkableGroups", [ef.space("level", [galleon, phantom, curve] + cups + wrecks)],
                    (0, 250, 600))


def default_boid():
    """A gull: drawn, moved by the flock's forces only (no gravity), no volume."""
    return ef.game_object(
        "DefaultBoid",
        [ef.transform((0, 200, 0), (0, 0, 0), (2, 2, 2)), ef.model("boid_gull.obj", shader="texture"),
         ef.rigid_body(state=ef.DYNAMIC, inv_mass=1.0, drag=0.0001, ignore_gravity=True)],
    )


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
# The intro's flight, authored for a ship west and north of the middle chalice: from high over the far side of
# the arena round to behind the ship; the last point is replaced by the follow camera's place at run time.
INTRO_PATH = [(600, 320, -500), (200, 260, 700), (-500, 160, 900), (-1100, 90, 500), (-760, 30, 420)]


def intro_path():
    return {
        "Rtti Type": "BezierCurveComp",
        "controlpoints": [{"pos": ef.vec3(point)} for point in INTRO_PATH],
        "paused": False,
        "active": False,
        "loop": False,
        "precision": 100,
    }


WATER_TOP = -3.0
WATER_DENSITY = 997.0
FLOATER_HALF = 6.0
FLOATER_LOW, FLOATER_HIGH = -8.0, -1.0


def networking(ship_archetype):
    """The ship as another machine steers it: the remote ship mirror in place of the steering, and no pause."""
    mirrored = dict(ship_archetype, Components=[
        {"Rtti Type": "BoatMovementNetworking"} if component["Rtti Type"] == "BoatMovement" else component
        for component in ship_archetype["Components"] if component["Rtti Type"] != "PauseMenu"])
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
            ef.keyless("HUDOwner"),
            ef.keyless("MatchIntro"),
            intro_path(),
            ef.keyless("BoatLifebar"),
            ef.particle_system(offset_high=(1.5, 0, 4), offset_low=(-1.5, 0, -4), velocity=(0, 1.5, 0),
                               delta_velocity=(2, 0.5, 2), colour_begin=(0.95, 0.97, 1.0, 0.9),
                               colour_end=(0.8, 0.9, 1.0, 0.0), size_begin=2.5, size_end=6.0, delta_size=0.5,
                               life_time=2.5, position_offset=(x_from, -1.5, 0), amount=300),
            ef.keyless("BoatParticles"),
            ef.keyless("PauseMenu"),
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
    ef.write("data/scenes/Level_RockLevel.json", rock_level())
    ef.write("data/scenes/Level_CoralLevel.json", coral_level())
    ef.write("data/scenes/Level_IcyLevel.json", icy_level())
    ef.write("data/scenes/Level_WindyLevel.json", windy_level())
    ef.write("data/scenes/Level_BigLevel.json", big_level())
    # A test fixture, not a shipped level: its ships make their parts when it loads.
    ef.write("tests/data/scenes/Fixture_SinkableGroups.json", sinkable_fixture())
    ef.write("data/archetypes/DefaultBoid.json", default_boid())
    ef.write("data/archetypes/Chalice.json", chalice())
    ef.write("data/archetypes/FollowArrow.json", follow_arrow())
    for part_name, part_mesh, part_offset in PARTS:
        ef.write("data/archetypes/%s.json" % part_name, part(part_name, part_mesh, part_offset))
    for ship_name, *ship_data in SHIPS:
        steered = ship(ship_name, *ship_data)
        ef.write("data/archetypes/%s.json" % ship_name, steered)
        ef.write("data/archetypes/%sNetworking.json" % ship_name, networking(steered))
