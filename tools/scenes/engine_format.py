"""Writes scene and archetype files exactly as the engine saves them.

The engine keeps every number in single precision and writes it back as the double that float holds, with
four-space indentation, sorted keys and no final newline; it writes every key of every component, and a scene
carries the sea and sky, the editor camera and the match layout keys. Files made here therefore come back
byte for byte when the engine (or the editor) opens and saves them.

Every writer returns plain dicts; numbers given as Python floats become single precision when written.
"""
import json
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Render state numbers as the engine stores them.
FRONT_AND_BACK = 1032
COUNTER_CLOCKWISE = 2305
FILL = 6914

# Collision groups.
SOLID, GHOST, WATER, FLOATER = 0, 1, 2, 3

# Body states.
STATIC, KINEMATIC, DYNAMIC = 0, 1, 2


def f32(value):
    """The double a C++ float holding value carries."""
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def _single(value):
    if isinstance(value, bool) or isinstance(value, int) or isinstance(value, str) or value is None:
        return value
    if isinstance(value, float):
        return f32(value)
    if isinstance(value, dict):
        return {key: _single(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [_single(item) for item in value]
    raise TypeError("cannot write %r" % (value,))


# --- Numbers as the JSON library prints them (Grisu2, which is not always the correctly rounded shortest
# form that Python's repr gives, e.g. 850.7842407226563 where repr gives ...562) -------------------------------

_MASK64 = (1 << 64) - 1
_ALPHA, _GAMMA = -60, -32


def _cached_power(k):
    """The 64-bit significand and binary exponent of 10**k, rounded to nearest."""
    from fractions import Fraction
    value = Fraction(10) ** k
    e = value.numerator.bit_length() - value.denominator.bit_length() - 64
    while Fraction(2) ** e * (1 << 63) > value:
        e -= 1
    while Fraction(2) ** e * (1 << 64) <= value:
        e += 1
    f = value / Fraction(2) ** e
    rounded = int(f + Fraction(1, 2))
    if rounded >> 64:
        rounded >>= 1
        e += 1
    return rounded, e


_CACHED = {}


def _mul(xf, xe, yf, ye):
    u_lo, u_hi = xf & 0xFFFFFFFF, xf >> 32
    v_lo, v_hi = yf & 0xFFFFFFFF, yf >> 32
    p0, p1, p2, p3 = u_lo * v_lo, u_lo * v_hi, u_hi * v_lo, u_hi * v_hi
    q = (p0 >> 32) + (p1 & 0xFFFFFFFF) + (p2 & 0xFFFFFFFF) + (1 << 31)
    return (p3 + (p2 >> 32) + (p1 >> 32) + (q >> 32)) & _MASK64, xe + ye + 64


def _normalize(f, e):
    while not (f >> 63):
        f <<= 1
        e -= 1
    return f, e


def _grisu2(value):
    bits = struct.unpack("<Q", struct.pack("<d", value))[0]
    biased, fraction = bits >> 52, bits & ((1 << 52) - 1)
    if biased == 0:
        vf, ve = fraction, 1 - 1075
    else:
        vf, ve = fraction + (1 << 52), biased - 1075
    closer = fraction == 0 and biased > 1
    plus_f, plus_e = _normalize(2 * vf + 1, ve - 1)
    minus_f, minus_e = (4 * vf - 1, ve - 2) if closer else (2 * vf - 1, ve - 1)
    minus_f <<= minus_e - plus_e
    minus_e = plus_e
    vf, ve = _normalize(vf, ve)

    f = _ALPHA - plus_e - 1
    k = int(f * 78913 / (1 << 18)) + (1 if f > 0 else 0)
    index = (300 + k + 7) // 8
    cached_k = -300 + 8 * index
    if cached_k not in _CACHED:
        _CACHED[cached_k] = _cached_power(cached_k)
    cf, ce = _CACHED[cached_k]

    wf, we = _mul(vf, ve, cf, ce)
    lo_f, _ = _mul(minus_f, minus_e, cf, ce)
    hi_f, hi_e = _mul(plus_f, plus_e, cf, ce)
    lo_f += 1
    hi_f -= 1
    exponent = -cached_k

    delta = hi_f - lo_f
    dist = hi_f - wf
    shift = -hi_e
    one = 1 << shift
    p1 = hi_f >> shift
    p2 = hi_f & (one - 1)
    digits = []
    n = len(str(p1))
    pow10 = 10 ** (n - 1)
    while n > 0:
        d, p1 = divmod(p1, pow10)
        digits.append(d)
        n -= 1
        rest = (p1 << shift) + p2
        if rest <= delta:
            exponent += n
            return _round(digits, dist, delta, rest, pow10 << shift), exponent
        pow10 //= 10
    m = 0
    while True:
        p2 *= 10
        digits.append(p2 >> shift)
        p2 &= one - 1
        m += 1
        delta *= 10
        dist *= 10
        if p2 <= delta:
            break
    exponent -= m
    return _round(digits, dist, delta, p2, one), exponent


def _round(digits, dist, delta, rest, ten_k):
    while rest < dist and delta - rest >= ten_k and (rest + ten_k < dist or dist - rest > rest + ten_k - dist):
        digits[-1] -= 1
        rest += ten_k
    return "".join(str(d) for d in digits)


def format_number(value):
    """A double as the JSON library writes it."""
    if value == 0.0:
        return "-0.0" if struct.pack("<d", value)[7] & 0x80 else "0.0"
    sign = "-" if value < 0 else ""
    digits, exponent = _grisu2(abs(value))
    k = len(digits)
    n = k + exponent
    if k <= n <= 15:
        return sign + digits + "0" * (n - k) + ".0"
    if 0 < n <= 15:
        return sign + digits[:n] + "." + digits[n:]
    if -4 < n <= 0:
        return sign + "0." + "0" * (-n) + digits
    e = n - 1
    mantissa = digits if k == 1 else digits[0] + "." + digits[1:]
    return sign + mantissa + "e" + ("-" if e < 0 else "+") + ("%02d" % abs(e))


def _serialise(value, indent):
    inner = indent + "    "
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [inner + json.dumps(key, ensure_ascii=False) + ": " + _serialise(value[key], inner)
                 for key in sorted(value)]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        return "[\n" + ",\n".join(inner + _serialise(item, inner) for item in value) + "\n" + indent + "]"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return format_number(value)
    if value is None or isinstance(value, (int, str)):
        return json.dumps(value, ensure_ascii=False)
    raise TypeError("cannot write %r" % (value,))


def dumps(value):
    """The text the engine saves for value."""
    return _serialise(_single(value), "")


def write(relative_path, value):
    path = os.path.join(ROOT, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(dumps(value))


# --- Values ----------------------------------------------------------------------------------------------------

def vec2(x, y):
    return {"x": float(x), "y": float(y)}


def vec3(x, y=None, z=None):
    if y is None:
        x, y, z = x
    return {"x": float(x), "y": float(y), "z": float(z)}


def vec4(x, y, z, w):
    return {"x": float(x), "y": float(y), "z": float(z), "w": float(w)}


# --- Components (every key the engine writes) -----------------------------------------------------------------

def transform(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"Rtti Type": "Transform", "pos": vec3(pos), "rot": vec3(rot), "scale": vec3(scale)}


def model(mesh, shader="light", colour=(1, 1, 1, 1), should_render=True):
    return {
        "Rtti Type": "Model",
        "path": mesh if mesh.startswith("data/") else "data/meshes/" + mesh,
        "shaderName": shader,
        "faceRenderMode": FRONT_AND_BACK,
        "triangleRenderOrder": COUNTER_CLOCKWISE,
        "fillmode": FILL,
        "colour": vec4(*colour),
        "shouldRender": should_render,
    }


def rigid_body(state=STATIC, inv_mass=1.0, drag=0.0001, restitution=0.9, ignore_gravity=False):
    return {
        "Rtti Type": "RigidBody",
        "restitution": float(restitution),
        "ignoregravity": ignore_gravity,
        "rbstate": state,
        "drag": float(drag),
        "invmass": float(inv_mass),
    }


def keyless(type_name):
    """A component that stores no keys of its own."""
    return {"Rtti Type": type_name}


def billboard(scale=(1, 1, 1)):
    return {"Rtti Type": "Billboard", "Scale": vec3(scale)}


def sound(key, positional=True, min_range=1.0, max_range=10000.0, paused=False, looping=False):
    entry = {"Key": key, "Rtti Type": "SoundData", "Is Positional": positional, "Is Paused": paused,
             "Is Looping": looping}
    if positional:
        entry["Min range"] = float(min_range)
        entry["Max range"] = float(max_range)
    return entry


def sound_emitter(sounds=()):
    # The engine keeps the sounds in key order.
    return {"Rtti Type": "SoundEmitter", "SoundData": sorted(sounds, key=lambda entry: entry["Key"])}


def particle_system(spawner_position=(0, 0, 0), offset_high=(0, 0, 0), offset_low=(0, 0, 0), velocity=(0, 0, 0),
                    delta_velocity=(0, 0, 0), colour_begin=(1, 1, 1, 1), colour_end=(1, 1, 1, 0), size_begin=1.0,
                    size_end=0.0, delta_size=0.0, life_time=1.0, position_offset=(0, 0, 0), amount=0):
    return {
        "Rtti Type": "ParticleSystem",
        "SpawnerPosition": vec3(spawner_position),
        "SpawnerOffsetH": vec3(offset_high),
        "SpawnerOffsetL": vec3(offset_low),
        "Velocity": vec3(velocity),
        "DeltaVelocity": vec3(delta_velocity),
        "ColorBegin": vec4(*colour_begin),
        "ColorEnd": vec4(*colour_end),
        "SizeBegin": float(size_begin),
        "SizeEnd": float(size_end),
        "DeltaSize": float(delta_size),
        "LifeTime": float(life_time),
        "PositionOffset": vec3(position_offset),
        "ParticleAmount": amount,
    }


# --- Volumes ----------------------------------------------------------------------------------------------------

def aabb(low, high, group=SOLID, updatable=False):
    return {"Rtti Type": "AABB", "min": vec3(low), "max": vec3(high), "Collision group": group,
            "Updatable": updatable}


def obb(low, high, rotation=(0, 0, 0), group=SOLID, updatable=False):
    return {"Rtti Type": "OBB", "min": vec3(low), "max": vec3(high), "Rotation": vec3(rotation),
            "Collision group": group, "Updatable": updatable}


def sphere(center, radius, group=SOLID, updatable=False):
    return {"Rtti Type": "Sphere", "Center": vec3(center), "Radius": float(radius), "Collision group": group,
            "Updatable": updatable}


# --- Objects and files -----------------------------------------------------------------------------------------

def game_object(name, components=(), children=(), volumes=()):
    value = {"Rtti Type": "GameObject", "Name": name}
    if components:
        value["Components"] = list(components)
    if children:
        value["Children"] = list(children)
    if volumes:
        value["BVs"] = list(volumes)
    return value


def space(name, objects):
    value = {"Rtti Type": "Space", "Name": name}
    if objects:
        value["GameObjects"] = list(objects)
    return value


# The sea and sky as the game sets them up at start-up.
SEA_AND_SKY = {
    "Wave_LightPosition": vec3(1000, 50, 0),
    "Wave_Ambient": vec3(1, 1, 1),
    "color": vec3(0.23, 0.22, 0.2),
    "specular": vec3(0.23, 0.22, 0.2),
    "target": vec3(0, 0, 0),
    "shininess": 32,
    "Wave_Scale": vec3(10, 10, 10),
    "Wave_Shininess": 32,
    "Sea_Scale": vec2(200, 200),
    "Sea_Precision": False,
    "Sea_WindSpeed": 5.0,
    "Sea_Amplitude": 0.0000003,
    "ambientStrength": 0.2,
    "diffuseStrength": 0.2,
    "specularStrength": 0.2,
    "exposure": 3.0,
    "watercolour": vec3(0.1, 0.55, 0.55),
    "Sky_CubeMap": "data/textures/cubemaps/sky_",
    "reflectivity": 0.3,
    "clarity": 0.9,
    "colourness": 0.5,
}

# The match layout the game starts with; a layout load sets every chalice point to the generic height.
DEFAULT_LAYOUT = {
    "positions": [(-1550.256, 0, 850.78424), (1550.256, 0, 850.78424), (-1550.256, 0, -850.78424),
                  (1550.256, 0, -850.78424)],
    "rotations": [(0, 0, 0), (0, 180, 0), (0, 0, 0), (0, 180, 0)],
    "chalice_height": 0.0,
    "chalices2": [(400, 0), (-200, 200), (-200, -200)],
    "chalices3": [(200, 200), (-200, 200), (-200, -200), (200, -200)],
    "chalices4": [(400, 0), (100, 300), (100, -300), (-300, 100), (-300, -100)],
}


def layout_keys(layout):
    """The spawn-layout keys; chalice points are given as (x, z) at the layout's generic height."""
    keys = {"GenericChaliceHeight": float(layout["chalice_height"])}
    for index, position in enumerate(layout["positions"]):
        keys["PlayerPosition%d" % index] = vec3(position)
    for index, rotation in enumerate(layout["rotations"]):
        keys["PlayerRotation%d" % index] = vec3(rotation)
    for count in (2, 3, 4):
        for index, (x, z) in enumerate(layout["chalices%d" % count]):
            keys["Chalice%dp%d" % (count, index)] = vec3(x, layout["chalice_height"], z)
    return keys


def scene(name, spaces, camera_position, camera_turn_speed=0.1, camera_movement_speed=50.0, layout=None,
          sea_and_sky=None, preload=None):
    value = {"Rtti Type": "Scene", "Name": name, "Spaces": list(spaces),
             "Camera_Position": vec3(camera_position), "Camera_TurnSpeed": float(camera_turn_speed),
             "Camera_MovementSpeed": float(camera_movement_speed)}
    value.update(sea_and_sky or SEA_AND_SKY)
    value.update(layout_keys(layout or DEFAULT_LAYOUT))
    if preload:
        value["Resources to preload"] = preload
    return value
